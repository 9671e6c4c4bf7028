// The real packages of the shared sample folder open in the package editor
// from the command line, File > Open and Recent Files, with the document
// kinds registered as the program registers them.
#include "app/OrvoStartup.h"
#include "base/AnsiText.h"
#include "packages/AgentClasses.h"
#include "packages/ui/BlockListView.h"
#include "packages/ui/unitPRAYDecompiler.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/Unit1.h"
#include "support/TestPaths.h"
#include "support/ui/WindowTest.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>
#include <algorithm>
#include <filesystem>

namespace {

QStringList SamplePackages() {
    QStringList files;
    for (const char* folder : {"agent", "cob"})
        for (const std::string& path : SampleFiles(folder))
            files << FromNativePath(path);
    files.sort();
    return files;
}

QList<TPRAYDecompilerForm*> PackageWindows(const TOrvoMainForm& main) {
    QList<TPRAYDecompilerForm*> forms;
    for (TMDIChildForm* form : main.ChildForms())
        if (auto* package = qobject_cast<TPRAYDecompilerForm*>(form))
            forms << package;
    return forms;
}

int BlockCount(const TPRAYDecompilerForm& form) {
    return form.PRAYFile() ? form.PRAYFile()->Count() : form.CobFile()->Count();
}

} // namespace

class PackageSamplesTest : public TWindowTest {
    Q_OBJECT

    // Each sample, in order, open in a window that lists all its blocks
    // and shows source text for each of them.
    void VerifyOpened(const QList<TPRAYDecompilerForm*>& forms, const QStringList& files) {
        QCOMPARE(forms.size(), files.size());
        for (int i = 0; i < files.size(); ++i) {
            TPRAYDecompilerForm& form = *forms[i];
            QCOMPARE(form.FileName(), files[i]);
            QVERIFY2(BlockCount(form) > 0, qPrintable(files[i]));
            QCOMPARE(form.ListView1->count(), BlockCount(form));
            QVERIFY(!form.LoadedIncomplete());
            for (int row = 0; row < form.ListView1->count(); ++row) {
                form.ListView1->setCurrentRow(row);
                const QString text = form.Memo1->toPlainText();
                QVERIFY2(text.startsWith("(-\n"), qPrintable(files[i]));
                QVERIFY2(!text.contains("# unknown block type"),
                         qPrintable(files[i] + " block " + QString::number(row + 1)));
            }
        }
    }

    // The main window, with the package editor as the only kind.
    bool OpenPackageEditor() {
        if (!OpenMainWindow())
            return false;
        RegisterPackageEditor(Session());
        return true;
    }

private slots:
    void init() { StartSession(); }
    void cleanup() { EndSession(); }

    void kindsRegisterInStartUpOrder() {
        RegisterDocumentKinds(Session());
        // The order of start-up; kinds whose windows are still to come are
        // missing, the others keep their places.
        const QStringList order = {"agent", "agents",    "family", "creature", "blueprint",
                                   "cob",   "catalogue", "mdf",    "blk",      "cos"};
        QStringList registered;
        for (const TDocumentKind& kind : Kinds().Kinds())
            if (order.contains(kind.extension))
                registered << kind.extension;
        QStringList expected = order;
        expected.erase(
            std::remove_if(expected.begin(), expected.end(),
                           [&](const QString& ext) { return !registered.contains(ext); }),
            expected.end());
        QCOMPARE(registered, expected);
        for (const char* ext : {"agent", "agents", "family", "creature", "blueprint", "cob", "cos"})
            QVERIFY2(registered.contains(ext), ext);
        QVERIFY(Kinds().OpenFilterText().contains(
            "COB Files (*.cob)|*.cob|PRAY Blueprint Files (*.blueprint)|*.blueprint|PRAY "
            "Creature Files (*.creature)|*.creature|PRAY Family Files (*.family)|*.family|PRAY "
            "Agent(s) Files (*.agents)|*.agents|PRAY Agent Files (*.agent)|*.agent|"));
        QVERIFY(Kinds().OpenFilterText().startsWith("Agent Files (*.cos)|*.cos|"));
    }

