#include "editor/ui/unitAgentForm.h"

#include "base/AnsiText.h"
#include "base/AsciiCase.h"
#include "base/FileIO.h"
#include "caos/BlockStructure.h"
#include "caos/ScriptCheck.h"
#include "caos/ui/unitCAOSReference.h"
#include "caos/unitTokeniser.h"
#include "editor/CAOSAutoIndent.h"
#include "editor/ui/CompletionPopup.h"
#include "editor/ui/FindReplaceDialog.h"
#include "editor/ui/KeywordToolTip.h"
#include "editor/ui/ScriptNavigator.h"
#include "link/ScriptInjection.h"
#include "link/ui/LinkProgress.h"
#include "packages/Caos2Pray.h"
#include "packages/ui/unitPRAYWizard.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/EightBitWarning.h"
#include "shell/ui/FixedPitchFont.h"
#include "shell/ui/Unit1.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int kLineRole = Qt::UserRole;

const char* const kSkeleton = "* install script\n"
                              "\n"
                              "iscr\n"
                              "inst\n"
                              "endm\n"
                              "\n"
                              "* removal script\n"
                              "\n"
                              "rscr\n"
                              "endm";

qsizetype LeadingBlanks(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && (text[n] == QLatin1Char(' ') || text[n] == QLatin1Char('\t')))
        ++n;
    return n;
}

TMemoFont MakeStyle(QRgb rgb, bool bold = false) {
    return {CourierNewFont(bold), QColor(rgb)};
}

// The find text as it stands, from position on; a null cursor when it is not
// there. The document's own search takes a no-break space for a space, so
// Replace All changed text that was not the find text. The find text holds
// no line break, so each match lies within one line.
QTextCursor FindExactly(QTextDocument& document, const QString& what, int position) {
    for (QTextBlock block = document.findBlock(position); block.isValid(); block = block.next()) {
        const qsizetype at =
            block.text().indexOf(what, std::max(0, position - block.position()), Qt::CaseSensitive);
        if (at < 0)
            continue;
        QTextCursor found(&document);
        found.setPosition(block.position() + static_cast<int>(at));
        found.setPosition(found.position() + static_cast<int>(what.size()),
                          QTextCursor::KeepAnchor);
        return found;
    }
    return QTextCursor();
}

} // namespace

const TAgentTextStyles& AgentTextStyles() {
    static const TAgentTextStyles styles = {
        MakeStyle(0x0000FF),       MakeStyle(0x800080), MakeStyle(0x008000),
        MakeStyle(0xFF0000, true), MakeStyle(0x000000),
    };
    return styles;
}

void RegisterAgentEditor(TOrvoSession& session) {
    AgentTextStyles();
    session.DocumentKinds().RegisterEditor(QStringLiteral("Agent Files"), QStringLiteral("cos"),
                                           QStringLiteral("Agent Editor"),
                                           [&session] { return new TAgentForm(session); });
}

