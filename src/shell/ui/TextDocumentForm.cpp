#include "shell/ui/TextDocumentForm.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "shell/OrvoSession.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

namespace {

// Asks once, naming the first place, when some character cannot be stored.
bool AgreedToLoseCharacters(const QPlainTextEdit& memo, TMessageSink& sink) {
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        const qsizetype column = FirstNonAnsi(block.text());
        if (column < 0)
            continue;
        const std::string text =
            "Line " + std::to_string(block.blockNumber()) + ", column " + std::to_string(column) +
            " holds a character that this file's 8-bit text cannot store; every such character "
            "will be saved as \"?\". Save anyway?";
        return sink.Show(text, TMessageIcon::Warning, TMessageButtons::OkCancel) ==
               TMessageAnswer::Ok;
    }
    return true;
}

} // namespace

void TTextDocumentForm::New() {
    TMDIChildForm::New();
    TextMemo().clear();
    file_.Clear();
    SetModified(false);
}

// The file name is taken only once the file is read, so a failed load never
// leaves a window that a save would write over the file with.
bool TTextDocumentForm::Open(const QString& path) {
    std::vector<std::string> lines;
    std::string error;
    if (!file_.Read(ToNativePath(path), lines, error)) {
        ShowMessage(error, TMessageIcon::Error, Session().MessageSink());
        return false;
    }
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        text.append(FromAnsi(line));
    TextMemo().setPlainText(text.join(QLatin1Char('\n')));
    TMDIChildForm::Open(path);
    SetModified(false);
    return true;
}

// The modified flag is cleared only once the file is written, so a failed
// or declined save still asks to be saved on closing.
bool TTextDocumentForm::Save() {
    if (FileName().isEmpty())
        return SaveAs();
    if (!AgreedToLoseCharacters(TextMemo(), Session().MessageSink()) || !MayWriteOverFile())
        return false;
    std::string error;
    if (!file_.Write(ToNativePath(FileName()), Lines(), error)) {
        ShowMessage(error, TMessageIcon::Error, Session().MessageSink());
        return false;
    }
    FileWritten();
    SetModified(false);
    return true;
}

std::vector<std::string> TTextDocumentForm::Lines() const {
    std::vector<std::string> lines;
    const QTextDocument* document = TextMemo().document();
    lines.reserve(static_cast<size_t>(document->blockCount()));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines.push_back(ToAnsi(block.text()));
    return lines;
}
