#include "aids/ui/MemoTextFile.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "base/unitErrorHandler.h"

#include <QPlainTextEdit>
#include <QTextBlock>

bool LoadMemoTextFile(const QString& path, QPlainTextEdit& memo, TLineEnds& ends) {
    std::string bytes, error;
    if (!ReadWholeFile(ToNativePath(path), bytes, error)) {
        ShowMessage(error, TMessageIcon::Error);
        return false;
    }
    ends = DetectLineEnds(bytes);
    QStringList text;
    for (const std::string& line : SplitLines(bytes))
        text.append(FromAnsi(line));
    memo.setPlainText(text.join(QLatin1Char('\n')));
    return true;
}

bool SaveMemoTextFile(const QString& path, const QPlainTextEdit& memo, const TLineEnds& ends) {
    std::string error;
    if (!WriteFileAtomically(ToNativePath(path), JoinLines(MemoLines(memo), ends), error)) {
        ShowMessage(error, TMessageIcon::Error);
        return false;
    }
    return true;
}

std::vector<std::string> MemoLines(const QPlainTextEdit& memo) {
    std::vector<std::string> lines;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        lines.push_back(ToAnsi(block.text()));
    return lines;
}
