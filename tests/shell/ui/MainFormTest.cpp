// The main window, document windows and start-up, driven through their real
// widgets; message boxes and dialogs are answered through the services.
#include "app/OrvoStartup.h"
#include "base/ProgramFolder.h"
#include "caos/unitSyntaxInformation.h"
#include "platform/RegFile.h"
#include "platform/RegistryTree.h"
#include "shell/EditorOptions.h"
#include "shell/OrvoSettings.h"
#include "shell/OrvoShell.h"
#include "shell/ui/Application.h"
#include "shell/ui/DockPanel.h"

#include "shell/ui/DocumentKinds.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/MessageBoxSink.h"
#include "shell/ui/Unit1.h"
#include "shell/ui/unitChildForm.h"
#include "shell/ui/unitSplahScreen.h"
#include "support/RecordingMessageSink.h"
#include "support/TestPaths.h"
#include "support/ui/ScriptedDialogService.h"
#include <QDockWidget>
#include <QStyle>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>
#include <fstream>
#include <stdexcept>

namespace {

const char* const kKey = "Software\\Zizuzudi Zodu\\Orvo";
const char* const kUpgradeText =
    "You have upgraded your version of Orvo. New settings may not be setup correctly.";
const char* const kFirstRunText = "Welcome to Orvo! Orvo is currently set to Creatures 3 mode. "
                                  "You'll need to change this if you're using another game.";

// A document kind whose behaviour each test chooses.
class TTestForm : public TMDIChildForm {
public:
    explicit TTestForm(const QString& caption = "TestKind") : TMDIChildForm(caption) {}
    bool canSave = true;
    bool minimise = false;
    bool failOpen = false;
    bool failSave = false;
    int saves = 0;
    QList<QMenu*> menus;

    bool CanSave() const override { return canSave; }
    bool Open(const QString& path) override {
        TMDIChildForm::Open(path);
        if (failOpen)
            throw std::runtime_error("The file is damaged.");
        return true;
    }
    bool Save() override {
        if (failSave)
            throw std::runtime_error("The disk is full.");
        if (FileName().isEmpty())
            return SaveAs();
        ++saves;
        return true;
    }
    QList<QMenu*> MergedMenus() const override { return menus; }
    bool MinimiseOnClose() const override { return minimise; }
};

int CountText(const TRecordingMessageSink& sink, const std::string& text) {
    int count = 0;
    for (const TRecordedMessage& m : sink.messages)
        count += m.text == text;
    return count;
}

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    return captions;
}

QStringList MenuBarCaptions(QMainWindow& window) {
    QStringList captions;
    for (const QAction* action : window.menuBar()->actions())
        captions << action->text();
    return captions;
}

void OpenMenu(QMenu* menu) {
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->hide();
}

