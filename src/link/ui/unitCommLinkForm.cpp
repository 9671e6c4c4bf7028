#include "link/ui/unitCommLinkForm.h"

#include "base/AnsiText.h"
#include "link/ReplyExcerpt.h"
#include "link/ScriptInjection.h"
#include "link/ui/LinkProgress.h"
#include "shell/OrvoSession.h"
#include "shell/ui/EightBitWarning.h"
#include "shell/ui/ExactTextEdit.h"
#include "shell/ui/Unit1.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <limits>

namespace {

// A line of 8192 characters takes the memo some milliseconds to lay out;
// one of a megabyte took it minutes. Each line costs it about 450 bytes, so
// a megabyte of line breaks took half a gigabyte. A reply is shown up to
// what the memo takes at once, and the memo keeps the newest replies up to a
// few of those.
constexpr TExcerptLimits kShownReply = {size_t(1) << 20, 8192, 10000};
constexpr int kKeptMemoCharacters = 4 << 20;
constexpr int kKeptMemoLines = 50000;

// Drops the oldest replies, at the bottom, whole lines at a time.
void KeepNewest(QPlainTextEdit& memo) {
    QTextDocument* document = memo.document();
    QTextBlock first;
    if (document->characterCount() > kKeptMemoCharacters)
        first = document->findBlock(kKeptMemoCharacters);
    if (document->blockCount() > kKeptMemoLines) {
        QTextBlock byLines = document->findBlockByNumber(kKeptMemoLines);
        if (!first.isValid() || byLines.position() < first.position())
            first = byLines;
    }
    if (!first.isValid() || first.position() <= 0)
        return;
    QTextCursor rest(document);
    rest.setPosition(first.position() - 1);
    rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    rest.removeSelectedText();
}

} // namespace

TCommLinkForm::TCommLinkForm(TOrvoSession& session, QWidget* parent)
    : TMDIChildForm(session, QStringLiteral("Comm Link Center"), parent) {
    setFixedSize(426, 231);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(4, 8, 340, 21);
    // A one-line edit keeps 32767 characters unless told otherwise, and
    // drops the rest of a longer paste without a word: Inject then sent the
    // game a command cut short.
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Button1 = new QPushButton(tr("&Inject"), this);
    Button1->setGeometry(348, 4, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TCommLinkForm::Button1Click);
    Memo1 = new TExactTextEdit(this);
    Memo1->setGeometry(4, 36, 417, 189);
    Memo1->setReadOnly(true);
    // A log has nothing to undo, and the history would keep every reply,
    // those dropped from the memo too, for the whole run.
    Memo1->setUndoRedoEnabled(false);
}

void TCommLinkForm::Button1Click() {
    if (!AgreedToLoseFieldCharacters(Edit1->text(), "Command", "the game", "Inject",
                                     Session().MessageSink()))
        return;
    TLinkProgress progress(this);
    TInjectOutcome outcome = SendCommand(Session().CommLink(), ToAnsi(Edit1->text()), progress);
    ShowDiagnostics(outcome.diagnostics, Session().MessageSink());
    if (!outcome.reached)
        return;
    // Inserted before the first line, so a reply of several lines keeps its
    // order and the newest reply stands first. A wait cancelled at connect
    // sent nothing; its error is shown.
    QString reply = FromAnsi(ReplyExcerpt(outcome.replies.empty() ? Session().CommLink().Results()
                                                                  : outcome.replies.front(),
                                          kShownReply));
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(Memo1->document()->isEmpty() ? reply : reply + '\n');
    KeepNewest(*Memo1);
}

TCommLinkForm* CreateCommLinkCenter(TOrvoMainForm& main) {
    auto* form = new TCommLinkForm(main.Session());
    main.AddPermanentChildForm(form);
    return form;
}
