// A document saved after another program (or another window of the same
// file) changed its file asks before writing over those changes, in every
// kind that saves; the window's own saves and Save As onto a file the dialog
// chose ask nothing.
#include "aids/ui/unitCatalogueForm.h"
#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "editor/ui/unitAgentForm.h"
#include "graphics/RoomStuff.h"
#include "graphics/ui/unitMapEditor.h"
#include "packages/PackageBytes.h"
#include "packages/ui/unitPRAYDecompiler.h"
#include "shell/ui/DocumentKinds.h"
#include "support/ui/WindowTest.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

namespace {

std::string OneRoom() {
    TMetaRoom room;
    room.Width = 400;
    room.Height = 300;
    room.RoomCount = 1;
    room.Rooms[0] = {10, 110, 20, 25, 200, 210, 5};
    room.Background = "ZETA";
    TTempDir dir;
    TDiagnostics diagnostics;
    room.Save(dir.File("one.mdf"), diagnostics);
    std::string bytes, error;
    ReadWholeFile(dir.File("one.mdf"), bytes, error);
    return bytes;
}

const char* const kQuestionEnd =
    " has been changed by another program since Orvo read it. Save over those changes?";

} // namespace

class ChangedOutsideTest : public TWindowTest {
    Q_OBJECT
private:
    QAction* Command(const char* name) { return Main().findChild<QAction*>(name); }

    TMDIChildForm* Open(const std::string& path) {
        OpenFileByExtension(Main(), FromNativePath(path));
        TMDIChildForm* form = Main().ActiveChildForm();
        return form && form->FileName() == FromNativePath(path) ? form : nullptr;
    }
    int Questions(const std::string& path) {
        int count = 0;
        for (const TRecordedMessage& m : Sink().messages)
            count += m.text == path + kQuestionEnd && m.icon == TMessageIcon::Warning &&
                     m.buttons == TMessageButtons::YesNo;
        return count;
    }

private slots:
    void initTestCase() {
        QVERIFY(OpenMainWindow());
        RegisterAgentEditor(Session());
        RegisterCatalogueEditor(Session());
        RegisterPackageEditor(Session());
        RegisterMetaroomEditor(Session());
    }
    void cleanupTestCase() { EndSession(); }
    void init() { BeginTest(); }
    void cleanup() { EndTest(); }

    void eachKindAsksBeforeSavingOverAnotherProgramsChanges() {
        const std::string package = "PRAY" + PrayBlockBytes("FILE", "a.txt", "hello");
        const struct {
            const char* name;
            std::string bytes;
        } kinds[] = {
            {"a.cos", "inst\r\n"},
            {"a.catalogue", "TAG \"a\"\r\n\"x\"\r\n"},
            {"a.agents", package},
            {"a.mdf", OneRoom()},
        };
        for (const auto& kind : kinds) {
            const std::string path = Path(kind.name);
            WriteBytes(path, kind.bytes);
            QPointer<TMDIChildForm> form = Open(path);
            QVERIFY2(form, kind.name);
            const std::string theirs = kind.bytes + "their own lines\r\n";
            WriteBytes(path, theirs);
            Sink().messages.clear();

            Sink().QueueAnswer(TMessageAnswer::No);
            Command("Save1")->trigger();
            QVERIFY2(Questions(path) == 1, kind.name);
            QVERIFY2(ReadBytes(path) == theirs, kind.name);

            Sink().QueueAnswer(TMessageAnswer::Yes);
            Command("Save1")->trigger();
            QVERIFY2(Questions(path) == 2, kind.name);
            QVERIFY2(ReadBytes(path) != theirs, kind.name);

            Command("Save1")->trigger(); // its own write is no stranger's
            QVERIFY2(Questions(path) == 2, kind.name);
            delete form->SubWindow();
        }
    }

    // One script in two windows: the second to save asks, and No keeps the
    // first one's text on disk and the second window's changes open.
    void theSameFileSavedFromTwoWindows() {
        const std::string path = Path("twice.cos");
        WriteBytes(path, "inst\r\n");
        auto* first = qobject_cast<TAgentForm*>(Open(path));
        auto* second = qobject_cast<TAgentForm*>(Open(path));
        QVERIFY(first && second && first != second);
        first->SyntaxMemo->setPlainText("first");
        QVERIFY(first->Save());
        second->SyntaxMemo->setPlainText("second");
        Sink().messages.clear();

        Sink().QueueAnswer(TMessageAnswer::Yes); // save on closing
        Sink().QueueAnswer(TMessageAnswer::No);  // but not over the first one's
        QPointer<QMdiSubWindow> frame = second->SubWindow();
        Main().MdiArea()->setActiveSubWindow(frame);
        Command("Close1")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Questions(path), 1);
        QVERIFY(frame);
        QVERIFY(second->Modified());
        QCOMPARE(ReadBytes(path), std::string("first\r\n"));
    }

    // Save All asks nothing: the changed file is left as the other program
    // wrote it, with a word why, and the other documents are saved.
    void saveAllLeavesAChangedFileAlone() {
        const std::string changed = Path("changed.cos"), kept = Path("kept.cos");
        WriteBytes(changed, "inst\r\n");
        WriteBytes(kept, "inst\r\n");
        auto* first = qobject_cast<TAgentForm*>(Open(changed));
        auto* second = qobject_cast<TAgentForm*>(Open(kept));
        QVERIFY(first && second);
        first->SyntaxMemo->setPlainText("mine");
        second->SyntaxMemo->setPlainText("mine too");
        WriteBytes(changed, "theirs\r\n");
        Sink().messages.clear();
        Command("SaveAll1")->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text,
                 "Save All left " + changed +
                     " unsaved: another program has changed it since Orvo read it. Save it on "
                     "its own to decide.");
        QCOMPARE(ReadBytes(changed), std::string("theirs\r\n"));
        QVERIFY(first->Modified());
        QCOMPARE(ReadBytes(kept), std::string("mine too\r\n"));
    }

    // Save As onto an existing file: the dialog asked already.
    void saveAsOntoAnExistingFileAsksNothingMore() {
        const std::string path = Path("mine.cos"), other = Path("other.cos");
        WriteBytes(path, "inst\r\n");
        WriteBytes(other, "somebody else's\r\n");
        TMDIChildForm* form = Open(path);
        QVERIFY(form);
        Sink().messages.clear();
        Dialogs().QueuePath(FromNativePath(other));
        Command("SaveAs1")->trigger();
        QCOMPARE(Sink().messages.size(), size_t(0));
        QCOMPARE(ReadBytes(other), std::string("inst\r\n"));
    }
};

QTEST_MAIN(ChangedOutsideTest)
#include "ChangedOutsideTest.moc"
