// Document windows: the Open filter of the registered kinds, opening by
// extension and by dropping files, and the save prompts and commands on
// closing, saving and exiting.
#include "aids/ui/unitCatalogueForm.h"
#include "base/AnsiText.h"
#include "editor/ui/unitAgentForm.h"
#include "shell/RecentFiles.h"
#include "shell/ui/ShellWindowTest.h"
#include "shell/ui/TextDocumentForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>

class DocumentWindowsTest : public TShellWindowTest {
    Q_OBJECT

    // Enter, move and drop at the middle of target, as a drag from another
    // program delivers them; whether the drop was taken.
    static bool Drop(QWidget* target, const QMimeData& data,
                     Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCoreApplication::sendPostedEvents();
        return drop.isAccepted();
    }

    static std::unique_ptr<QMimeData> Files(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }

    void MakeTextWindows() {
        MakeMainWindow();
        RegisterAgentEditor(Session());
        RegisterCatalogueEditor(Session());
    }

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
        QCOMPARE(dialogs.calls[0].fileName, QString());

        // Once titled, Save As starts from the document's own file, in its
        // folder, rather than wherever the last dialog was left; Cancel keeps
        // the document where it was.
        dialogs.QueuePath(QString());
        Find<QAction>("SaveAs1")->trigger();
        QCOMPARE(dialogs.calls.size(), 2);
        QCOMPARE(dialogs.calls[1].fileName, QString("/tmp/Saved.cos"));
        QCOMPARE(form->FileName(), QString("/tmp/Saved.cos"));
        QVERIFY(form->SaveDialogStd.FileName.isEmpty());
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

    // The Save dialog does not say which document it names, so each untitled
    // one is brought to the front for its dialog; the window in front before
    // comes back after.
    void saveAllShowsEachUntitledDocumentItAsksToName() {
        MakeMainWindow();
        TScriptedDialogService dialogs(Session());
        TTestForm* first = AddForm(true);
        TTestForm* second = AddForm(true);
        TTestForm* titled = AddForm(false, "/tmp/t.test");
        Find<QAction>("SaveAll1")->trigger();
        QCOMPARE(dialogs.CallsOf(TDialogCall::Save).size(), 2);
        QCOMPARE(first->activeWhenNamed, QList<bool>{true});
        QCOMPARE(second->activeWhenNamed, QList<bool>{true});
        QCOMPARE(Main().ActiveChildForm(), titled);
    }

    // "Do you want to save untitled?" does not say which untitled document
    // it means, so Close All and Exit bring each document with changes to
    // the front for its question: asked over another window, a No could
    // throw away the wrong one.
    void eachSaveQuestionOnClosingIsAskedOverItsDocument() {
        struct TWatchingSink : TMessageSink {
            TOrvoMainForm* main = nullptr;
            QList<TMDIChildForm*> inFront;
            TMessageAnswer Show(const std::string&, TMessageIcon, TMessageButtons) override {
                inFront << main->ActiveChildForm();
                return TMessageAnswer::Cancel;
            }
        } watching;
        MakeMainWindow();
        watching.main = &Main();
        Session().SetMessageSink(&watching);
        TTestForm* first = AddForm(true);
        TTestForm* second = AddForm(true);
        AddForm(false, "/tmp/t.test");
        Find<QAction>("CloseAll1")->trigger();
        QCOMPARE(watching.inFront, (QList<TMDIChildForm*>{first, second}));
        watching.inFront.clear();
        Find<QAction>("Exit1")->trigger();
        QCOMPARE(watching.inFront, QList<TMDIChildForm*>{first});
        Session().SetMessageSink(&Sink());
    }

