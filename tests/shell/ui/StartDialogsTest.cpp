// The Welcome and New File dialogs, alone and as start-up creates them:
// every starting point, the game choice, the ShowWelcome check box, the five
// new-file entries.
#include "aids/ui/unitCatalogueForm.h"
#include "app/OrvoStartup.h"
#include "editor/ui/unitAgentForm.h"
#include "platform/RegFile.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/Unit1.h"
#include "shell/ui/unitNewFileForm.h"
#include "shell/ui/unitWelcome.h"
#include "support/TestPaths.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <fstream>

namespace {

QStringList Checked(const TWelcomeForm& welcome) {
    QStringList checked;
    for (const QRadioButton* radio : welcome.gameButtons)
        if (radio->isChecked())
            checked << radio->text();
    return checked;
}

QStringList Captions(const TWelcomeForm& welcome) {
    QStringList captions;
    for (const QRadioButton* radio : welcome.gameButtons)
        captions << radio->text();
    return captions;
}

} // namespace

class StartDialogsTest : public TWindowTest {
    Q_OBJECT

    TWelcomeForm* welcome_ = nullptr;
    int wizardRuns_ = 0;
    bool welcomeVisibleDuringWizard_ = true;

    // A shown main window over the installed games of machineReg.
    void MakeMain(const char* machineReg) {
        Shell().main.reset();
        Shell().machine.Clear();
        ParseRegText(machineReg, "", Shell().machine);
        QVERIFY(OpenMainWindow());
    }

    std::unique_ptr<TWelcomeForm> MakeWelcome() {
        auto welcome = std::make_unique<TWelcomeForm>(Main(), [this] {
            ++wizardRuns_;
            welcomeVisibleDuringWizard_ = welcome_->isVisible();
        });
        welcome_ = welcome.get();
        return welcome;
    }

private slots:
    void init() {
        StartSession();
        Session().CommLink().SetGameName("Creatures 2");
        Session().RecentFiles() = TRecentFiles();
        Session().RecentFiles().PadToCount();
        Session().ShowWelcomeSetting() = true;
        wizardRuns_ = 0;
        welcomeVisibleDuringWizard_ = true;
        MakeMain("WINE REGISTRY Version 2\n");
        Sink().messages.clear(); // the message for a machine without games
    }
    void cleanup() { EndSession(); }

