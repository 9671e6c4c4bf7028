// An 8-bit text file edited in a QPlainTextEdit: read into the control as
// lines, and written back with the line ends it was read with, so a file
// saved without edits keeps every byte.
#pragma once

#include "base/LineEnds.h"

#include <QString>

#include <string>
#include <vector>

class QPlainTextEdit;

class TPlainTextFile {
public:
    // A new document: emptied, with CR LF line ends.
    void Clear(QPlainTextEdit& memo);
    // False, after telling the user why, when the file cannot be read; the
    // control is then left as it was.
    bool Load(const QString& path, QPlainTextEdit& memo);
    // False, after telling the user why, when the file cannot be written,
    // and when the text holds characters that 8-bit text cannot keep and the
    // user, warned once, chooses not to save them as "?".
    bool Save(const QString& path, const QPlainTextEdit& memo);

    // The control's text as 8-bit lines.
    static std::vector<std::string> Lines(const QPlainTextEdit& memo);

private:
    TLineEnds ends_;
};