TAgentForm::TAgentForm(TOrvoSession& session, QWidget* parent)
    : TTextDocumentForm(session, QStringLiteral("OrvoAgent"), parent) {
    SaveDialogStd.Filter = QStringLiteral("COS Files (*.cos)|*.cos|All Files (*.*)|*.*");
    SaveDialogStd.DefaultExt = QStringLiteral("cos");
    SaveDialog1.Filter = QStringLiteral("PRAY Files (*.agent)|*.agent|All Files (*.*)|*.*");
    SaveDialog1.DefaultExt = QStringLiteral("agent");

    SyntaxMemo = new TSyntaxMemo(this);
    SyntaxMemo->setFont(CourierNewFont());
    SyntaxMemo->SetTabStops(2);
    SyntaxMemo->setPlainText(QString::fromLatin1(kSkeleton));
    SyntaxMemo->OnFormatLine = [this](int I, const QString& S, TFormatLineArray& F) {
        SyntaxMemoFormatLine(I, S, F);
    };
    connect(SyntaxMemo, &TSyntaxMemo::OnChange, this, &TAgentForm::SyntaxMemoChange);
    connect(SyntaxMemo, &TSyntaxMemo::OnEnter, this, &TAgentForm::SyntaxMemoEnter);
    connect(SyntaxMemo, &TSyntaxMemo::OnKeyUp, this, &TAgentForm::SyntaxMemoKeyUp);
    connect(SyntaxMemo, &TSyntaxMemo::OnMouseUp, this, &TAgentForm::SyntaxMemoMouseUp);

    const auto data = [this]() -> const TSyntaxData& { return Session().SyntaxData(); };
    Outline = new TScriptNavigator(
        SyntaxMemo, [this] { return Lines(); }, data, this);
    Completion = new TCompletionPopup(SyntaxMemo, data);
    new TKeywordToolTip(SyntaxMemo, data);

    ListBox1 = new QListWidget(this);
    ListBox1->setFixedHeight(97);
    connect(ListBox1, &QListWidget::itemClicked, this, &TAgentForm::ListBox1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Outline);
    layout->addWidget(SyntaxMemo, 1);
    layout->addWidget(ListBox1);

    FindDialog1 = new TFindReplaceDialog(TFindReplaceDialog::FindOnly, this);
    connect(FindDialog1, &TFindReplaceDialog::Find, this,
            [this] { FindDialog1Find(FindDialog1->FindText()); });
    ReplaceDialog1 = new TFindReplaceDialog(TFindReplaceDialog::FindAndReplace, this);
    connect(ReplaceDialog1, &TFindReplaceDialog::Find, this,
            [this] { FindDialog1Find(ReplaceDialog1->FindText()); });
    connect(ReplaceDialog1, &TFindReplaceDialog::Replace, this, &TAgentForm::ReplaceDialog1Replace);

    BuildEditMenu();
    BuildToolsMenu();
    BuildOptionsMenu();
    ShowSyntaxArea(Session().EditorOptions().ShowSyntaxArea);
    resize(500, 360);
}

TAgentForm::~TAgentForm() {
    // The menus live in the main window's bar while merged, not under this window.
    delete Edit1;
    delete Tools1;
    delete Options1;
}