    void welcomeShowsItsTextsAndTheSelectedGame() {
        std::unique_ptr<TWelcomeForm> welcome = MakeWelcome();
        welcome->show();
        QCOMPARE(welcome->size(), QSize(457, 331));
        // Everything fits: nothing is squeezed below its smallest size.
        QVERIFY(welcome->layout()->minimumSize().width() <= 457);
        QVERIFY(welcome->layout()->minimumSize().height() <= 331);
        QVERIFY(welcome->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(welcome->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(welcome->palette().color(QPalette::Window), QColor(0, 0, 128));
        QCOMPARE(welcome->Label1->text(), QString("Welcome to"));
        QCOMPARE(welcome->Label2->text(), QString("Orvo"));
        QCOMPARE(welcome->Label2->toolTip(), QString("... by Quillo! :)"));
        QCOMPARE(welcome->Label3->text(), QString("Choose an option to start working!"));
        QCOMPARE(welcome->ToolbarButton971->text(), QString("Make a new Agent..."));
        QCOMPARE(welcome->ToolbarButton971->toolTip(),
                 QString("Create a new agent (COS file) using the New Agent Wizard"));
        QCOMPARE(welcome->ToolbarButton973->toolTip(),
                 QString("Open the file you were working on the last time you used Orvo."));
        QCOMPARE(welcome->SpeedButton2->toolTip(), QString("Open an existing file..."));
        QCOMPARE(welcome->ToolbarButton971->size(), QSize(300, 64));
        QCOMPARE(welcome->Button1->text(), QString("&Close"));
        QCOMPARE(welcome->Button2->text(), QString("&Exit Orvo"));
        QCOMPARE(welcome->CheckBox1->text(), QString("Show this welcome"));
        QVERIFY(welcome->Memo1->isReadOnly());
        QCOMPARE(welcome->Memo1->toPlainText().section('\n', 0, 0),
                 QString("Orvo - public beta 14"));
        QCOMPARE(Captions(*welcome),
                 QStringList({"Creatures 1", "Creatures 2", "Creatures 3", "Creatures Village"}));
        QCOMPARE(Checked(*welcome), QStringList{"Creatures 2"});
        Session().SyntaxData().Clear();
        QCOMPARE(Session().SyntaxData().RecordCount(), 0);
        QTest::mouseClick(welcome->gameButtons[2], Qt::LeftButton);
        QCOMPARE(Session().CommLink().GameName(), std::string("Creatures 3"));
        QVERIFY(Session().SyntaxData().RecordCount() > 100); // its keywords, loaded
        QCOMPARE(Checked(*welcome), QStringList{"Creatures 3"});
        welcome->hide();
        Session().CommLink().SetGameName("Albian Years");
        welcome->show();
        QCOMPARE(Checked(*welcome), QStringList());
    }

    void otherInstalledGamesFollowTheFourButtons() {
        MakeMain("WINE REGISTRY Version 2\n"
                 "[Software\\\\Cyberlife Technology\\\\Creatures 3] 1\n"
                 "[Software\\\\Cyberlife Technology\\\\Docking Station] 1\n"
                 "[Software\\\\Cyberlife Technology\\\\Sea & Sky] 1\n");
        Sink().messages.clear();
        std::unique_ptr<TWelcomeForm> welcome = MakeWelcome();
        Session().CommLink().SetGameName("Docking Station");
        welcome->show();
        QCOMPARE(Captions(*welcome),
                 QStringList({"Creatures 1", "Creatures 2", "Creatures 3", "Creatures Village",
                              "Docking Station", "Sea && Sky"}));
        QCOMPARE(Checked(*welcome), QStringList{"Docking Station"});
        QTest::mouseClick(welcome->gameButtons[5], Qt::LeftButton);
        QCOMPARE(Session().CommLink().GameName(), std::string("Sea & Sky"));
    }

    // The installed games come from the Wine prefix's registry, which may
    // list any number: the dialog keeps its size and its starting points,
    // check box and buttons in view, and the games scroll where they lie.
    void manyInstalledGamesLeaveTheRestOfTheDialogInView() {
        std::string machine = "WINE REGISTRY Version 2\n";
        for (int i = 0; i < 60; ++i)
            machine += "[Software\\\\Cyberlife Technology\\\\Game " + std::to_string(i) + "] 1\n";
        MakeMain(machine.c_str());
        Sink().messages.clear();
        std::unique_ptr<TWelcomeForm> welcome = MakeWelcome();
        Session().CommLink().SetGameName("Game 59");
        welcome->show();
        QCOMPARE(welcome->size(), QSize(457, 331));
        QVERIFY(welcome->layout()->minimumSize().height() <= 331);
        QCOMPARE(welcome->gameButtons.size(), size_t(64));
        const QRect inside = welcome->rect();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 welcome->ToolbarButton971, welcome->ToolbarButton973, welcome->SpeedButton2,
                 welcome->CheckBox1, welcome->Button1, welcome->Button2, welcome->gameButtons[0]}) {
            const QRect place(w->mapTo(welcome.get(), QPoint(0, 0)), w->size());
            QVERIFY2(w->isVisible() && inside.contains(place), qPrintable(w->objectName()));
            QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(w->objectName()));
        }
        QCOMPARE(Checked(*welcome), QStringList{"Game 59"});
        QTest::mouseClick(welcome->Button1, Qt::LeftButton);
        QVERIFY(!welcome->isVisible());
    }

    void checkBoxIsTheShowWelcomeSetting() {
        std::unique_ptr<TWelcomeForm> welcome = MakeWelcome();
        Session().ShowWelcomeSetting() = false;
        welcome->show();
        QVERIFY(!welcome->CheckBox1->isChecked());
        QTest::mouseClick(welcome->CheckBox1, Qt::LeftButton);
        QVERIFY(Session().ShowWelcomeSetting());
        QTest::mouseClick(welcome->CheckBox1, Qt::LeftButton);
        QVERIFY(!Session().ShowWelcomeSetting());
    }

    void lastFileNeedsOneAndMayBeGone() {
        std::unique_ptr<TWelcomeForm> welcome = MakeWelcome();
        welcome->show();
        QTest::mouseClick(welcome->ToolbarButton973, Qt::LeftButton);
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text,
                 std::string("You need to have a previous file set in order to open it!"));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Warning);
        QVERIFY(welcome->isVisible());

        Session().AddRecentFile(Path("gone.cos"));
        QTest::mouseClick(welcome->ToolbarButton973, Qt::LeftButton);
        QCOMPARE(Sink().messages.size(), size_t(2));
        QVERIFY2(Sink().messages[1].text.find("gone.cos: there is no such file.") !=
                     std::string::npos,
                 Sink().messages[1].text.c_str());
        QCOMPARE(Sink().messages[1].icon, TMessageIcon::Warning);
        QVERIFY(!Main().ActiveChildForm());
        QVERIFY(!welcome->isVisible());
        QCOMPARE(welcome->result(), int(QDialog::Accepted));

        RegisterAgentEditor(Session());
        const std::string path = Path("last.cos");
        std::ofstream(path) << "inst\r\n";
        Session().AddRecentFile(path);
        welcome->show();
        QTest::mouseClick(welcome->ToolbarButton973, Qt::LeftButton);
        QVERIFY(!welcome->isVisible());
        auto* agent = qobject_cast<TAgentForm*>(Main().ActiveChildForm());
        QVERIFY(agent);
        QCOMPARE(agent->FileName(), QString::fromStdString(path));
    }

    void newAgentAndOpenHideTheDialogThenCloseIt() {
        TScriptedDialogService dialogs(Session());
        std::unique_ptr<TWelcomeForm> welcome = MakeWelcome();
        welcome->show();
        QTest::mouseClick(welcome->ToolbarButton971, Qt::LeftButton);
        QCOMPARE(wizardRuns_, 1);
        QVERIFY(!welcomeVisibleDuringWizard_);
        QVERIFY(!welcome->isVisible());

        welcome->show();
        QTest::mouseClick(welcome->SpeedButton2, Qt::LeftButton);
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(dialogs.calls[0].kind, TDialogCall::Open);
        QVERIFY(!welcome->isVisible());

        welcome->show();
        QTest::mouseClick(welcome->Button1, Qt::LeftButton);
        QVERIFY(!welcome->isVisible());
        QCOMPARE(welcome->result(), int(QDialog::Rejected));
    }

    void exitStaysWhenASaveQuestionIsCancelled() {
        std::unique_ptr<TWelcomeForm> welcome = MakeWelcome();
        welcome->show();
        auto* agent = new TAgentForm(Session());
        Main().AddChildForm(agent);
        agent->New();
        agent->SetModified(true);
        Sink().QueueAnswer(TMessageAnswer::Cancel);
        QTest::mouseClick(welcome->Button2, Qt::LeftButton);
        QVERIFY(Main().isVisible());
        QVERIFY(welcome->isVisible());
        agent->SetModified(false);
        QTest::mouseClick(welcome->Button2, Qt::LeftButton);
        QVERIFY(!Main().isVisible());
        QVERIFY(!welcome->isVisible());
    }

    void newFileOffersFiveEntries_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("wizardRuns");
        QTest::newRow("empty script") << 0 << "Untitled - OrvoAgent"
                                      << "" << 0;
        QTest::newRow("agent wizard") << 1 << ""
                                      << "" << 1;
        QTest::newRow("background wizard")
            << 2 << ""
            << "\"Background (BLK) File - Wizard\" is not available yet." << 0;
        QTest::newRow("catalogue") << 3 << "Untitled - Catalogue Editor"
                                   << "" << 0;
        QTest::newRow("metaroom") << 4 << ""
                                  << "\"Metaroom Data (MDF) File - Empty\" is not available yet."
                                  << 0;
    }
    void newFileOffersFiveEntries() {
        QFETCH(int, item);
        QFETCH(QString, window);
        QFETCH(QString, notice);
        QFETCH(int, wizardRuns);
        RegisterCatalogueEditor(Session());
        RegisterAgentEditor(Session());
        TNewFileForm dialog(
            Main(), [this] { ++wizardRuns_; }, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("New File Selection"));
        QCOMPARE(Texts(*dialog.ListBox1),
                 QStringList({"Agent (COS) File - Empty", "Agent (COS) File - Creatures 3 Wizard",
                              "Background (BLK) File - Wizard", "Catalogue File - Empty",
                              "Metaroom Data (MDF) File - Empty"}));
        dialog.ListBox1->setCurrentRow(4);
        dialog.show();
        QCOMPARE(dialog.ListBox1->currentRow(), 0);
        QCOMPARE(dialog.focusWidget(), dialog.BitBtn1);
        QVERIFY(dialog.BitBtn1->isDefault());
        dialog.ListBox1->setCurrentRow(item);
        const int windows = Main().ChildForms().size();
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(wizardRuns_, wizardRuns);
        QCOMPARE(Main().ChildForms().size(), windows + (window.isEmpty() ? 0 : 1));
        if (!window.isEmpty())
            QCOMPARE(Main().ActiveChildForm()->windowTitle(), window);
        QCOMPARE(Sink().messages.size(), size_t(notice.isEmpty() ? 0 : 1));
        if (!notice.isEmpty()) {
            QCOMPARE(QString::fromStdString(Sink().messages[0].text), notice);
            QCOMPARE(Sink().messages[0].icon, TMessageIcon::Information);
        }
    }

    void newFileCancelCreatesNothing() {
        RegisterAgentEditor(Session());
        TNewFileForm dialog(
            Main(), [this] { ++wizardRuns_; }, nullptr);
        dialog.show();
        const int windows = Main().ChildForms().size();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        QCOMPARE(Main().ChildForms().size(), windows);
        QCOMPARE(wizardRuns_, 0);
    }

    void startUpCreatesTheDialogsAndPermanentWindows() {
        Shell().main.reset();
        Shell().user.Clear();
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
        TScriptedDialogService dialogs(Session());
        bool mainShownFirst = false;
        int newFileRow = 0;
        dialogs.onModal = [&](QDialog& dialog) {
            mainShownFirst = dialog.parentWidget() && dialog.parentWidget()->isVisible();
            if (auto* newFile = qobject_cast<TNewFileForm*>(&dialog)) {
                newFile->show();
                newFile->ListBox1->setCurrentRow(newFileRow);
                QTest::mouseClick(newFile->BitBtn1, Qt::LeftButton);
            }
            return dialog.result();
        };
        {
            TOrvoStartup startup(Session());
            startup.Start({});
            QCOMPARE(dialogs.calls.size(), 1);
            QCOMPARE(dialogs.calls[0].title, QString("Welcome to Orvo"));
            QVERIFY(mainShownFirst);
            TOrvoMainForm& main = startup.MainForm();
            QStringList permanent;
            for (QMdiSubWindow* frame : main.MdiArea()->subWindowList())
                permanent << frame->widget()->windowTitle() +
                                 (frame->isMinimized() ? " (min)" : "");
            QCOMPARE(permanent, QStringList({"CAOS Calculator (min)", "Comm Link Center (min)"}));
            // The document kinds in their order; the sprite kinds come after
            // them, before All Files.
            QCOMPARE(Kinds().OpenFilterText(),
                     QString("Agent Files (*.cos)|*.cos|Background Files (*.blk)|*.blk|Metaroom "
                             "Files (*.mdf)|*.mdf|Catalogue Files (*.catalogue)|*.catalogue|PRAY "
                             "Source Files (*.ps)|*.ps|COB Files (*.cob)|*.cob|PRAY Blueprint "
                             "Files (*.blueprint)|*.blueprint|"
                             "PRAY Creature Files (*.creature)|*.creature|PRAY Family Files "
                             "(*.family)|*.family|PRAY Agent(s) Files (*.agents)|*.agents|PRAY "
                             "Agent Files (*.agent)|*.agent|C16 Sprite Files (*.c16)|*.c16|"
                             "S16 Sprite Files (*.s16)|*.s16|SPR Sprite Files (*.spr)|*.spr|"
                             "All Files (*.*)|*.*"));

            // The entries that need the other windows reach them.
            newFileRow = 2;
            main.findChild<QAction*>("New1")->trigger();
            QCOMPARE(dialogs.calls[1].title, QString("New File Selection"));
            QCOMPARE(dialogs.calls.last().title, QString("BLK Creation"));
            newFileRow = 4;
            main.findChild<QAction*>("New1")->trigger();
            QCOMPARE(main.ActiveChildForm()->windowTitle(), QString("Untitled - Room Editor"));
            for (const TRecordedMessage& m : sink.messages)
                QVERIFY2(m.text.find("not available") == std::string::npos, m.text.c_str());
            QAction* showWelcome = main.findChild<QAction*>("ShowWelcomeDialog1");
            main.findChild<QMenu*>("Help1")->popup(QPoint(0, 0));
            QCoreApplication::processEvents();
            main.findChild<QMenu*>("Help1")->hide();
            QVERIFY(showWelcome->isEnabled());
            showWelcome->trigger();
            QCOMPARE(dialogs.calls.last().title, QString("Welcome to Orvo"));
            QCOMPARE(dialogs.calls.size(), 5);
        }
        // Exit Orvo in the Welcome dialog at start-up ends the run there.
        {
            dialogs.onModal = [](QDialog& dialog) {
                dialog.show();
                QTest::mouseClick(static_cast<TWelcomeForm&>(dialog).Button2, Qt::LeftButton);
                return dialog.result();
            };
            Kinds() = TDocumentKinds();
            TOrvoStartup startup(Session());
            startup.Start({});
            QCOMPARE(dialogs.calls.last().title, QString("Welcome to Orvo"));
            QVERIFY(!startup.MainWindowOpen());
            dialogs.onModal = nullptr;
        }
        // With a file named, no Welcome dialog.
        std::ofstream(Path("a.catalogue")) << "TAG \"a\"\r\n";
        dialogs.calls.clear();
        Kinds() = TDocumentKinds();
        TOrvoStartup second(Session());
        second.Start({QString::fromStdString(Path("a.catalogue"))});
        QVERIFY(dialogs.calls.isEmpty());
        QVERIFY(qobject_cast<TCatalogueEditorForm*>(second.MainForm().ActiveChildForm()));
    }
};

QTEST_MAIN(StartDialogsTest)
#include "StartDialogsTest.moc"
