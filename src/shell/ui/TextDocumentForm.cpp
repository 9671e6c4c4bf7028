#include "shell/ui/TextDocumentForm.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "shell/OrvoSession.h"
#include "shell/ui/EightBitWarning.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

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
    if (!file_.Read(ToNativePath(path), lines, error, kMaxTextFileBytes)) {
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
    // Named, since Save All asks over whichever window is active.
    if (!AgreedToLoseCharacters(*TextMemo().document(), "this file", "Save",
                                Session().MessageSink(), ToAnsi(FileName())) ||
        !MayWriteOverFile())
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
