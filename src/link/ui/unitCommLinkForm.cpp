#include "link/ui/unitCommLinkForm.h"

#include "base/AnsiText.h"
#include "link/ScriptInjection.h"
#include "link/ui/LinkProgress.h"
#include "shell/OrvoSession.h"
#include "shell/ui/EightBitWarning.h"
#include "shell/ui/Unit1.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

TCommLinkForm::TCommLinkForm(TOrvoSession& session, QWidget* parent)
    : TMDIChildForm(session, QStringLiteral("Comm Link Center"), parent) {
    setFixedSize(426, 231);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(4, 8, 340, 21);
    Button1 = new QPushButton(tr("&Inject"), this);
    Button1->setGeometry(348, 4, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TCommLinkForm::Button1Click);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(4, 36, 417, 189);
    Memo1->setReadOnly(true);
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
    QString reply = FromAnsi(outcome.replies.empty() ? Session().CommLink().Results()
                                                     : outcome.replies.front());
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(Memo1->document()->isEmpty() ? reply : reply + '\n');
}

TCommLinkForm* CreateCommLinkCenter(TOrvoMainForm& main) {
    auto* form = new TCommLinkForm(main.Session());
    main.AddPermanentChildForm(form);
    return form;
}
