// Document windows: the Open filter of the registered kinds, opening by
// extension, and the save prompts and commands on closing, saving and exiting.
#include "shell/ui/ShellWindowTest.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

class DocumentWindowsTest : public TShellWindowTest {
    Q_OBJECT

private slots:
    void openFilterTextIsBuiltFromTheRegistrations() {
        const char* const kinds[][3] = {
            {"PRAY Agent Files", "agent", "PRAY Editor"},
            {"PRAY Agent(s) Files", "agents", "PRAY Editor"},
            {"PRAY Family Files", "family", "PRAY Editor"},
            {"PRAY Creature Files", "creature", "PRAY Editor"},
            {"PRAY Blueprint Files", "blueprint", "PRAY Editor"},
            {"COB Files", "cob", "COB Editor"},
            {"Catalogue Files", "catalogue", "Catalogue Editor"},
            {"Metaroom Files", "mdf", "Metaroom Editor"},
            {"Background Files", "blk", ""},
            {"Agent Files", "cos", "Agent Editor"},
        };
        for (const auto& kind : kinds)
            Kinds().RegisterEditor(kind[0], kind[1], kind[2],
                                   [this] { return new TTestForm(Session()); });
        const QString expected =
            "Agent Files (*.cos)|*.cos|Background Files (*.blk)|*.blk|Metaroom Files "
            "(*.mdf)|*.mdf|Catalogue Files (*.catalogue)|*.catalogue|COB Files (*.cob)|*.cob|"
            "PRAY Blueprint Files (*.blueprint)|*.blueprint|PRAY Creature Files "
            "(*.creature)|*.creature|PRAY Family Files (*.family)|*.family|PRAY Agent(s) Files "
            "(*.agents)|*.agents|PRAY Agent Files (*.agent)|*.agent|All Files (*.*)|*.*";
        QCOMPARE(Kinds().OpenFilterText(), expected);

        MakeMainWindow();
        TScriptedDialogService dialogs(Session());
        Find<QAction>("Open1")->trigger();
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(dialogs.calls[0].kind, TDialogCall::Open);
        QCOMPARE(dialogs.calls[0].filterIndex, 1);
        QCOMPARE(dialogs.calls[0].filter,
                 "All Orvo Files|*.agent;*.agents;*.family;*.creature;*.blueprint;*.cob;"
                 "*.catalogue;*.mdf;*.blk;*.cos;|" +
                     expected);
        QCOMPARE(QtNameFilters(dialogs.calls[0].filter).first(),
                 QString("All Orvo Files (*.agent *.agents *.family *.creature *.blueprint *.cob "
                         "*.catalogue *.mdf *.blk *.cos)"));
        QVERIFY(Main().ChildForms().isEmpty()); // cancelled
    }

    void openFileByExtensionCases() {
        Kinds().RegisterEditor("COB Files", "cob", "COB Editor",
                               [this] { return new TTestForm(Session(), "Cob"); });
        Kinds().RegisterEditor("Broken Files", "bad", "", [this] {
            auto* form = new TTestForm(Session());
            form->failOpen = true;
            return form;
        });
        MakeMainWindow();
        struct TCase {
            const char* name;
            bool create;
            const char* message;
            int windows;
        };
        const TCase cases[] = {
            {"notes.TXT", true,
             "Orvo doesn't know how to open file txt! - this kind of file is unknown!", 0},
            {"README", true, "Orvo doesn't know how to open file ! - this kind of file is unknown!",
             0},
            {"gone.cob", false, nullptr, 0},
            {"Pack.COB", true, nullptr, 1},
            {"broken.bad", true, "The file is damaged.", 0},
        };
        for (const TCase& c : cases) {
            TRecordingMessageSink& sink = Sink();
            sink.Clear();
            Session().RecentFiles() = TRecentFiles();
            for (QMdiSubWindow* w : Main().MdiArea()->subWindowList())
                delete w;
            const std::string path = c.create ? WriteFile(Dir(), c.name) : Path(c.name);
            OpenFileByExtension(Main(), QString::fromStdString(path));
            QCOMPARE(sink.messages.size(), size_t(c.message ? 1 : 0));
            if (c.message)
                QCOMPARE(sink.messages[0].text, std::string(c.message));
            QCOMPARE(Main().ChildForms().size(), c.windows);
            const bool opened = c.windows == 1 && !c.message;
            QCOMPARE(Session().RecentFiles().Entry(0),
                     opened ? LowerCasePath(path) : std::string());
        }
        // The window of the file that failed to load is gone with its frame.
        QVERIFY(Main().MdiArea()->subWindowList().isEmpty());

        // The same file twice: two windows, one recent entry; a lower-cased
        // recent entry still finds its file.
        const QString pack = QString::fromStdString(Path("Pack.COB"));
        OpenFileByExtension(Main(), pack);
        OpenFileByExtension(Main(), pack.toLower());
        QCOMPARE(Main().ChildForms().size(), 2);
        QCOMPARE(Main().ChildForms()[1]->windowTitle(), QString("Cob - Pack.COB"));
        QCOMPARE(Session().RecentFiles().Entry(0), LowerCasePath(pack.toStdString()));
        QCOMPARE(Session().RecentFiles().Entry(1), std::string());
    }