std::string WriteFile(const TTempDir& dir, const std::string& name) {
    std::ofstream(dir.File(name)) << "x";
    return dir.File(name);
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT

    TRegistryTree user_;
    TRegistryTree machine_;

    void ResetShell() {
        CommLink().SetGameName("");
        EditorOptions() = TEditorOptions();
        RecentFiles() = TRecentFiles();
        ShowWelcomeSetting() = true;
        user_.Clear();
        machine_.Clear();
        ParseRegText("WINE REGISTRY Version 2\n"
                     "[Software\\\\Cyberlife Technology\\\\Creatures 3] 1\n",
                     "", machine_);
        CreateDocumentKinds();
    }

    TOrvoMainForm* MainForm() { return TOrvoMainForm::Instance(); }

    template <class T> T* Find(const char* name) {
        T* found = MainForm()->findChild<T*>(name);
        if (!found)
            qFatal("no %s", name);
        return found;
    }

    TTestForm* AddForm(bool modified = false, const QString& file = QString()) {
        auto* form = new TTestForm;
        MainForm()->AddChildForm(form);
        if (file.isEmpty())
            form->New();
        else
            form->Open(file);
        form->SetModified(modified);
        return form;
    }

    std::unique_ptr<TOrvoMainForm> window_;

    void MakeMainWindow() {
        window_ = std::make_unique<TOrvoMainForm>();
        window_->resize(900, 600);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

private slots:
    void initTestCase() {
        SetUserRegistry(&user_);
        SetMachineRegistry(&machine_);
        SetProgramFolder(ORVO_TEST_BIN_DIR);
    }
    void init() { ResetShell(); }
    void cleanup() { window_.reset(); }

    void firstRunAppliesDefaultsAndWritesThemAtExit() {
        TRecordingMessageSink sink;
        TScriptedDialogService dialogs;
        TOrvoStartup startup;
        startup.Start({});
        QCOMPARE(CountText(sink, kFirstRunText), 1);
        QCOMPARE(sink.messages[0].icon, TMessageIcon::Information);
        QCOMPARE(CommLink().GameName(), std::string("Creatures 3"));
        QVERIFY(EditorOptions().ColorCode && EditorOptions().CAOSRefSync);
        QVERIFY(!EditorOptions().SyntaxCheck && !EditorOptions().AutoIndent);
        QCOMPARE(RecentFiles().Entries(), std::vector<std::string>(8));
        QVERIFY(startup.MainForm().isVisible());
        QVERIFY(startup.MainForm().isMaximized());
        QCOMPARE(startup.MainForm().windowTitle(), QString("Orvo"));
        QCOMPARE(startup.MainForm().StatusText(), QString("Welcome to Orvo!"));
        QVERIFY(!user_.KeyExists(kKey));

        startup.MainForm().close();
        startup.Finish();
        std::string game;
        int32_t flag = -1;
        QCOMPARE(user_.ReadString(kKey, "GameName", game), TRegRead::Ok);
        QCOMPARE(game, std::string("Creatures 3"));
        QCOMPARE(user_.ReadInteger(kKey, "ColorCode", flag), TRegRead::Ok);
        QCOMPARE(flag, 1);
        QCOMPARE(user_.ReadInteger(kKey, "AutoIndent", flag), TRegRead::Ok);
        QCOMPARE(flag, 0);
        QCOMPARE(user_.ReadString(kKey, "RecentFile8", game), TRegRead::Ok);
    }

    void olderSettingsWarnOnceAndTheNextStartIsClean() {
        ParseRegText("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zizuzudi Zodu\\Orvo]\n"
                     "\"GameName\"=\"Creatures 2\"\n\"ShowWelcome\"=dword:00000000\n"
                     "\"ColorCode\"=dword:00000000\n\"SyntaxCheck\"=dword:00000001\n"
                     "\"CAOSRefSync\"=dword:00000000\n",
                     "HKEY_CURRENT_USER", user_);
        TScriptedDialogService dialogs;
        {
            TRecordingMessageSink sink;
            TOrvoStartup startup;
            startup.Start({});
            QCOMPARE(CountText(sink, kUpgradeText), 1);
            QCOMPARE(CountText(sink, kFirstRunText), 0);
            QCOMPARE(CommLink().GameName(), std::string("Creatures 2"));
            QVERIFY(!ShowWelcomeSetting());
            QVERIFY(!EditorOptions().ColorCode && EditorOptions().SyntaxCheck);
            QVERIFY(!EditorOptions().CAOSRefSync && !EditorOptions().AutoIndent);
            QCOMPARE(RecentFiles().Entries(), std::vector<std::string>(8));
            startup.MainForm().close();
            startup.Finish();
        }
        RecentFiles() = TRecentFiles();
        TRecordingMessageSink sink;
        TOrvoStartup startup;
        startup.Start({});
        QCOMPARE(CountText(sink, kUpgradeText), 0);
        QCOMPARE(CommLink().GameName(), std::string("Creatures 2"));
    }

    void argumentsOpenInOrder() {
        TTempDir dir;
        user_.CreateKey(kKey);
        TRecordingMessageSink sink;
        TScriptedDialogService dialogs;
        TOrvoStartup startup;
        startup.registerKinds = [] {
            RegisterEditor("Test Files", "test", "Test", [] { return new TTestForm; });
        };
        startup.Start({WriteFile(dir, "a.test").c_str(), dir.File("missing.test").c_str(),
                       WriteFile(dir, "b.TXT").c_str(), WriteFile(dir, "c.test").c_str()});
        QCOMPARE(CountText(sink, "Orvo doesn't know how to open file txt! - this kind of file "
                                 "is unknown!"),
                 1);
        QList<TMDIChildForm*> forms;
        for (TMDIChildForm* form : startup.MainForm().ChildForms())
            if (dynamic_cast<TTestForm*>(form))
                forms.append(form);
        QCOMPARE(forms.size(), 2);
        QCOMPARE(forms[0]->windowTitle(), QString("TestKind - a.test"));
        QCOMPARE(forms[1]->windowTitle(), QString("TestKind - c.test"));
        QCOMPARE(RecentFiles().Entry(0), LowerCasePath(dir.File("c.test")));
        QCOMPARE(RecentFiles().Entry(1), LowerCasePath(dir.File("a.test")));
        QVERIFY(dialogs.calls.isEmpty());
    }

    void gameMenuListsTheDetectedGamesWithTheirCheckMarks() {
        machine_.Clear();
        ParseRegText("WINE REGISTRY Version 2\n"
                     "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n"
                     "[Software\\\\CyberLife Technology\\\\Creatures 2] 1\n"
                     "[Software\\\\Cyberlife Technology\\\\Creatures 3] 1\n",
                     "", machine_);
        TRecordingMessageSink sink;
        MakeMainWindow();
        QMenu* game = Find<QMenu>("Game1");
        QCOMPARE(Captions(game), QStringList({"Creatures 1", "Creatures 2", "Creatures 3"}));
        QVERIFY(sink.messages.empty());
        game->actions()[2]->trigger();
        const int creatures3Keywords = SyntaxData().RecordCount();
        game->actions()[1]->trigger();
        QCOMPARE(CommLink().GameName(), std::string("Creatures 2"));
        // Selecting a game reloads the keyword database from its folder.
        QVERIFY(SyntaxData().RecordCount() > 0);
        QVERIFY(SyntaxData().RecordCount() != creatures3Keywords);
        OpenMenu(game);
        QVERIFY(!game->actions()[0]->isChecked());
        QVERIFY(game->actions()[1]->isChecked());
        QVERIFY(!game->actions()[2]->isChecked());
    }

    void aStoredGameThatIsNotInstalledStaysSelectedUnchecked() {
        CommLink().SetGameName("Creatures Village");
        MakeMainWindow();
        QMenu* game = Find<QMenu>("Game1");
        OpenMenu(game);
        QCOMPARE(Captions(game), QStringList({"Creatures 3"}));
        QVERIFY(!game->actions()[0]->isChecked());
        QCOMPARE(CommLink().GameName(), std::string("Creatures Village"));
    }

    void noGamesGiveTheMessageAndADisabledNone() {
        machine_.Clear();
        TRecordingMessageSink sink;
        MakeMainWindow();
        QCOMPARE(sink.messages.size(), size_t(1));
        QCOMPARE(sink.messages[0].text,
                 std::string("You don't have any Creatures games installed (or else they're not "
                             "installed correctly) - while you can use Orvo without any "
                             "Creatures games installed, it isn't much use ;)"));
        QCOMPARE(sink.messages[0].icon, TMessageIcon::Information);
        QMenu* game = Find<QMenu>("Game1");
        QCOMPARE(Captions(game), QStringList({"None"}));
        QVERIFY(!game->actions()[0]->isEnabled());
    }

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
            RegisterEditor(kind[0], kind[1], kind[2], [] { return new TTestForm; });
        const QString expected =
            "Agent Files (*.cos)|*.cos|Background Files (*.blk)|*.blk|Metaroom Files "
            "(*.mdf)|*.mdf|Catalogue Files (*.catalogue)|*.catalogue|COB Files (*.cob)|*.cob|"
            "PRAY Blueprint Files (*.blueprint)|*.blueprint|PRAY Creature Files "
            "(*.creature)|*.creature|PRAY Family Files (*.family)|*.family|PRAY Agent(s) Files "
            "(*.agents)|*.agents|PRAY Agent Files (*.agent)|*.agent|All Files (*.*)|*.*";
        QCOMPARE(DocumentKinds()->OpenFilterText(), expected);

        MakeMainWindow();
        TScriptedDialogService dialogs;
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
        QVERIFY(MainForm()->ChildForms().isEmpty()); // cancelled
    }

    void openFileByExtensionCases() {
        TTempDir dir;
        RegisterEditor("COB Files", "cob", "COB Editor", [] { return new TTestForm("Cob"); });
        RegisterEditor("Broken Files", "bad", "", [] {
            auto* form = new TTestForm;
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
            TRecordingMessageSink sink;
            RecentFiles() = TRecentFiles();
            for (QMdiSubWindow* w : MainForm()->MdiArea()->subWindowList())
                delete w;
            const std::string path = c.create ? WriteFile(dir, c.name) : dir.File(c.name);
            OpenFileByExtension(QString::fromStdString(path));
            QCOMPARE(sink.messages.size(), size_t(c.message ? 1 : 0));
            if (c.message)
                QCOMPARE(sink.messages[0].text, std::string(c.message));
            QCOMPARE(MainForm()->ChildForms().size(), c.windows);
            const bool opened = c.windows == 1 && !c.message;
            QCOMPARE(RecentFiles().Entry(0), opened ? LowerCasePath(path) : std::string());
        }
        // The window of the file that failed to load is gone with its frame.
        QVERIFY(MainForm()->MdiArea()->subWindowList().isEmpty());

        // The same file twice: two windows, one recent entry; a lower-cased
        // recent entry still finds its file.
        const QString pack = QString::fromStdString(dir.File("Pack.COB"));
        OpenFileByExtension(pack);
        OpenFileByExtension(pack.toLower());
        QCOMPARE(MainForm()->ChildForms().size(), 2);
        QCOMPARE(MainForm()->ChildForms()[1]->windowTitle(), QString("Cob - Pack.COB"));
        QCOMPARE(RecentFiles().Entry(0), LowerCasePath(pack.toStdString()));
        QCOMPARE(RecentFiles().Entry(1), std::string());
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
            TRecordingMessageSink sink;
            TScriptedDialogService dialogs;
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
        TRecordingMessageSink sink;
        QPointer<TTestForm> failing = AddForm(true, "/tmp/f.test");
        failing->failSave = true;
        TTestForm* other = AddForm(false, "/tmp/o.test");
        Find<QAction>("SaveAll1")->trigger();
        QCOMPARE(other->saves, 1);
        QCOMPARE(sink.messages.at(0).text, std::string("The disk is full."));

        sink.QueueAnswer(TMessageAnswer::Yes);
        QSignalSpy closed(MainForm(), &TOrvoMainForm::Closed);
        Find<QAction>("Exit1")->trigger();
        QCOMPARE(closed.count(), 0);
        QVERIFY(MainForm()->isVisible());
        QVERIFY(!failing.isNull() && failing->Modified());
        QCOMPARE(sink.messages.back().text, std::string("The disk is full."));
        QCOMPARE(sink.messages.back().icon, TMessageIcon::Error);
        failing->SetModified(false);
    }

    void saveAsShowsTheNewNameAndRecordsThePath() {
        MakeMainWindow();
        TScriptedDialogService dialogs;
        TTestForm* form = AddForm(true);
        form->SaveDialogStd.Filter = "COS Files (*.cos)|*.cos|All Files (*.*)|*.*";
        form->SaveDialogStd.DefaultExt = "cos";
        dialogs.QueuePath("/tmp/Saved");
        OpenMenu(Find<QMenu>("File1"));
        Find<QAction>("SaveAs1")->trigger();
        QCOMPARE(form->FileName(), QString("/tmp/Saved.cos"));
        QCOMPARE(form->saves, 1);
        QCOMPARE(form->windowTitle(), QString("TestKind - Saved.cos"));
        QCOMPARE(RecentFiles().Entry(0), std::string("/tmp/saved.cos"));
        QCOMPARE(dialogs.calls[0].filter, QString("COS Files (*.cos)|*.cos|All Files (*.*)|*.*"));
    }

    void saveAllWritesEverySavableDocument() {
        MakeMainWindow();
        TScriptedDialogService dialogs;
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
        TRecordingMessageSink sink;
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
        QSignalSpy closed(MainForm(), &TOrvoMainForm::Closed);
        Find<QAction>("Exit1")->trigger();
        QVERIFY(MainForm()->isVisible());
        QCOMPARE(closed.count(), 0);
        sink.QueueAnswer(TMessageAnswer::No);
        Find<QAction>("Exit1")->trigger();
        QCOMPARE(closed.count(), 1);
    }

    QWidget* ToolWindow(const char* name) {
        auto* tool = new QWidget;
        tool->setObjectName(name);
        tool->setWindowTitle(name);
        MainForm()->AddToolWindow(tool);
        return tool;
    }

    void setDockPanelVisibleSizes() {
        MakeMainWindow();
        TOrvoMainForm* main = MainForm();
        TDockPanel* left = main->PanelDockLeft();
        TDockPanel* top = main->PanelDockTop();
        QCOMPARE(left->Extent(), 0);
        QCOMPARE(top->Extent(), 0);
        // the panels' splitters are the window's dock separators
        QCOMPARE(main->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main),
                 3);

        QWidget* tool = ToolWindow("Tool");
        QVERIFY(DockOf(tool)->isFloating());
        QCOMPARE(left->Extent(), 0);
        main->DockWindow(left, tool);
        QTRY_COMPARE(left->Extent(), main->width() / 3);
        main->SetDockPanelVisible(left, false);
        QTRY_COMPARE(left->Extent(), 0);
        QVERIFY(!tool->isVisible());
        QVERIFY(main->DockPanelOf(tool) == left); // still docked, the panel collapsed
        main->SetDockPanelVisible(left, true, tool);
        QTRY_COMPARE(left->Extent(), main->width() / 3);
        QVERIFY(tool->isVisible());

        QWidget* above = ToolWindow("Above");
        main->DockWindow(top, above);
        QTRY_COMPARE(top->Extent(), (main->height() - main->menuBar()->height()) / 3);

        QWidget* other = ToolWindow("Other");
        main->DockWindow(left, other);
        main->SetDockPanelVisible(left, false);
        QCOMPARE(left->VisibleDockedCount(), 2); // two docked windows still show
        QVERIFY(left->Extent() > 0);
        main->UndockWindow(other);
        QTRY_COMPARE(left->Extent(), main->width() / 3);
        main->UndockWindow(tool);
        QTRY_COMPARE(left->Extent(), 0);
        QVERIFY(tool->isVisible()); // floating again
        for (QWidget* window : {tool, above, other})
            delete DockOf(window);
    }

    void caosReferenceReopensItsCollapsedPanel() {
        MakeMainWindow();
        TOrvoMainForm* main = MainForm();
        auto* reference = new QWidget;
        QDockWidget* dock = main->SetCAOSReferenceWindow(reference);
        main->DockWindow(main->PanelDockLeft(), reference);
        dock->close();
        main->SetDockPanelVisible(main->PanelDockLeft(), false);
        QTRY_COMPARE(main->PanelDockLeft()->Extent(), 0);
        QMenu* view = Find<QMenu>("View1");
        OpenMenu(view);
        QVERIFY(!Find<QAction>("CAOSReference1")->isChecked());
        Find<QAction>("CAOSReference1")->trigger();
        QTRY_COMPARE(main->PanelDockLeft()->Extent(), main->width() / 3);
        QVERIFY(reference->isVisible());
        OpenMenu(view);
        QVERIFY(Find<QAction>("CAOSReference1")->isChecked());
        // chosen again it closes the window, and the panel collapses
        Find<QAction>("CAOSReference1")->trigger();
        QVERIFY(!reference->isVisible());
        QTRY_COMPARE(main->PanelDockLeft()->Extent(), 0);
        delete dock;
    }

    void fileMenuRecentFilesAndEnabling() {
        MakeMainWindow();
        for (const char* entry : {"/a/zero.cos", "", "", "/b/three.cos"})
            RecentFiles().Append(entry);
        RecentFiles().PadToCount();
        QMenu* recent = Find<QMenu>("RecentFiles1");
        QMenu* file = Find<QMenu>("File1");
        OpenMenu(file);
        QCOMPARE(Captions(recent), QStringList({"0 /a/zero.cos", "3 /b/three.cos"}));
        QCOMPARE(recent->actions()[0]->statusTip(), QString("/a/zero.cos"));
        QVERIFY(!Find<QAction>("Save1")->isEnabled());
        QVERIFY(Find<QAction>("Close1")->isEnabled());

        RecentFiles() = TRecentFiles();
        TTestForm* form = AddForm();
        OpenMenu(file);
        QCOMPARE(Captions(recent), QStringList({"None"}));
        QVERIFY(!recent->actions()[0]->isEnabled());
        QVERIFY(Find<QAction>("Save1")->isEnabled());
        QVERIFY(Find<QAction>("SaveAs1")->isEnabled());
        QVERIFY(!Find<QAction>("Print1")->isEnabled());
        form->canSave = false;
        QVERIFY(Find<QAction>("Save1")->isEnabled()); // until the menu opens again
        OpenMenu(file);
        QVERIFY(!Find<QAction>("Save1")->isEnabled());
        QVERIFY(!Find<QAction>("SaveAs1")->isEnabled());
    }

    void newStartsAScriptUntilTheNewFileDialogExists() {
        RegisterEditor("Agent Files", "cos", "Agent Editor",
                       [] { return new TTestForm("Script"); });
        MakeMainWindow();
        Find<QAction>("New1")->trigger();
        QCOMPARE(MainForm()->ChildForms().size(), 1);
        QVERIFY(MainForm()->ChildForms()[0]->FileName().isEmpty());
        OpenMenu(Find<QMenu>("Help1"));
        QVERIFY(!Find<QAction>("ShowWelcomeDialog1")->isEnabled());

        QDialog welcome;
        MainForm()->SetWelcomeDialog(&welcome);
        OpenMenu(Find<QMenu>("Help1"));
        QVERIFY(Find<QAction>("ShowWelcomeDialog1")->isEnabled());
        MainForm()->SetWelcomeDialog(nullptr);
    }

    void aChildThatIsNoDocumentWindowEndsTheProgram() {
        MakeMainWindow();
        TRecordingMessageSink sink;
        MainForm()->MdiArea()->addSubWindow(new QWidget)->show();
        MainForm()->MdiArea()->setActiveSubWindow(MainForm()->MdiArea()->subWindowList().last());
        QSignalSpy abandoned(MainForm(), &TOrvoMainForm::Abandoned);
        OpenMenu(Find<QMenu>("File1"));
        QCOMPARE(abandoned.count(), 1);
        QCOMPARE(abandoned.at(0).at(0).toInt(), 1);
        QCOMPARE(sink.messages.size(), size_t(1));
        QCOMPARE(sink.messages[0].text,
                 std::string("E0011: Internal Error: MDI Child isn't TMDIChildForm descendant!"));
        QCOMPARE(sink.messages[0].icon, TMessageIcon::Error);
    }

    void menusAndShortcutsAsTabled() {
        MakeMainWindow();
        QCOMPARE(MenuBarCaptions(*MainForm()),
                 QStringList({"&File", "&View", "&Game", "&Window", "&Help"}));
        QCOMPARE(Captions(Find<QMenu>("File1")),
                 QStringList({"&New...", "&Open...", "&Save", "Save &As...", "Sa&ve All", "&Close",
                              "C&lose All", "&Print...", "Pr&inter Setup...", "&Recent Files",
                              "&Exit"}));
        QCOMPARE(Find<QAction>("New1")->shortcut(), QKeySequence("Ctrl+N"));
        QCOMPARE(Find<QAction>("Open1")->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(Find<QAction>("Save1")->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(
            Captions(Find<QMenu>("Window1")),
            QStringList({"&Cascade", "&Tile Horizontally", "&Tile Vertically", "&Arrange Icons"}));
        QCOMPARE(Captions(Find<QMenu>("Help1")),
                 QStringList({"&Help Topics", "&Help on $GAME$...", "&About Orvo...",
                              "Show &Welcome Dialog"}));
        CommLink().SetGameName("Creatures 3");
        OpenMenu(Find<QMenu>("Help1"));
        QCOMPARE(Find<QAction>("HelpOnGame1")->text(), QString("Help on Creatures 3..."));
        CommLink().SetGameName("");
        OpenMenu(Find<QMenu>("Help1"));
        QCOMPARE(Find<QAction>("HelpOnGame1")->text(), QString("Help on ..."));

        TRecordingMessageSink sink;
        Find<QAction>("HelpOnGame1")->trigger();
        QCOMPARE(sink.messages.at(0).text,
                 std::string("Game-specific help is not implemented at this time."));
        QCOMPARE(sink.messages.at(0).icon, TMessageIcon::Error);
    }

    void tilingAndTheWindowList() {
        MakeMainWindow();
        TTestForm* one = AddForm(false, "/tmp/one.test");
        auto* sized = new TTestForm;
        sized->resize(300, 200);
        MainForm()->AddChildForm(sized);
        sized->Open("/tmp/two.test");
        const QList<QMdiSubWindow*> frames = MainForm()->MdiArea()->subWindowList();
        const QRect client = MainForm()->MdiArea()->viewport()->rect();
        QCOMPARE(one->size(), client.size() * 3 / 4);
        QCOMPARE(sized->size(), QSize(300, 200));
        Find<QAction>("TileHorizontally1")->trigger();
        QCOMPARE(frames[0]->geometry(), QRect(0, 0, client.width(), client.height() / 2));
        Find<QAction>("TileVertically1")->trigger();
        QCOMPARE(frames[1]->geometry().left(), client.width() / 2);
        QCOMPARE(frames[1]->geometry().height(), client.height());
        QMenu* window = Find<QMenu>("Window1");
        OpenMenu(window);
        QCOMPARE(Captions(window).mid(4),
                 QStringList({"&1 TestKind - one.test", "&2 TestKind - two.test"}));
        window->actions().last()->trigger();
        QCOMPARE(MainForm()->MdiArea()->activeSubWindow(), frames[1]);

        for (QMdiSubWindow* frame : frames)
            frame->showMinimized();
        frames[0]->move(100, 50);
        Find<QAction>("ArrangeIcons1")->trigger();
        QCOMPARE(frames[0]->geometry().bottom(), client.bottom());
        QCOMPARE(frames[0]->x(), 0);
        QCOMPARE(frames[1]->x(), frames[0]->width());
    }

    void activeWindowMenusMergeBetweenViewAndGame() {
        MakeMainWindow();
        TTestForm* withMenus = AddForm();
        auto* edit = new QMenu("&Edit", withMenus);
        auto* tools = new QMenu("&Tools", withMenus);
        withMenus->menus = {edit, tools};
        TTestForm* without = AddForm();
        QMdiArea* area = MainForm()->MdiArea();
        area->setActiveSubWindow(withMenus->SubWindow());
        QCOMPARE(MenuBarCaptions(*MainForm()),
                 QStringList({"&File", "&View", "&Edit", "&Tools", "&Game", "&Window", "&Help"}));
        area->setActiveSubWindow(without->SubWindow());
        QCOMPARE(MenuBarCaptions(*MainForm()),
                 QStringList({"&File", "&View", "&Game", "&Window", "&Help"}));
        area->setActiveSubWindow(withMenus->SubWindow());
        withMenus->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(MenuBarCaptions(*MainForm()),
                 QStringList({"&File", "&View", "&Game", "&Window", "&Help"}));
    }

    void modalDialogsGoThroughTheService() {
        TScriptedDialogService dialogs;
        TOrvoStartup startup;
        TRecordingMessageSink sink;
        ShowWelcomeSetting() = false;
        user_.CreateKey(kKey);
        startup.Start({});
        QSize aboutSize;
        bool okCloses = false;
        dialogs.onModal = [&](QDialog& dialog) {
            aboutSize = dialog.size();
            dialog.show();
            auto* ok = dialog.findChild<QPushButton*>("OKButton");
            QTest::keyClick(&dialog, Qt::Key_Return); // OK is the default button
            okCloses = ok && ok->isDefault() && dialog.result() == QDialog::Accepted &&
                       !dialog.isVisible();
            return dialog.result();
        };
        startup.MainForm().findChild<QAction*>("AboutOrvo1")->trigger();
        QCOMPARE(aboutSize, QSize(249, 163));
        QVERIFY(okCloses);
        startup.MainForm().findChild<QAction*>("Print1")->trigger();
        startup.MainForm().findChild<QAction*>("PrinterSetup1")->trigger();
        QCOMPARE(dialogs.calls.size(), 3);
        QCOMPARE(dialogs.calls[0].title, QString("About Orvo..."));
        QCOMPARE(dialogs.calls[1].kind, TDialogCall::Print);
        QCOMPARE(dialogs.calls[2].kind, TDialogCall::PrinterSetup);
    }

    void splashReportsEachStageOnNavy() {
        TSplashForm splash;
        splash.show();
        splash.SetStatus("Loading Settings...");
        QCOMPARE(splash.size(), QSize(400, 134));
        QCOMPARE(splash.Status(), QString("Loading Settings..."));
        const QImage shot = splash.grab().toImage();
        QCOMPARE(shot.pixelColor(2, 2), QColor(0, 0, 128));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    }

    void helpTopicsShowsTheUserGuide() {
        MakeMainWindow();
        TRecordingMessageSink sink;
        Find<QAction>("HelpTopics1")->trigger();
        QVERIFY(sink.messages.empty());
        auto* help = MainForm()->findChild<THelpForm*>("HelpForm");
        QVERIFY(help && help->isVisible());
        QVERIFY(help->Browser()->toPlainText().contains("Orvo"));
        QVERIFY(help->Browser()->source().toLocalFile().endsWith("docs/index.html"));
    }

    void messagesAppearInRealMessageBoxes() {
        TQtMessageSink boxes;
        SetMessageSink(&boxes);
        struct TCase {
            std::function<TMessageAnswer()> show;
            QString text;
            QMessageBox::Icon icon;
            QMessageBox::StandardButton press;
            TMessageAnswer answer;
            QString title = "Orvo";
        };
        const TCase cases[] = {
            {[] {
                 ShowNumberedMessage(9, true);
                 return TMessageAnswer::Ok;
             },
             "E0009: Cannot open a connection to a running copy of Creatures. Please make sure a "
             "copy of Creatures is running and that the right game is selected.",
             QMessageBox::Critical, QMessageBox::Ok, TMessageAnswer::Ok},
            {[] {
                 ShowNumberedMessage(1, false);
                 return TMessageAnswer::Ok;
             },
             "E0001: There is more than one import in this Creatures 1 COB file. Only one import "
             "will be loaded.",
             QMessageBox::Warning, QMessageBox::Ok, TMessageAnswer::Ok},
            {[] {
                 return AskMessage("Do you want to save untitled?", TMessageIcon::None,
                                   TMessageButtons::YesNoCancel);
             },
             "Do you want to save untitled?", QMessageBox::NoIcon, QMessageBox::No,
             TMessageAnswer::No},
            {[] {
                 return AskMessage("Caf\xE9?", TMessageIcon::Information,
                                   TMessageButtons::YesNoCancel);
             },
             QString::fromUtf8("Caf\u00e9?"), QMessageBox::Information, QMessageBox::Cancel,
             TMessageAnswer::Cancel},
            {[] {
                 return AskCaptionedMessage("Room Maker", "Keep it?", TMessageIcon::Question,
                                            TMessageButtons::YesNo);
             },
             "Keep it?", QMessageBox::Question, QMessageBox::Yes, TMessageAnswer::Yes,
             "Room Maker"},
        };
        for (const TCase& c : cases) {
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                box->button(c.press)->click();
            });
            QCOMPARE(c.show(), c.answer);
            QCOMPARE(title, c.title);
            QCOMPARE(text, c.text);
            QCOMPARE(icon, c.icon);
        }
        SetMessageSink(nullptr);
    }

    void anErrorEscapingAnEventHandlerIsShownAndTheProgramGoesOn() {
        TRecordingMessageSink sink;
        QPushButton button("Fail");
        QObject::connect(&button, &QPushButton::clicked,
                         [] { throw std::runtime_error("Something went wrong."); });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(sink.messages.size(), size_t(1));
        QCOMPARE(sink.messages[0].text, std::string("Something went wrong."));
        QCOMPARE(sink.messages[0].icon, TMessageIcon::Error);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(sink.messages.size(), size_t(2));
    }
};

int main(int argc, char** argv) {
    TOrvoApplication app(argc, argv);
    MainFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormTest.moc"
