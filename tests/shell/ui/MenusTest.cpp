// The main window's menus: the Game menu of the installed games, the File
// menu's recent files and enabling, New, Help, the fault of a child that is no
// document window, and the menus an active window merges in.
#include "shell/ui/HelpWindow.h"
#include "shell/ui/ShellWindowTest.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBrowser>

class MenusTest : public TShellWindowTest {
    Q_OBJECT

private slots:
    void gameMenuListsTheDetectedGamesWithTheirCheckMarks() {
        Shell().machine.Clear();
        ParseRegText("WINE REGISTRY Version 2\n"
                     "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n"
                     "[Software\\\\CyberLife Technology\\\\Creatures 2] 1\n"
                     "[Software\\\\Cyberlife Technology\\\\Creatures 3] 1\n",
                     "", Shell().machine);
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
        MakeMainWindow();
        QMenu* game = Find<QMenu>("Game1");
        QCOMPARE(Captions(game), QStringList({"Creatures 1", "Creatures 2", "Creatures 3"}));
        QVERIFY(sink.messages.empty());
        game->actions()[2]->trigger();
        const int creatures3Keywords = Session().SyntaxData().RecordCount();
        game->actions()[1]->trigger();
        QCOMPARE(Session().CommLink().GameName(), std::string("Creatures 2"));
        // Selecting a game reloads the keyword database from its folder.
        QVERIFY(Session().SyntaxData().RecordCount() > 0);
        QVERIFY(Session().SyntaxData().RecordCount() != creatures3Keywords);
        OpenMenu(game);
        QVERIFY(!game->actions()[0]->isChecked());
        QVERIFY(game->actions()[1]->isChecked());
        QVERIFY(!game->actions()[2]->isChecked());
    }

    void aStoredGameThatIsNotInstalledStaysSelectedUnchecked() {
        Session().CommLink().SetGameName("Creatures Village");
        MakeMainWindow();
        QMenu* game = Find<QMenu>("Game1");
        OpenMenu(game);
        QCOMPARE(Captions(game), QStringList({"Creatures 3"}));
        QVERIFY(!game->actions()[0]->isChecked());
        QCOMPARE(Session().CommLink().GameName(), std::string("Creatures Village"));
    }

    void noGamesGiveTheMessageAndADisabledNone() {
        Shell().machine.Clear();
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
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

    void menusAndShortcutsAsTabled() {
        MakeMainWindow();
        QCOMPARE(MenuBarCaptions(Main()),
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
        Session().CommLink().SetGameName("Creatures 3");
        OpenMenu(Find<QMenu>("Help1"));
        QCOMPARE(Find<QAction>("HelpOnGame1")->text(), QString("Help on Creatures 3..."));
        Session().CommLink().SetGameName("");
        OpenMenu(Find<QMenu>("Help1"));
        QCOMPARE(Find<QAction>("HelpOnGame1")->text(), QString("Help on ..."));

        TRecordingMessageSink& sink = Sink();

        sink.Clear();
        Find<QAction>("HelpOnGame1")->trigger();
        QCOMPARE(sink.messages.at(0).text,
                 std::string("Game-specific help is not implemented at this time."));
        QCOMPARE(sink.messages.at(0).icon, TMessageIcon::Error);
    }

    void fileMenuRecentFilesAndEnabling() {
        MakeMainWindow();
        for (const char* entry : {"/a/zero.cos", "", "", "/b/three.cos"})
            Session().RecentFiles().Append(entry);
        Session().RecentFiles().PadToCount();
        QMenu* recent = Find<QMenu>("RecentFiles1");
        QMenu* file = Find<QMenu>("File1");
        OpenMenu(file);
        QCOMPARE(Captions(recent), QStringList({"0 /a/zero.cos", "3 /b/three.cos"}));
        QCOMPARE(recent->actions()[0]->statusTip(), QString("/a/zero.cos"));
        QVERIFY(!Find<QAction>("Save1")->isEnabled());
        QVERIFY(Find<QAction>("Close1")->isEnabled());

        Session().RecentFiles() = TRecentFiles();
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

    // A recent file that is gone says so when chosen; silence read as a menu
    // that did not work. One that is there opens.
    void aRecentFileThatIsGoneSaysSo() {
        Kinds().RegisterEditor("Test Files", "test", "",
                               [this] { return new TTestForm(Session()); });
        MakeMainWindow();
        const std::string here = WriteFile(Dir(), "here.test");
        for (const std::string& entry : {Path("gone.test"), here})
            Session().RecentFiles().Append(LowerCasePath(entry));
        Session().RecentFiles().PadToCount();
        QMenu* recent = Find<QMenu>("RecentFiles1");
        OpenMenu(Find<QMenu>("File1"));
        recent->actions()[0]->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text, "Orvo cannot open " + LowerCasePath(Path("gone.test")) +
                                              ": there is no such file.");
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Warning);
        QVERIFY(Main().ChildForms().isEmpty());
        recent->actions()[1]->trigger();
        QCOMPARE(Main().ChildForms().size(), 1);
        QCOMPARE(Sink().messages.size(), size_t(1));
    }

    // A long path keeps its file's name in view: the menu item shortens the
    // middle of it, while choosing it still opens the whole path.
    void aLongRecentFileKeepsItsNameInView() {
        MakeMainWindow();
        std::string path = "/tmp";
        for (int i = 0; i < 40; ++i)
            path += "/folder" + std::to_string(i);
        path += "/gone.cos";
        Session().RecentFiles().Append(path);
        Session().RecentFiles().PadToCount();
        QMenu* recent = Find<QMenu>("RecentFiles1");
        OpenMenu(Find<QMenu>("File1"));
        const QString caption = recent->actions()[0]->text();
        QVERIFY2(caption.startsWith("0 /tmp/folder0/") && caption.endsWith("/gone.cos"),
                 qPrintable(caption));
        QVERIFY2(recent->fontMetrics().horizontalAdvance(caption) <= 600, qPrintable(caption));
        QCOMPARE(recent->actions()[0]->statusTip(), QString::fromStdString(path));
        recent->actions()[0]->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text, "Orvo cannot open " + path + ": there is no such file.");
    }