    // When the desktop session ends, each document with changes is asked
    // about as on closing: Cancel keeps the session going, No lets it end.
    // The windows stay open either way; without leave to ask, nothing is
    // asked.
    void theSessionsEndAsksAboutChanges() {
        MakeMainWindow();
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
        QPointer<TTestForm> plain = AddForm(false, "/tmp/p.test");
        QPointer<TTestForm> changed = AddForm(true, "/tmp/k.test");
        sink.QueueAnswer(TMessageAnswer::Cancel);
        QVERIFY(!Main().SessionMayEnd(true));
        QCOMPARE(sink.messages.size(), size_t(1));
        sink.QueueAnswer(TMessageAnswer::No);
        QVERIFY(Main().SessionMayEnd(true));
        QCOMPARE(sink.messages.size(), size_t(2));
        QVERIFY(Main().SessionMayEnd(false));
        QCOMPARE(sink.messages.size(), size_t(2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!plain.isNull() && !changed.isNull());
        QCOMPARE(Main().ChildForms().size(), 2);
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

    // Onto a script, onto the empty area, onto a catalogue: each file opens
    // in its own window and goes to the recent files; the text it landed on
    // stays as it was, unmodified.
    void droppedFilesOpen_data() {
        QTest::addColumn<QString>("onto");
        QTest::newRow("a script") << "cos";
        QTest::newRow("the empty area") << "";
        QTest::newRow("a catalogue") << "catalogue";
    }
    void droppedFilesOpen() {
        QFETCH(QString, onto);
        const std::string script = Path("b.cos"), catalogue = Path("c.catalogue");
        WriteBytes(script, "inst\r\nendm\r\n");
        WriteBytes(catalogue, "TAG \"a\"\r\n\"x\"\r\n");
        MakeTextWindows();
        QWidget* target = Main().MdiArea()->viewport();
        QPlainTextEdit* memo = nullptr;
        if (!onto.isEmpty()) {
            const std::string under = Path("under." + onto.toStdString());
            WriteBytes(under, "* mine\r\n");
            auto* form = OpenDocument<TTextDocumentForm>(under, QSize(400, 300));
            QVERIFY(form);
            memo = &form->TextMemo();
            target = memo->viewport();
        }
        const int before = Main().ChildForms().size();

        QVERIFY(Drop(target, *Files({FromNativePath(script), FromNativePath(catalogue)})));
        if (memo) {
            QCOMPARE(memo->toPlainText(), QString("* mine"));
            auto* under = qobject_cast<TMDIChildForm*>(memo->parentWidget());
            QVERIFY(under && !under->Modified());
        }
        QStringList names;
        for (const TMDIChildForm* form : Main().ChildForms())
            names << form->FileName();
        QCOMPARE(names.size(), before + 2);
        QVERIFY(names.contains(FromNativePath(script)));
        QVERIFY(names.contains(FromNativePath(catalogue)));
        QCOMPARE(Session().RecentFiles().Entry(0), LowerCasePath(catalogue));
        QCOMPARE(Session().RecentFiles().Entry(1), LowerCasePath(script));
        QCOMPARE(Sink().messages.size(), size_t(0));
    }

    // Text dragged within a script, or from another program, is still
    // dropped into it; so is a link to a web page, which is no file.
    void droppedTextIsStillTyped() {
        MakeTextWindows();
        const std::string path = Path("a.cos");
        WriteBytes(path, "inst\r\n");
        auto* form = OpenDocument<TTextDocumentForm>(path, QSize(400, 300));
        QVERIFY(form);
        QPlainTextEdit& memo = form->TextMemo();
        memo.moveCursor(QTextCursor::End);
        QMimeData text;
        text.setText("endm");
        QVERIFY(Drop(memo.viewport(), text));
        QVERIFY(memo.toPlainText().contains("endm"));
        QMimeData web;
        web.setUrls({QUrl("https://example.org/x.cos")});
        QVERIFY(Drop(memo.viewport(), web));
        QVERIFY(memo.toPlainText().contains("example.org"));
        QCOMPARE(Main().ChildForms().size(), 1);
    }

    // Taken as a move, the drop would have the file manager delete the file.
    void aDragThatCanOnlyMoveTheFileIsRefused() {
        MakeTextWindows();
        const std::string path = Path("a.cos");
        WriteBytes(path, "inst\r\n");
        QVERIFY(
            !Drop(Main().MdiArea()->viewport(), *Files({FromNativePath(path)}), Qt::MoveAction));
        QVERIFY(Main().ChildForms().isEmpty());
    }
};

ORVO_SHELL_WINDOW_TEST_MAIN(DocumentWindowsTest)

#include "DocumentWindowsTest.moc"
