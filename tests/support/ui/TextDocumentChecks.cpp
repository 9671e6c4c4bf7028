#include "support/ui/TextDocumentChecks.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "shell/RecentFiles.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/TextDocumentForm.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

#include <filesystem>
#include <utility>
#include <vector>

TextDocumentChecks::TextDocumentChecks(TTextDocumentKind kind) : kind_(std::move(kind)) {}

std::string TextDocumentChecks::FileName(const std::string& stem) const {
    return stem + "." + kind_.extension.toStdString();
}

TTextDocumentForm* TextDocumentChecks::Active() const {
    return qobject_cast<TTextDocumentForm*>(Main().ActiveChildForm());
}

TTextDocumentForm* TextDocumentChecks::NewDocument() {
    return NewDocumentOfKind(Main(), kind_.extension) ? Active() : nullptr;
}

// Typed at the end of the active window's text.
void TextDocumentChecks::Type(const QString& text) {
    QPlainTextEdit& memo = Active()->TextMemo();
    memo.moveCursor(QTextCursor::End);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void TextDocumentChecks::CloseActive() {
    Find<QAction>("Close1")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TextDocumentChecks::ExitCloses() {
    QSignalSpy closed(&Main(), &TOrvoMainForm::Closed);
    Find<QAction>("Exit1")->trigger();
    return closed.count() == 1;
}

bool TextDocumentChecks::HasMessageStartingWith(const std::string& start, TMessageIcon icon) const {
    for (const TRecordedMessage& m : Sink().messages)
        if (m.text.rfind(start, 0) == 0 && m.icon == icon)
            return true;
    return false;
}

void TextDocumentChecks::initTestCase() {
    QVERIFY(OpenMainWindow());
    kind_.registerKind(Session());
}

void TextDocumentChecks::cleanupTestCase() {
    EndSession();
}

void TextDocumentChecks::init() {
    BeginTest();
    // Colouring on, as users have it, so the text is coloured while it is
    // opened and saved.
    Session().EditorOptions() = TEditorOptions{true, false, true, false, false};
    Session().RecentFiles() = TRecentFiles();
}

void TextDocumentChecks::cleanup() {
    EndTest();
}

// The file's folder vanishes while it is open: the save fails, so the
// window, its edits and the program stay.
void TextDocumentChecks::aFailedSaveKeepsTheWindowAndStopsTheExit() {
    auto dir = std::make_unique<TTempDir>();
    const std::string path = dir->File(FileName("gone"));
    const std::string told =
        "Cannot save \"" + path + "\": there is no folder \"" + dir->Path() + "\".";
    WriteBytes(path, "one\r\n");
    QPointer<TTextDocumentForm> form = OpenDocument<TTextDocumentForm>(path);
    QVERIFY(form);
    Type(" two");
    dir.reset();

    Sink().QueueAnswer(TMessageAnswer::Yes);
    CloseActive();
    QVERIFY2(HasMessageStartingWith(told, TMessageIcon::Error),
             Sink().messages.back().text.c_str());
    QVERIFY(form);
    QVERIFY(form->Modified());
    QCOMPARE(form->TextMemo().toPlainText(), QString("one two"));

    Sink().messages.clear();
    Sink().QueueAnswer(TMessageAnswer::Yes);
    QVERIFY(!ExitCloses());
    QVERIFY(HasMessageStartingWith(told, TMessageIcon::Error));
    QVERIFY(form && form->Modified());
}

// Yes to the save question, then Cancel in the save dialog: nothing is saved,
// so nothing closes.
void TextDocumentChecks::cancellingTheSaveDialogCancelsTheCloseAndTheExit() {
    QPointer<TTextDocumentForm> form = NewDocument();
    QVERIFY(form);
    Type("one");
    Sink().QueueAnswer(TMessageAnswer::Yes);
    CloseActive();
    QCOMPARE(Sink().messages.at(0).text, std::string("Do you want to save untitled?"));
    QCOMPARE(Dialogs().calls.size(), 1);
    QCOMPARE(Dialogs().calls[0].kind, TDialogCall::Save);
    QVERIFY(form && form->Modified());

    Sink().QueueAnswer(TMessageAnswer::Yes);
    QVERIFY(!ExitCloses());
    QCOMPARE(Dialogs().calls.size(), 2);
    QVERIFY(form && form->Modified());
    QVERIFY(form->FileName().isEmpty());
}

// A file that cannot be read (here one past the size a text window takes,
// made sparse) opens no window, stays out of the recent files and is never
// written.
void TextDocumentChecks::aFailedLoadOpensNoWindowAndLeavesTheFileAlone() {
    const std::string path = Path(FileName("huge"));
    WriteBytes(path, "");
    std::filesystem::resize_file(path, kMaxTextFileBytes + 1);
    OpenFileByExtension(Main(), FromNativePath(path));
    QVERIFY(HasMessageStartingWith("\"" + path + "\" is too large", TMessageIcon::Error));
    QVERIFY(Main().MdiArea()->subWindowList().isEmpty());
    QCOMPARE(Session().RecentFiles().Entry(0), std::string());
    Find<QAction>("Save1")->trigger();
    QCOMPARE(std::uintmax_t(std::filesystem::file_size(path)),
             std::uintmax_t(kMaxTextFileBytes + 1));
}

// The caption names the file once Save As has written it; a Save As that
// fails keeps the window untitled and out of the recent files.
void TextDocumentChecks::saveAsCaptionFollowsTheWrittenFile() {
    TTextDocumentForm* form = NewDocument();
    QVERIFY(form);
    Type("one");
    Dialogs().QueuePath(FromNativePath(Path("missing/" + FileName("a"))));
    Find<QAction>("SaveAs1")->trigger();
    QCOMPARE(form->windowTitle(), "Untitled - " + kind_.caption);
    QVERIFY(form->FileName().isEmpty());
    QVERIFY(form->Modified());
    QCOMPARE(Session().RecentFiles().Entry(0), std::string());

    const std::string named = Path(FileName("Named"));
    Dialogs().QueuePath(FromNativePath(named));
    Find<QAction>("SaveAs1")->trigger();
    QCOMPARE(form->windowTitle(),
             kind_.caption + " - " + QString::fromStdString(FileName("Named")));
    QVERIFY(!form->Modified());
    QCOMPARE(ReadBytes(named), std::string("one\r\n"));
    QCOMPARE(Session().RecentFiles().Entry(0), LowerCasePath(named));
}

// Files opened and saved without edits are written back byte for byte: every
// byte value, those with no character in the code page among them, each
// line's own end, a last line with or without one; and every sample file of
// the kind.
void TextDocumentChecks::openingAndSavingWithoutEditsKeepsEveryByte() {
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            everyByte.push_back(static_cast<char>(b));
    std::vector<std::string> files = {
        everyByte + "\nx\r\ny\rz",
        "\"\x81\x8d\x8f\x90\x9d\"\r\n\"\x80\xa0\xff\"\r\n\n",
        "one\ntwo\n",
        "one\rtwo\r",
        "one\r\ntwo",
        "\xc3\xa9t\xc3\xa9 \xe2\x82\xac\r\n",
        "",
        "\r\n\r\n",
    };
    const size_t madeUp = files.size();
    const std::string samples = SamplesDir();
    if (!kind_.samples.empty() && !samples.empty()) {
        const std::string folder = samples + kind_.samples;
        QVERIFY2(std::filesystem::is_directory(folder), folder.c_str());
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension().string() == "." + kind_.extension.toStdString())
                files.push_back(ReadBytes(entry.path().string()));
        QVERIFY2(files.size() > madeUp, ("no sample files in " + folder).c_str());
    }
    const std::string path = Path(FileName("copy"));
    for (const std::string& bytes : files) {
        WriteBytes(path, bytes);
        TTextDocumentForm* form = OpenDocument<TTextDocumentForm>(path);
        QVERIFY(form && form->FileName() == FromNativePath(path));
        QVERIFY(form->Save());
        QCOMPARE(ReadBytes(path), bytes);
        delete form->SubWindow();
    }
    QCOMPARE(Sink().messages.size(), size_t(0));
    if (!kind_.samples.empty() && samples.empty())
        QSKIP("no sample files: only the made-up files were tried");
}

// A character that 8-bit text cannot hold is saved as "?" only after one
// warning, which lets the user keep the file as it is. It names the file,
// since Save All asks over whichever window is active.
void TextDocumentChecks::aCharacterThatCannotBeStoredWarnsOnceBeforeTheSave() {
    const std::string path = Path(FileName("a"));
    WriteBytes(path, "one\n");
    TTextDocumentForm* form = OpenDocument<TTextDocumentForm>(path);
    QVERIFY(form);
    Type(QString(QChar(0x101)));
    QCOMPARE(form->TextMemo().toPlainText(), QString("one") + QChar(0x101));
    const std::pair<TMessageAnswer, const char*> tries[] = {{TMessageAnswer::Cancel, "SaveAll1"},
                                                            {TMessageAnswer::Ok, "Save1"}};
    for (const auto& [answer, command] : tries) {
        Sink().messages.clear();
        Sink().QueueAnswer(answer);
        Find<QAction>(command)->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Warning);
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::OkCancel);
        QVERIFY2(Sink().messages[0].text.rfind("Line 0, column 3 of " + path + " holds ", 0) == 0,
                 Sink().messages[0].text.c_str());
        const bool saved = answer == TMessageAnswer::Ok;
        QCOMPARE(ReadBytes(path), std::string(saved ? "one?\n" : "one\n"));
        QCOMPARE(form->Modified(), !saved);
    }
}

// Each line of a file that mixes its line ends keeps its own end when a
// line is typed above them: the ends do not stay at their places and slide
// onto the neighbouring lines.
void TextDocumentChecks::aLineTypedIntoAFileOfMixedEndsMovesNoOtherLinesEnd() {
    const std::string path = Path(FileName("mixed"));
    WriteBytes(path, "a\r\nb\nc\r\n");
    TTextDocumentForm* form = OpenDocument<TTextDocumentForm>(path);
    QVERIFY(form);
    QPlainTextEdit& memo = form->TextMemo();
    memo.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&memo, "z");
    QTest::keyClick(&memo, Qt::Key_Return);
    Find<QAction>("Save1")->trigger();
    QVERIFY(!form->Modified());
    QCOMPARE(ReadBytes(path), std::string("z\r\na\r\nb\nc\r\n"));
}

int RunTextDocumentChecks(int argc, char** argv, TTextDocumentKind kind) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TextDocumentChecks checks(std::move(kind));
    return QTest::qExec(&checks, argc, argv);
}