    // Ctrl+S saves the document in front however the File menu was left: a
    // File > Open with no document open, say, left Save disabled, and Ctrl+S
    // then did nothing in the script it opened, without a word.
    void saveFollowsTheWindowInFront() {
        MakeMainWindow();
        QMenu* file = Find<QMenu>("File1");
        QAction* save = Find<QAction>("Save1");
        OpenMenu(file);
        QVERIFY(!save->isEnabled());
        TTestForm* script = AddForm(true, "/tmp/s.test");
        QVERIFY(save->isEnabled() && Find<QAction>("SaveAs1")->isEnabled());
        QTest::keyClick(script, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(script->saves, 1);

        auto* viewer = new TTestForm(Session());
        viewer->canSave = false;
        Main().AddChildForm(viewer);
        QVERIFY(!save->isEnabled() && !Find<QAction>("SaveAs1")->isEnabled());
        Main().MdiArea()->setActiveSubWindow(script->SubWindow());
        QVERIFY(save->isEnabled());
        QTest::keyClick(script, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(script->saves, 2);
    }

    void newStartsAScriptUntilTheNewFileDialogExists() {
        Kinds().RegisterEditor("Agent Files", "cos", "Agent Editor",
                               [this] { return new TTestForm(Session(), "Script"); });
        MakeMainWindow();
        Find<QAction>("New1")->trigger();
        QCOMPARE(Main().ChildForms().size(), 1);
        QVERIFY(Main().ChildForms()[0]->FileName().isEmpty());
        OpenMenu(Find<QMenu>("Help1"));
        QVERIFY(!Find<QAction>("ShowWelcomeDialog1")->isEnabled());

        QDialog welcome;
        Main().SetWelcomeDialog(&welcome);
        OpenMenu(Find<QMenu>("Help1"));
        QVERIFY(Find<QAction>("ShowWelcomeDialog1")->isEnabled());
        Main().SetWelcomeDialog(nullptr);
    }

    void aChildThatIsNoDocumentWindowEndsTheProgram() {
        MakeMainWindow();
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
        Main().MdiArea()->addSubWindow(new QWidget)->show();
        Main().MdiArea()->setActiveSubWindow(Main().MdiArea()->subWindowList().last());
        QSignalSpy abandoned(&Main(), &TOrvoMainForm::Abandoned);
        OpenMenu(Find<QMenu>("File1"));
        QCOMPARE(abandoned.count(), 1);
        QCOMPARE(abandoned.at(0).at(0).toInt(), 1);
        QCOMPARE(sink.messages.size(), size_t(1));
        QCOMPARE(sink.messages[0].text,
                 std::string("E0011: Internal Error: MDI Child isn't TMDIChildForm descendant!"));
        QCOMPARE(sink.messages[0].icon, TMessageIcon::Error);
    }

    void activeWindowMenusMergeBetweenViewAndGame() {
        MakeMainWindow();
        TTestForm* withMenus = AddForm();
        auto* edit = new QMenu("&Edit", withMenus);
        auto* tools = new QMenu("&Tools", withMenus);
        withMenus->menus = {edit, tools};
        TTestForm* without = AddForm();
        QMdiArea* area = Main().MdiArea();
        area->setActiveSubWindow(withMenus->SubWindow());
        QCOMPARE(MenuBarCaptions(Main()),
                 QStringList({"&File", "&View", "&Edit", "&Tools", "&Game", "&Window", "&Help"}));
        area->setActiveSubWindow(without->SubWindow());
        QCOMPARE(MenuBarCaptions(Main()),
                 QStringList({"&File", "&View", "&Game", "&Window", "&Help"}));
        area->setActiveSubWindow(withMenus->SubWindow());
        withMenus->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(MenuBarCaptions(Main()),
                 QStringList({"&File", "&View", "&Game", "&Window", "&Help"}));
    }

    void helpTopicsShowsTheUserGuide() {
        MakeMainWindow();
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
        Find<QAction>("HelpTopics1")->trigger();
        QVERIFY(sink.messages.empty());
        auto* help = Main().findChild<THelpForm*>("HelpForm");
        QVERIFY(help && help->isVisible());
        QVERIFY(help->Browser()->toPlainText().contains("Orvo"));
        QVERIFY(help->Browser()->source().toLocalFile().endsWith("docs/index.html"));
    }
};

ORVO_SHELL_WINDOW_TEST_MAIN(MenusTest)

#include "MenusTest.moc"
