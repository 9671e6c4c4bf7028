// Whole-file reading with a size cap, atomic replacement of a file, and the
// splitting of 8-bit text into lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kDefaultMaxFileBytes = size_t(1) << 30;

bool FileExists(const std::string& path);

// Reads the whole file into out. On failure returns false and sets error to a
// sentence naming the file and the reason; out is left empty.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error,
                   size_t maxBytes = kDefaultMaxFileBytes);

// Writes the bytes to a temporary file beside path and renames it over path,
// so the old file survives any failure. On failure sets error.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Lines ending in CR LF, LF or CR; a final line without an end is kept, a
// final line end does not start another line.
std::vector<std::string> SplitLines(std::string_view text);

// Joins lines with CR LF after each line, as the games' text files are written.
std::string JoinLinesCRLF(const std::vector<std::string>& lines);

std::string JoinPath(const std::string& folder, const std::string& name);
