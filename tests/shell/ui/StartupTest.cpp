// Start-up: the first run, settings from an older version, the files named on
// the command line, the modal dialogs and the splash.
#include "app/OrvoStartup.h"
#include "base/AnsiText.h"
#include "shell/ui/ShellWindowTest.h"
#include "shell/ui/unitSplahScreen.h"

#include <QDir>
#include <QPushButton>

namespace {

const char* const kKey = "Software\\Zizuzudi Zodu\\Orvo";
const char* const kUpgradeText =
    "You have upgraded your version of Orvo. New settings may not be setup correctly.";
const char* const kFirstRunText = "Welcome to Orvo! Orvo is currently set to Creatures 3 mode. "
                                  "You'll need to change this if you're using another game.";

} // namespace

class StartupTest : public TShellWindowTest {
    Q_OBJECT

private slots:
    void firstRunAppliesDefaultsAndWritesThemAtExit() {
        TRecordingMessageSink& sink = Sink();
        TScriptedDialogService dialogs(Session());
        TOrvoStartup startup(Session());
        startup.Start({});
        QCOMPARE(CountText(sink, kFirstRunText), 1);
        QCOMPARE(sink.messages[0].icon, TMessageIcon::Information);
        QCOMPARE(Session().CommLink().GameName(), std::string("Creatures 3"));
        QVERIFY(Session().EditorOptions().ColorCode && Session().EditorOptions().CAOSRefSync);
        QVERIFY(!Session().EditorOptions().SyntaxCheck && !Session().EditorOptions().AutoIndent);
        QCOMPARE(Session().RecentFiles().Entries(), std::vector<std::string>(8));
        QVERIFY(startup.MainForm().isVisible());
        QVERIFY(startup.MainForm().isMaximized());
        QCOMPARE(startup.MainForm().windowTitle(), QString("Orvo"));
        QCOMPARE(startup.MainForm().StatusText(), QString("Welcome to Orvo!"));
        QVERIFY(!Shell().user.KeyExists(kKey));

        startup.MainForm().close();
        startup.Finish();
        std::string game;
        int32_t flag = -1;
        QCOMPARE(Shell().user.ReadString(kKey, "GameName", game), TRegRead::Ok);
        QCOMPARE(game, std::string("Creatures 3"));
        QCOMPARE(Shell().user.ReadInteger(kKey, "ColorCode", flag), TRegRead::Ok);
        QCOMPARE(flag, 1);
        QCOMPARE(Shell().user.ReadInteger(kKey, "AutoIndent", flag), TRegRead::Ok);
        QCOMPARE(flag, 0);
        QCOMPARE(Shell().user.ReadString(kKey, "RecentFile8", game), TRegRead::Ok);
    }

    void olderSettingsWarnOnceAndTheNextStartIsClean() {
        ParseRegText("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zizuzudi Zodu\\Orvo]\n"
                     "\"GameName\"=\"Creatures 2\"\n\"ShowWelcome\"=dword:00000000\n"
                     "\"ColorCode\"=dword:00000000\n\"SyntaxCheck\"=dword:00000001\n"
                     "\"CAOSRefSync\"=dword:00000000\n",
                     "HKEY_CURRENT_USER", Shell().user);
        TScriptedDialogService dialogs(Session());
        {
            TRecordingMessageSink& sink = Sink();
            TOrvoStartup startup(Session());
            startup.Start({});
            QCOMPARE(CountText(sink, kUpgradeText), 1);
            QCOMPARE(CountText(sink, kFirstRunText), 0);
            QCOMPARE(Session().CommLink().GameName(), std::string("Creatures 2"));
            QVERIFY(!Session().ShowWelcomeSetting());
            QVERIFY(!Session().EditorOptions().ColorCode && Session().EditorOptions().SyntaxCheck);
            QVERIFY(!Session().EditorOptions().CAOSRefSync &&
                    !Session().EditorOptions().AutoIndent);
            QCOMPARE(Session().RecentFiles().Entries(), std::vector<std::string>(8));
            startup.MainForm().close();
            startup.Finish();
        }
        Session().RecentFiles() = TRecentFiles();
        TRecordingMessageSink& sink = Sink();
        sink.Clear();
        TOrvoStartup startup(Session());
        startup.Start({});
        QCOMPARE(CountText(sink, kUpgradeText), 0);
        QCOMPARE(Session().CommLink().GameName(), std::string("Creatures 2"));
    }

    void argumentsOpenInOrder() {
        Shell().user.CreateKey(kKey);
        TRecordingMessageSink& sink = Sink();
        TScriptedDialogService dialogs(Session());
        TOrvoStartup startup(Session());
        startup.registerKinds = [](TOrvoSession& session) {
            session.DocumentKinds().RegisterEditor("Test Files", "test", "Test",
                                                   [&session] { return new TTestForm(session); });
        };
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("folder.test"))));
        startup.Start({WriteFile(Dir(), "a.test").c_str(), Path("missing.test").c_str(),
                       WriteFile(Dir(), "b.TXT").c_str(), Path("folder.test").c_str(),
                       WriteFile(Dir(), "c.test").c_str()});
        QCOMPARE(CountText(sink, "Orvo doesn't know how to open file txt! - this kind of file "
                                 "is unknown!"),
                 1);
        // A name with no file behind it, a typing slip say, is told of.
        QCOMPARE(CountText(sink,
                           "Orvo cannot open " + Path("missing.test") + ": there is no such file."),
                 1);
        QCOMPARE(CountText(sink, "Orvo cannot open " + Path("folder.test") + ": it is not a file."),
                 1);
        QList<TMDIChildForm*> forms;
        for (TMDIChildForm* form : startup.MainForm().ChildForms())
            if (dynamic_cast<TTestForm*>(form))
                forms.append(form);
        QCOMPARE(forms.size(), 2);
        QCOMPARE(forms[0]->windowTitle(), QString("TestKind - a.test"));
        QCOMPARE(forms[1]->windowTitle(), QString("TestKind - c.test"));
        QCOMPARE(Session().RecentFiles().Entry(0), LowerCasePath(Path("c.test")));
        QCOMPARE(Session().RecentFiles().Entry(1), LowerCasePath(Path("a.test")));
        QVERIFY(dialogs.calls.isEmpty());
    }

    // The recent-files list of a later run, started in another folder, must
    // still name the file.
    void aRelativeArgumentOpensAndIsRememberedByItsFullPath() {
        Shell().user.CreateKey(kKey);
        TScriptedDialogService dialogs(Session());
        TOrvoStartup startup(Session());
        startup.registerKinds = [](TOrvoSession& session) {
            session.DocumentKinds().RegisterEditor("Test Files", "test", "Test",
                                                   [&session] { return new TTestForm(session); });
        };
        WriteFile(Dir(), "here.test");
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(FromNativePath(Dir().Path())));
        startup.Start({QStringLiteral("here.test")});
        QDir::setCurrent(started);
        QCOMPARE(Session().RecentFiles().Entry(0), LowerCasePath(Path("here.test")));
        TMDIChildForm* form = startup.MainForm().ActiveChildForm();
        QVERIFY(form);
        QCOMPARE(form->FileName(), FromNativePath(Path("here.test")));
    }

    void modalDialogsGoThroughTheService() {
        TScriptedDialogService dialogs(Session());
        TOrvoStartup startup(Session());
        Session().ShowWelcomeSetting() = false;
        Shell().user.CreateKey(kKey);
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
};

ORVO_SHELL_WINDOW_TEST_MAIN(StartupTest)

#include "StartupTest.moc"