    void closeQueryTextsAndAnswers() {
        MakeMainWindow();
        struct TCase {
            const char* what;
            bool modified;
            QString file;
            TMessageAnswer answer;
            std::string question;
            bool closes;
            int saves;
            int saveDialogs;
        };
        const TCase cases[] = {
            {"unmodified", false, "/tmp/a.test", TMessageAnswer::Yes, "", true, 0, 0},
            {"titled Yes", true, "/tmp/a.test", TMessageAnswer::Yes,
             "Do you want to save /tmp/a.test?", true, 1, 0},
            {"titled No", true, "/tmp/a.test", TMessageAnswer::No,
             "Do you want to save /tmp/a.test?", true, 0, 0},
            {"titled Cancel", true, "/tmp/a.test", TMessageAnswer::Cancel,
             "Do you want to save /tmp/a.test?", false, 0, 0},
            {"untitled Yes, dialog cancelled", true, "", TMessageAnswer::Yes,
             "Do you want to save untitled?", false, 0, 1},
        };
        for (const TCase& c : cases) {
            TRecordingMessageSink& sink = Sink();
            sink.Clear();
            TScriptedDialogService dialogs(Session());
            sink.QueueAnswer(c.answer);
            QPointer<TTestForm> form = AddForm(c.modified, c.file);
            const int saves = form->saves;
            Find<QAction>("Close1")->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(sink.messages.size(), size_t(c.question.empty() ? 0 : 1));
            if (!c.question.empty()) {
                QCOMPARE(sink.messages[0].text, c.question);
                QCOMPARE(sink.messages[0].icon, TMessageIcon::None);
                QCOMPARE(sink.messages[0].buttons, TMessageButtons::YesNoCancel);
            }
            QCOMPARE(form.isNull(), c.closes);
            if (form) {
                QCOMPARE(form->saves - saves, c.saves);
                form->SetModified(false);
                form->SubWindow()->close();
            }
            QCOMPARE(dialogs.calls.size(), c.saveDialogs);
        }
    }

    void aFailedSaveKeepsTheWindowAndTheOthersStillSave() {
        MakeMainWindow();
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
        QPointer<TTestForm> failing = AddForm(true, "/tmp/f.test");
        failing->failSave = true;
        TTestForm* other = AddForm(false, "/tmp/o.test");
        Find<QAction>("SaveAll1")->trigger();
        QCOMPARE(other->saves, 1);
        QCOMPARE(sink.messages.at(0).text, std::string("The disk is full."));

        sink.QueueAnswer(TMessageAnswer::Yes);
        QSignalSpy closed(&Main(), &TOrvoMainForm::Closed);
        Find<QAction>("Exit1")->trigger();
        QCOMPARE(closed.count(), 0);
        QVERIFY(Main().isVisible());
        QVERIFY(!failing.isNull() && failing->Modified());
        QCOMPARE(sink.messages.back().text, std::string("The disk is full."));
        QCOMPARE(sink.messages.back().icon, TMessageIcon::Error);
        failing->SetModified(false);
    }

    void saveAsShowsTheNewNameAndRecordsThePath() {
        MakeMainWindow();
        TScriptedDialogService dialogs(Session());
        TTestForm* form = AddForm(true);
        form->SaveDialogStd.Filter = "COS Files (*.cos)|*.cos|All Files (*.*)|*.*";
        form->SaveDialogStd.DefaultExt = "cos";
        dialogs.QueuePath("/tmp/Saved");
        OpenMenu(Find<QMenu>("File1"));
        Find<QAction>("SaveAs1")->trigger();
        QCOMPARE(form->FileName(), QString("/tmp/Saved.cos"));
        QCOMPARE(form->saves, 1);
        QCOMPARE(form->windowTitle(), QString("TestKind - Saved.cos"));
        QCOMPARE(Session().RecentFiles().Entry(0), std::string("/tmp/saved.cos"));
        QCOMPARE(dialogs.calls[0].filter, QString("COS Files (*.cos)|*.cos|All Files (*.*)|*.*"));
    }

    void saveAllWritesEverySavableDocument() {
        MakeMainWindow();
        TScriptedDialogService dialogs(Session());
        TTestForm* titled = AddForm(false, "/tmp/t.test");
        TTestForm* untitled = AddForm(false);
        TTestForm* viewer = AddForm(false, "/tmp/v.test");
        viewer->canSave = false;
        Find<QAction>("SaveAll1")->trigger();
        QCOMPARE(titled->saves, 1);
        QCOMPARE(untitled->saves, 0);
        QCOMPARE(viewer->saves, 0);
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(dialogs.calls[0].kind, TDialogCall::Save);
    }

    void closeAllWithACancel() {
        MakeMainWindow();
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
        QPointer<TTestForm> plain = AddForm(false, "/tmp/p.test");
        QPointer<TTestForm> keeps = AddForm(true, "/tmp/k.test");
        QPointer<TTestForm> permanent = AddForm();
        permanent->minimise = true;
        sink.QueueAnswer(TMessageAnswer::Cancel);
        Find<QAction>("CloseAll1")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(plain.isNull());
        QVERIFY(!keeps.isNull());
        QVERIFY(!permanent.isNull());
        QVERIFY(permanent->SubWindow()->isMinimized());
        QCOMPARE(sink.messages.size(), size_t(1));

        // Exit asks too; Cancel keeps the program running.
        sink.QueueAnswer(TMessageAnswer::Cancel);
        QSignalSpy closed(&Main(), &TOrvoMainForm::Closed);
        Find<QAction>("Exit1")->trigger();
        QVERIFY(Main().isVisible());
        QCOMPARE(closed.count(), 0);
        sink.QueueAnswer(TMessageAnswer::No);
        Find<QAction>("Exit1")->trigger();
        QCOMPARE(closed.count(), 1);
    }
};

ORVO_SHELL_WINDOW_TEST_MAIN(DocumentWindowsTest)

#include "DocumentWindowsTest.moc"
