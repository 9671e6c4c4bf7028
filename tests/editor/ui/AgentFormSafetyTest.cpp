// The script window never loses the user's work: failed saves and loads,
// cancelled save dialogs and captions after Save As, driven through the main
// window with answered message boxes and file dialogs.
#include "aids/ui/unitCatalogueForm.h"
#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "editor/ui/unitAgentForm.h"
#include "shell/ui/DocumentKinds.h"
#include "support/TestPaths.h"
#include "support/ui/WindowTest.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace {

std::string ReadBytes(const std::string& path) {
    std::string bytes, error;
    return ReadWholeFile(path, bytes, error) ? bytes : "(unreadable: " + error + ")";
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::string error;
    QVERIFY2(WriteFileAtomically(path, bytes, error), error.c_str());
}

} // namespace

class AgentFormSafetyTest : public TWindowTest {
    Q_OBJECT
private:
    QAction* Command(const char* name) { return Main().findChild<QAction*>(name); }

    TAgentForm* OpenScript(const std::string& path) {
        OpenFileByExtension(Main(), FromNativePath(path));
        return qobject_cast<TAgentForm*>(Main().ActiveChildForm());
    }
    TAgentForm* NewScript() {
        auto* form = new TAgentForm(Session());
        Main().AddChildForm(form);
        form->New();
        return form;
    }
    void Type(TAgentForm* form, const QString& text) {
        form->SyntaxMemo->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->SyntaxMemo, text);
    }
    void CloseActive() {
        Command("Close1")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool ExitCloses() {
        QSignalSpy closed(&Main(), &TOrvoMainForm::Closed);
        Command("Exit1")->trigger();
        return closed.count() == 1;
    }
    bool HasMessageStartingWith(const std::string& start, TMessageIcon icon) {
        for (const TRecordedMessage& m : Sink().messages)
            if (m.text.rfind(start, 0) == 0 && m.icon == icon)
                return true;
        return false;
    }

private slots:
    void initTestCase() {
        QVERIFY(OpenMainWindow());
        RegisterAgentEditor(Session());
        RegisterCatalogueEditor(Session());
    }
    void cleanupTestCase() { EndSession(); }
    void init() {
        BeginTest();
        Session().EditorOptions() = TEditorOptions{true, false, true, false, false};
        Session().RecentFiles() = TRecentFiles();
    }
    void cleanup() { EndTest(); }

    // The script's folder vanishes while it is open: the save fails, so the
    // window, its edits and the program stay.
    void aFailedSaveKeepsTheWindowAndStopsTheExit() {
        auto dir = std::make_unique<TTempDir>();
        const std::string path = dir->File("gone.cos");
        WriteBytes(path, "inst\r\n");
        QPointer<TAgentForm> form = OpenScript(path);
        QVERIFY(form);
        Type(form, " endm");
        dir.reset();

        Sink().QueueAnswer(TMessageAnswer::Yes);
        CloseActive();
        QVERIFY(HasMessageStartingWith("Cannot write", TMessageIcon::Error));
        QVERIFY(form);
        QVERIFY(form->Modified());
        QCOMPARE(form->SyntaxMemo->toPlainText(), QString("inst endm"));

        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::Yes);
        QVERIFY(!ExitCloses());
        QVERIFY(HasMessageStartingWith("Cannot write", TMessageIcon::Error));
        QVERIFY(form && form->Modified());
    }

    // Yes to the save question, then Cancel in the save dialog: nothing is
    // saved, so nothing closes.
    void cancellingTheSaveDialogCancelsTheCloseAndTheExit() {
        TScriptedDialogService dialogs(Session());
        QPointer<TAgentForm> form = NewScript();
        Type(form, "inst");
        Sink().QueueAnswer(TMessageAnswer::Yes);
        CloseActive();
        QCOMPARE(Sink().messages.at(0).text, std::string("Do you want to save untitled?"));
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(dialogs.calls[0].kind, TDialogCall::Save);
        QVERIFY(form && form->Modified());

        Sink().QueueAnswer(TMessageAnswer::Yes);
        QVERIFY(!ExitCloses());
        QCOMPARE(dialogs.calls.size(), 2);
        QVERIFY(form && form->Modified());
        QVERIFY(form->FileName().isEmpty());
    }

    // A file that cannot be read (here one past the size limit, made sparse)
    // opens no window, stays out of the recent files and is never written.
    void aFailedLoadOpensNoWindowAndLeavesTheFileAlone() {
        TTempDir dir;
        const std::string path = dir.File("huge.cos");
        WriteBytes(path, "");
        std::filesystem::resize_file(path, kDefaultMaxFileBytes + 1);
        OpenFileByExtension(Main(), FromNativePath(path));
        QVERIFY(HasMessageStartingWith("\"" + path + "\" is too large", TMessageIcon::Error));
        QVERIFY(Main().MdiArea()->subWindowList().isEmpty());
        QCOMPARE(Session().RecentFiles().Entry(0), std::string());
        Command("Save1")->trigger();
        QCOMPARE(std::uintmax_t(std::filesystem::file_size(path)),
                 std::uintmax_t(kDefaultMaxFileBytes + 1));
    }

    // The caption names the file once Save As has written it; a Save As
    // that fails keeps the window untitled and out of the recent files.
    void saveAsCaptionFollowsTheWrittenFile() {
        TTempDir dir;
        TScriptedDialogService dialogs(Session());
        TAgentForm* form = NewScript();
        Type(form, "inst");
        dialogs.QueuePath(FromNativePath(dir.File("missing/a.cos")));
        Command("SaveAs1")->trigger();
        QCOMPARE(form->windowTitle(), QString("Untitled - OrvoAgent"));
        QVERIFY(form->FileName().isEmpty());
        QVERIFY(form->Modified());
        QCOMPARE(Session().RecentFiles().Entry(0), std::string());

        dialogs.QueuePath(FromNativePath(dir.File("Named.cos")));
        Command("SaveAs1")->trigger();
        QCOMPARE(form->windowTitle(), QString("OrvoAgent - Named.cos"));
        QVERIFY(!form->Modified());
        QCOMPARE(ReadBytes(dir.File("Named.cos")), std::string("inst\r\n"));
        QCOMPARE(Session().RecentFiles().Entry(0), LowerCasePath(dir.File("Named.cos")));
    }

    // Inside the main window's area each script window shows or hides its
    // syntax area as it becomes active, following the option.
    void theSyntaxAreaFollowsTheOptionOnActivation() {
        TAgentForm* first = NewScript();
        TAgentForm* second = NewScript();
        QVERIFY(first->ListBox1->isHidden() && second->ListBox1->isHidden());
        Main().MdiArea()->setActiveSubWindow(first->SubWindow());
        first->SyntaxCheckClick();
        QVERIFY(Session().EditorOptions().ShowSyntaxArea);
        QVERIFY(second->ListBox1->isHidden());
        Main().MdiArea()->setActiveSubWindow(second->SubWindow());
        QVERIFY(!second->ListBox1->isHidden());

        emit second->Options1->aboutToShow();
        second->ShowSyntaxArea1->trigger();
        QVERIFY(!Session().EditorOptions().ShowSyntaxArea);
        QVERIFY(!first->ListBox1->isHidden());
        Main().MdiArea()->setActiveSubWindow(first->SubWindow());
        QVERIFY(first->ListBox1->isHidden());
    }

    // Scripts and catalogues opened and saved without edits are written back
    // byte for byte: every byte value, each line's own end, a last line with
    // or without one; and every sample file of those kinds.
    void openingAndSavingWithoutEditsKeepsEveryByte() {
        std::string everyByte;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                everyByte.push_back(static_cast<char>(b));
        std::vector<std::pair<std::string, std::string>> files = {
            {"cos", everyByte + "\nx\r\ny\rz"},
            {"cos", "inst\nendm\n"},
            {"cos", ""},
            {"cos", "\r\n\r\n"},
            {"catalogue", "TAG \"a\"\r\n\"\x80\x81\x9d\xff\"\r\n\n"},
        };
        const std::string samples = SamplesDir();
        for (const char* folder : {"/caos-samples", "/samples/catalogue"}) {
            if (samples.empty() || !std::filesystem::is_directory(samples + folder))
                continue;
            for (const auto& entry : std::filesystem::directory_iterator(samples + folder)) {
                const std::string ext = entry.path().extension().string();
                if (ext == ".cos" || ext == ".catalogue")
                    files.emplace_back(ext.substr(1), ReadBytes(entry.path().string()));
            }
        }
        TTempDir dir;
        for (const auto& [ext, bytes] : files) {
            const std::string path = dir.File("copy." + ext);
            WriteBytes(path, bytes);
            OpenFileByExtension(Main(), FromNativePath(path));
            TMDIChildForm* form = Main().ActiveChildForm();
            QVERIFY(form && form->FileName() == FromNativePath(path));
            QVERIFY(form->Save());
            QCOMPARE(ReadBytes(path), bytes);
            delete form->SubWindow();
        }
        QCOMPARE(Sink().messages.size(), size_t(0));
        if (samples.empty())
            QSKIP("no sample files: only the made-up files were tried");
    }

    // A character that 8-bit text cannot hold is saved as "?" only after one
    // warning, which lets the user keep the file as it is.
    void aCharacterThatCannotBeStoredWarnsOnceBeforeTheSave() {
        TTempDir dir;
        const std::string path = dir.File("a.cos");
        WriteBytes(path, "inst\n");
        TAgentForm* form = OpenScript(path);
        form->SyntaxMemo->moveCursor(QTextCursor::End);
        QTest::sendKeyEvent(QTest::Click, form->SyntaxMemo, Qt::Key_unknown, QString(QChar(0x101)),
                            Qt::NoModifier);
        QCOMPARE(form->SyntaxMemo->toPlainText(), QString("inst") + QChar(0x101));
        for (const TMessageAnswer answer : {TMessageAnswer::Cancel, TMessageAnswer::Ok}) {
            Sink().messages.clear();
            Sink().QueueAnswer(answer);
            Command("Save1")->trigger();
            QCOMPARE(Sink().messages.size(), size_t(1));
            QCOMPARE(Sink().messages[0].icon, TMessageIcon::Warning);
            QCOMPARE(Sink().messages[0].buttons, TMessageButtons::OkCancel);
            QVERIFY(Sink().messages[0].text.rfind("Line 0, column 4 ", 0) == 0);
            const bool saved = answer == TMessageAnswer::Ok;
            QCOMPARE(ReadBytes(path), std::string(saved ? "inst?\n" : "inst\n"));
            QCOMPARE(form->Modified(), !saved);
        }
    }
};

QTEST_MAIN(AgentFormSafetyTest)
#include "AgentFormSafetyTest.moc"
