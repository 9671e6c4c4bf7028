// Conversion between the 8-bit Windows-1252 text the libraries keep and the
// QString of the windows.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString FromAnsi(std::string_view text);
// Characters outside Windows-1252 become '?'.
std::string ToAnsi(const QString& text);
// The index of the first character that ToAnsi cannot keep, or -1.
qsizetype FirstNonAnsi(const QString& text);

// File paths are not 8-bit text: they are the file system's own bytes.
std::string ToNativePath(const QString& path);
QString FromNativePath(const std::string& path);
