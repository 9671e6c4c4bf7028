#include "editor/ui/PlainTextFile.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "base/unitErrorHandler.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

namespace {

// Asks once, naming the first place, when some character cannot be stored.
bool AgreedToLoseCharacters(const QPlainTextEdit& memo) {
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        const qsizetype column = FirstNonAnsi(block.text());
        if (column < 0)
            continue;
        const std::string text =
            "Line " + std::to_string(block.blockNumber()) + ", column " + std::to_string(column) +
            " holds a character that this file's 8-bit text cannot store; every such character "
            "will be saved as \"?\". Save anyway?";
        return AskMessage(text, TMessageIcon::Warning, TMessageButtons::OkCancel) ==
               TMessageAnswer::Ok;
    }
    return true;
}

} // namespace

void TPlainTextFile::Clear(QPlainTextEdit& memo) {
    memo.clear();
    ends_ = TLineEnds();
}

bool TPlainTextFile::Load(const QString& path, QPlainTextEdit& memo) {
    std::string bytes, error;
    if (!ReadWholeFile(ToNativePath(path), bytes, error)) {
        ShowMessage(error, TMessageIcon::Error);
        return false;
    }
    const std::vector<std::string> lines = SplitLines(bytes);
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        text.append(FromAnsi(line));
    memo.setPlainText(text.join(QLatin1Char('\n')));
    ends_ = DetectLineEnds(bytes);
    return true;
}

bool TPlainTextFile::Save(const QString& path, const QPlainTextEdit& memo) {
    if (!AgreedToLoseCharacters(memo))
        return false;
    const std::string bytes = JoinLines(Lines(memo), ends_);
    std::string error;
    if (!WriteFileAtomically(ToNativePath(path), bytes, error)) {
        ShowMessage(error, TMessageIcon::Error);
        return false;
    }
    // The file now has these lines: their ends line up with the text again.
    ends_ = DetectLineEnds(bytes);
    return true;
}

std::vector<std::string> TPlainTextFile::Lines(const QPlainTextEdit& memo) {
    std::vector<std::string> lines;
    const QTextDocument* document = memo.document();
    lines.reserve(static_cast<size_t>(document->blockCount()));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines.push_back(ToAnsi(block.text()));
    return lines;
}
