// Text documents kept in a memo: reading a file into it and writing it back
// with the line ends the file had.
#pragma once

#include "base/LineEnds.h"

#include <QString>
#include <string>
#include <vector>

class QPlainTextEdit;

// False, after telling the user, when the file could not be read.
bool LoadMemoTextFile(const QString& path, QPlainTextEdit& memo, TLineEnds& ends);
// Atomic; false, after telling the user, when the file could not be written.
bool SaveMemoTextFile(const QString& path, const QPlainTextEdit& memo, const TLineEnds& ends);
std::vector<std::string> MemoLines(const QPlainTextEdit& memo);