void TAgentForm::BuildEditMenu() {
    Edit1 = new QMenu(tr("&Edit"));
    auto add = [this](const QString& caption, const QKeySequence& key, auto slot) {
        QAction* action = Edit1->addAction(caption, this, slot);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    add(tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { SyntaxMemo->undo(); });
    Edit1->addSeparator();
    add(tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { SyntaxMemo->cut(); });
    add(tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { SyntaxMemo->copy(); });
    add(tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { SyntaxMemo->paste(); });
    add(tr("&Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
        [this] { SyntaxMemo->textCursor().removeSelectedText(); });
    add(tr("Se&lect All"), QKeySequence(), [this] { SyntaxMemo->selectAll(); });
    Edit1->addSeparator();
    add(tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindDialog1->show(); });
    add(tr("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { ReplaceDialog1->show(); });
    Edit1->addSeparator();
    CompleteKeyword1 = add(tr("Complete &Keyword"), QKeySequence(Qt::CTRL | Qt::Key_Space),
                           [this] { Completion->Open(); });
    GoToSubroutine1 = add(tr("&Go to Subroutine"), QKeySequence(Qt::CTRL | Qt::Key_G),
                          [this] { Outline->GoToSubroutine(); });
}

// The commands that act on the whole script. The injection and package
// commands go in front of Indent, each group followed by a separator.
void TAgentForm::BuildToolsMenu() {
    Tools1 = new QMenu(tr("&Tools"));
    InjectintoCreatures1 = Tools1->addAction(tr("&Inject Install+Event(s) into Creatures"), this,
                                             &TAgentForm::InjectintoCreatures1Click);
    InjectintoCreatures1->setShortcut(QKeySequence(Qt::Key_F11));
    InjectRemovalScript1 = Tools1->addAction(tr("&Inject Removal Script"), this,
                                             &TAgentForm::InjectRemovalScript1Click);
    InjectRemovalScript1->setShortcut(QKeySequence(Qt::Key_F12));
    InjectEventScripts1 = Tools1->addAction(tr("&Inject Event Script(s)"), this,
                                            &TAgentForm::InjectEventScripts1Click);
    InjectEventScripts1->setShortcut(QKeySequence(Qt::Key_F9));
    Tools1->addSeparator();
    CompiletoPRAY1 =
        Tools1->addAction(tr("&Compile to PRAY..."), this, &TAgentForm::CompiletoPRAY1Click);
    CompiletoPRAY1->setShortcut(QKeySequence(Qt::Key_F8));
    Tools1->addSeparator();
    Indent1 = Tools1->addAction(tr("&Indent"), this, &TAgentForm::IndentClick);
    Indent1->setShortcut(QKeySequence(Qt::Key_F7));
    SyntaxCheck1 = Tools1->addAction(tr("&Syntax Check"), this, &TAgentForm::SyntaxCheckClick);
    SyntaxCheck1->setShortcut(QKeySequence(Qt::Key_F3));
    for (QAction* action : {InjectintoCreatures1, InjectRemovalScript1, InjectEventScripts1,
                            CompiletoPRAY1, Indent1, SyntaxCheck1}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
}

void TAgentForm::CompiletoPRAY1Click() {
    // A script that says how to package it is built as it says; Shift asks
    // the dialog's questions anyway.
    const std::vector<std::string> lines = Lines();
    if (HasCaos2PrayDirectives(lines) &&
        !(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)) {
        if (!Modified() || Save())
            BuildFromDirectivesCommand(FileName(), lines, directivesBuilt_,
                                       Session().MessageSink());
        return;
    }
    if (AgreedToLoseCharacters(*SyntaxMemo->document(), "the package", "Compile",
                               Session().MessageSink()))
        CompileToPRAYCommand(Session(), this, lines, SaveDialog1);
}

// The game takes scripts in 8 bits, as files do.
void TAgentForm::Inject(TInjectKind kind) {
    if (!AgreedToLoseCharacters(*SyntaxMemo->document(), "the game", "Inject",
                                Session().MessageSink()))
        return;
    TLinkProgress progress(this);
    ShowDiagnostics(InjectScript(Session().CommLink(), Lines(), kind, progress).diagnostics,
                    Session().MessageSink());
}

void TAgentForm::InjectintoCreatures1Click() {
    Inject(TInjectKind::InstallAndEvents);
}

void TAgentForm::InjectRemovalScript1Click() {
    Inject(TInjectKind::Removal);
}

void TAgentForm::InjectEventScripts1Click() {
    Inject(TInjectKind::Events);
}

QAction* TAgentForm::AddOption(const QString& caption, bool TEditorOptions::*flag) {
    QAction* action = Options1->addAction(caption);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this,
            [this, flag](bool on) { Session().EditorOptions().*flag = on; });
    return action;
}

void TAgentForm::BuildOptionsMenu() {
    Options1 = new QMenu(tr("&Options"));
    auto repaint = [this] { SyntaxMemo->viewport()->update(); };
    ColorCoding1 = AddOption(tr("&Color-Coding"), &TEditorOptions::ColorCode);
    connect(ColorCoding1, &QAction::triggered, this,
            [this] { Session().EditorOptions().ColorCodeFaulted = false; });
    connect(ColorCoding1, &QAction::triggered, this, repaint);
    CAOSRefSync1 = AddOption(tr("C&AOS Ref Sync"), &TEditorOptions::CAOSRefSync);
    AutoIndent1 = AddOption(tr("Auto &Indent"), &TEditorOptions::AutoIndent);
    LiveSyntaxChecking1 = AddOption(tr("Live &Syntax Checking"), &TEditorOptions::SyntaxCheck);
    connect(LiveSyntaxChecking1, &QAction::triggered, this, repaint);
    ShowSyntaxArea1 = AddOption(tr("Show S&yntax Area"), &TEditorOptions::ShowSyntaxArea);
    connect(ShowSyntaxArea1, &QAction::triggered, this, &TAgentForm::ShowSyntaxArea);
    connect(Options1, &QMenu::aboutToShow, this, &TAgentForm::OptionsMenuAboutToShow);
}

void TAgentForm::OptionsMenuAboutToShow() {
    const TEditorOptions& options = Session().EditorOptions();
    ColorCoding1->setChecked(options.Colouring());
    CAOSRefSync1->setChecked(options.CAOSRefSync);
    AutoIndent1->setChecked(options.AutoIndent);
    LiveSyntaxChecking1->setChecked(options.SyntaxCheck);
    ShowSyntaxArea1->setChecked(options.ShowSyntaxArea);
}

QList<QMenu*> TAgentForm::MergedMenus() const {
    return {Edit1, Tools1, Options1};
}

void TAgentForm::ShowSyntaxArea(bool show) {
    ListBox1->setVisible(show);
}

void TAgentForm::Activated() {
    ShowSyntaxArea(Session().EditorOptions().ShowSyntaxArea);
}

// Find and Replace act on this window's script only; left open over another
// window they would change a script out of sight.
void TAgentForm::Deactivated() {
    FindDialog1->hide();
    ReplaceDialog1->hide();
}

const std::string& TAgentForm::LineErrorText(int line) const {
    static const std::string kNone;
    return line >= 0 && static_cast<size_t>(line) < lineErrors_.size() ? lineErrors_[line] : kNone;
}

int TAgentForm::CaretLine() const {
    const QTextCursor cursor = SyntaxMemo->textCursor();
    return SyntaxMemo->document()->findBlock(cursor.selectionStart()).blockNumber();
}

void TAgentForm::SyntaxMemoFormatLine(int I, const QString& S, TFormatLineArray& F) {
    const TEditorOptions& options = Session().EditorOptions();
    if (!options.Colouring())
        return;
    if (static_cast<size_t>(I) >= lineErrors_.size())
        lineErrors_.resize(static_cast<size_t>(I) + 1);
    colourer_.Colour(ToAnsi(S), I == CaretLine(), options.SyntaxCheck, Session().SyntaxData(),
                     Session().MessageSink(), colouring_);
    lineErrors_[I] = colouring_.errorText;
    const TAgentTextStyles& styles = AgentTextStyles();
    const TMemoFont* fonts[] = {&styles.normal, &styles.keyword, &styles.string, &styles.comment,
                                &styles.error};
    for (int j = 0; j < colouring_.count; ++j) {
        const TStyledRange& range = colouring_.ranges[j];
        F[j] = {range.start, range.length, fonts[range.style]};
    }
    if (colouring_.outOfStep)
        ReportOutOfStep();
}

// Colour coding goes off for every window at once, for this run only; the
// message waits until the paint in progress is over, as a modal box cannot
// open inside a paint.
void TAgentForm::ReportOutOfStep() {
    Session().EditorOptions().ColorCodeFaulted = true;
    TMessageSink& sink = Session().MessageSink();
    QTimer::singleShot(0, [&sink] { ShowNumberedMessage(14, true, sink); });
}

void TAgentForm::SyntaxMemoChange() {
    SetModified(true);
}

void TAgentForm::SyntaxMemoEnter() {
    ShowStatusLine();
}

void TAgentForm::SyntaxMemoKeyUp(int key) {
    ShowStatusLine();
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        ReferenceSync();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Session().EditorOptions().AutoIndent)
        AutoIndentLine();
}

void TAgentForm::SyntaxMemoMouseUp() {
    ShowStatusLine();
    ReferenceSync();
}

void TAgentForm::ShowStatusLine() {
    if (TOrvoMainForm* main = MainForm()) {
        const int line = CaretLine();
        main->SetStatusText(FromAnsi(StatusLineText(line, LineErrorText(line))));
    }
}

void TAgentForm::ReferenceSync() {
    SyntaxMemo->viewport()->repaint();
    TOrvoMainForm* main = MainForm();
    auto* reference = main ? qobject_cast<TCAOSRefForm*>(main->CAOSReferenceWindow()) : nullptr;
    if (!Session().EditorOptions().CAOSRefSync || !reference)
        return;
    try {
        const QString line = SyntaxMemo->document()->findBlockByNumber(CaretLine()).text();
        TTokenInfo token;
        ParseToken(token, LowerAscii(TrimCAOS(ToAnsi(line))), vtCommand, Session().SyntaxData());
        if (token.isKeyword)
            reference->ShowKeyword(token.text);
    } catch (const std::exception&) {
        // A line that does not start with a keyword leaves the reference as it is.
    }
}

void TAgentForm::AutoIndentLine() {
    const int n = CaretLine();
    std::vector<std::string> above;
    above.reserve(static_cast<size_t>(n));
    for (QTextBlock block = SyntaxMemo->document()->begin();
         block.isValid() && block.blockNumber() < n; block = block.next())
        above.push_back(ToAnsi(block.text()));
    const std::string prefix = AutoIndentPrefix(AutoIndentDepth(above, n, Session().SyntaxData()));
    if (prefix.empty())
        return;
    QTextCursor cursor(SyntaxMemo->document()->findBlockByNumber(n));
    cursor.insertText(QString::fromLatin1(prefix.data(), static_cast<qsizetype>(prefix.size())));
    SyntaxMemo->setTextCursor(cursor);
}

// Only the leading blanks of lines whose depth is wrong change, in one undo step.
void TAgentForm::IndentClick() {
    const std::vector<std::string> indented = IndentedLines(Lines(), Session().SyntaxData());
    QTextCursor cursor(SyntaxMemo->document());
    cursor.beginEditBlock();
    QTextBlock block = SyntaxMemo->document()->begin();
    for (size_t i = 0; i < indented.size() && block.isValid(); ++i, block = block.next()) {
        const QString wanted = FromAnsi(indented[i]);
        if (block.text() == wanted)
            continue;
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + LeadingBlanks(block.text()), QTextCursor::KeepAnchor);
        cursor.insertText(wanted.left(LeadingBlanks(wanted)));
    }
    cursor.endEditBlock();
}

void TAgentForm::SyntaxCheckClick() {
    ListBox1->clear();
    Session().EditorOptions().ShowSyntaxArea = true;
    ShowSyntaxArea(true);
    QPointer<TAgentForm> self(this);
    const std::vector<std::string> lines = Lines();
    std::vector<TSyntaxAreaEntry> entries =
        SyntaxCheckScript(lines, Session().SyntaxData(), Session().MessageSink(),
                          [] { QCoreApplication::processEvents(); });
    if (!self)
        return;
    const std::vector<TSyntaxAreaEntry> structure =
        StructureEntries(CheckBlockStructure(lines, Session().SyntaxData()));
    entries.insert(entries.end(), structure.begin(), structure.end());
    for (const TSyntaxAreaEntry& entry : entries) {
        auto* item = new QListWidgetItem(FromAnsi(entry.text), ListBox1);
        item->setData(kLineRole, entry.line);
    }
}

void TAgentForm::ListBox1Click(QListWidgetItem* item) {
    const int line = item ? item->data(kLineRole).toInt() : -1;
    if (line < 0)
        return;
    const QTextBlock block = SyntaxMemo->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    SyntaxMemo->setTextCursor(QTextCursor(block));
    SyntaxMemo->ensureCursorVisible();
    SyntaxMemo->setFocus();
    SyntaxMemo->viewport()->update();
}

// Forward from the end of the selection, case-sensitive, without wrapping.
bool TAgentForm::FindDialog1Find(const QString& what) {
    const QTextCursor found = what.isEmpty() ? QTextCursor()
                                             : FindExactly(*SyntaxMemo->document(), what,
                                                           SyntaxMemo->textCursor().selectionEnd());
    if (found.isNull()) {
        Session().DialogService().Beep();
        return false;
    }
    SyntaxMemo->setTextCursor(found);
    return true;
}

// A failed search ends the loop, so a selection that is not the find text
// is never replaced. An empty find text matches nothing: the empty selection
// of the caret would match it for ever. Replace All is one undo step, so one
// Undo takes all of it back.
void TAgentForm::ReplaceDialog1Replace(bool all) {
    const QString what = ReplaceDialog1->FindText();
    const QString replacement = ReplaceDialog1->ReplaceText();
    if (what.isEmpty()) {
        Session().DialogService().Beep();
        return;
    }
    QTextCursor step(SyntaxMemo->document());
    step.beginEditBlock();
    do {
        QTextCursor cursor = SyntaxMemo->textCursor();
        if (cursor.selectedText() != what) {
            if (!FindDialog1Find(what))
                break;
            cursor = SyntaxMemo->textCursor();
        }
        cursor.insertText(replacement);
        SyntaxMemo->setTextCursor(cursor);
    } while (all);
    step.endEditBlock();
}