    void samplesOpenFromTheCommandLineFileOpenAndRecentFiles() {
        QStringList files = SamplePackages();
        if (files.isEmpty())
            QSKIP("no sample packages on this machine");
        // The kinds no sample comes as: a real package under their names.
        TTempDir copies;
        const QString first = files.first();
        for (const char* name : {"a.family", "b.creature", "c.blueprint", "d.AGENT", "e.Cob"}) {
            const QString source = QString(name) == "e.Cob" ? files.last() : first;
            std::filesystem::copy_file(ToNativePath(source), copies.File(name));
            files << FromNativePath(copies.File(name));
        }
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
        TScriptedDialogService dialogs(Session());
        TOrvoStartup startup(Session());
        startup.Start(files);
        TOrvoMainForm& main = startup.MainForm();
        VerifyOpened(PackageWindows(main), files);
        for (const TRecordedMessage& m : sink.messages)
            QVERIFY2(m.icon == TMessageIcon::Information, m.text.c_str());

        main.CloseAllCommand();
        QVERIFY(PackageWindows(main).isEmpty());
        for (const QString& file : files) {
            dialogs.QueuePath(file);
            main.OpenCommand();
        }
        VerifyOpened(PackageWindows(main), files);
        QCOMPARE(dialogs.calls[0].filter, Kinds().OpenDialogFilter());

        main.CloseAllCommand();
        auto* recent = main.findChild<QMenu*>("RecentFiles1");
        QVERIFY(recent);
        auto* fileMenu = main.findChild<QMenu*>("File1");
        emit fileMenu->aboutToShow();
        const QList<QAction*> entries = recent->actions();
        QCOMPARE(entries.size(), std::min<int>(files.size(), 8));
        entries[0]->trigger();
        QList<TPRAYDecompilerForm*> reopened = PackageWindows(main);
        QCOMPARE(reopened.size(), 1);
        QCOMPARE(reopened[0]->FileName().toLower(), files.last().toLower());
        QVERIFY(BlockCount(*reopened[0]) > 0);
        main.CloseAllCommand();
    }

    // Save As of an unchanged sample writes the bytes it was read from, and
    // asks nothing on the way.
    void aSampleSavedUnderANewNameIsTheSameBytes() {
        const QStringList files = SamplePackages();
        if (files.isEmpty())
            QSKIP("no sample packages on this machine");
        QVERIFY(OpenPackageEditor());
        for (const QString& file : files) {
            auto* form = OpenDocument<TPRAYDecompilerForm>(ToNativePath(file));
            QVERIFY2(form, qPrintable(file));
            const std::string copy = Path("copy." + FileExtension(file).toStdString());
            Sink().Clear();
            Dialogs().QueuePath(FromNativePath(copy));
            QVERIFY2(form->SaveAs(), qPrintable(file));
            QCOMPARE(form->FileName(), FromNativePath(copy));
            QVERIFY2(ReadBytes(copy) == ReadBytes(ToNativePath(file)), qPrintable(file));
            for (const TRecordedMessage& m : Sink().messages)
                QVERIFY2(m.buttons == TMessageButtons::Ok && m.icon == TMessageIcon::Information,
                         m.text.c_str());
            delete form->SubWindow();
        }
    }

    // Each sample cut short at forty places: the window opens nothing,
    // or its Save writes back what it read, or the user was told before.
    void aCutSampleIsNeverSavedShorterWithoutAWord() {
        const QStringList files = SamplePackages();
        if (files.isEmpty())
            QSKIP("no sample packages on this machine");
        QVERIFY(OpenPackageEditor());
        for (const QString& file : files) {
            const std::string whole = ReadBytes(ToNativePath(file));
            const std::string path = Path("cut." + FileExtension(file).toStdString());
            for (size_t cut = 1; cut < whole.size(); cut += whole.size() / 40 + 1) {
                const std::string bytes = whole.substr(0, cut);
                WriteBytes(path, bytes);
                Sink().Clear();
                auto* form = OpenDocument<TPRAYDecompilerForm>(path);
                if (!form)
                    continue;
                if (form->Save() && ReadBytes(path) != bytes)
                    QVERIFY2(!Sink().messages.empty(),
                             qPrintable(file + " cut at " + QString::number(cut)));
                delete form->SubWindow();
            }
        }
    }
};

QTEST_MAIN(PackageSamplesTest)
#include "PackageSamplesTest.moc"
