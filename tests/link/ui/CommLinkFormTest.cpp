// The Comm Link Center and the agent editor's inject commands, driven through
// their widgets against orvo-testgame.
#include "link/TestGameProcess.h"
#include "link/WineTestPrefix.h"

#include "app/OrvoStartup.h"
#include "base/FileIO.h"
#include "editor/ui/unitAgentForm.h"
#include "link/NamedObjects.h"
#include "link/SharedMemoryTransport.h"
#include "link/ui/LinkProgress.h"
#include "link/ui/unitCommLinkForm.h"
#include "shell/ui/Unit1.h"
#include "support/TestPaths.h"
#include "support/ui/WindowTest.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

constexpr int kReplyLimitMs = 20000;

int CountMessages(const TRecordingMessageSink& sink, int number) {
    int count = 0;
    for (const TRecordedMessage& m : sink.messages)
        if (m.text == NumberedMessageText(number) && m.icon == TMessageIcon::Error)
            ++count;
    return count;
}

// Watches a command that waits on the game: counts turns of the event loop
// and, once the progress window shows, clicks its Cancel a little later.
class TProgressWatch {
public:
    TProgressWatch() {
        QObject::connect(&ticker_, &QTimer::timeout, [this] { ++ticks; });
        QObject::connect(&look_, &QTimer::timeout, [this] { Look(); });
        ticker_.start(50);
        look_.start(20);
        clock_.start();
    }
    qint64 Elapsed() const { return clock_.elapsed(); }

    int ticks = 0;
    qint64 shownAfterMs = -1;
    QString label;

private:
    void Look() {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!dialog || shownAfterMs >= 0 || !dialog->isVisible())
            return;
        shownAfterMs = clock_.elapsed();
        label = dialog->labelText();
        QPointer<QProgressDialog> alive(dialog);
        QTimer::singleShot(300, [alive] {
            if (alive)
                QTest::mouseClick(alive->findChild<QPushButton*>(), Qt::LeftButton);
        });
    }

    QTimer ticker_, look_;
    QElapsedTimer clock_;
};

bool GameMutexIsFree(const std::string& game) {
    TNamedMutex mutex;
    if (mutex.Open(TGameObjectNames(game).mutex) != TNamedOpen::Ok || !mutex.Obtain(0))
        return false;
    mutex.Release();
    return true;
}

} // namespace

class CommLinkFormTest : public TWindowTest {
    Q_OBJECT

    std::unique_ptr<TTestGameProcess> game_;
    std::string log_;

    TCreatureLabsCommLink& Link() { return Session().CommLink(); }

    void StartGame(std::vector<std::string> args = {}) {
        gameName_ = UniqueGameName("window");
        args.insert(args.end(), {"--log", log_});
        game_ = std::make_unique<TTestGameProcess>(gameName_, args);
        QVERIFY(game_->Started());
        Link().SetGameName(gameName_);
    }
    std::string gameName_;
    // As a QStringList, so that a failing comparison shows the lines.
    QStringList Log() const {
        QStringList lines;
        for (const std::string& line : ReadLogLines(log_))
            lines.append(QString::fromStdString(line));
        return lines;
    }

    // A Linux-native engine answering every command with the reply of the
    // test game's arguments.
    void StartEngine(std::vector<std::string> args) {
        gameName_ = UniqueGameName("window engine");
        std::string portFile = Path("port");
        std::remove(portFile.c_str());
        args.insert(args.end(), {"--tcp", "0", "--port-file", portFile});
        game_.reset();
        game_ = std::make_unique<TTestGameProcess>(gameName_, args);
        QVERIFY(game_->Started());
        QVERIFY(WaitUntil([&] { return FileExists(portFile); }, 10000));
        TCommLinkSettings settings = TestSettings();
        settings.tcpPortFile = portFile;
        Link().SetSettings(settings);
        Link().SetGameName(gameName_);
    }

    TCommLinkForm* AddCommLinkCenter() {
        TCommLinkForm* form = CreateCommLinkCenter(Main());
        form->SubWindow()->showNormal();
        return form;
    }
    TAgentForm* AddAgentForm(const QString& text) {
        auto* form = new TAgentForm(Session());
        Main().AddChildForm(form);
        form->New();
        form->SyntaxMemo->setPlainText(text);
        form->SyntaxMemo->setFocus();
        return form;
    }

private slots:
    static TCommLinkSettings TestSettings() {
        TCommLinkSettings settings;
        settings.sharedMemoryReplyTimeoutMs = kReplyLimitMs;
        return settings;
    }
    void init() {
        StartSession();
        Link().SetSettings(TestSettings());
        // A link that has not yet spoken sends nothing of its own at connect.
        Link().SetTransaction("");
        log_ = Path("requests.log");
        QVERIFY(OpenMainWindow());
        Sink().messages.clear();
    }
    void cleanup() {
        Shell().main.reset();
        game_.reset();
        EndSession();
    }

    void layoutFollowsTheDesign() {
        TCommLinkForm* form = AddCommLinkCenter();
        QCOMPARE(form->windowTitle(), QString("Comm Link Center"));
        QCOMPARE(form->size(), QSize(426, 231));
        QCOMPARE(form->Edit1->geometry(), QRect(4, 8, 340, 21));
        QCOMPARE(form->Button1->geometry(), QRect(348, 4, 75, 25));
        QCOMPARE(form->Button1->text(), QString("&Inject"));
        QCOMPARE(form->Memo1->geometry(), QRect(4, 36, 417, 189));
        QVERIFY(form->Memo1->isReadOnly());
        QVERIFY(!form->CanSave());
        Qt::WindowFlags flags = form->SubWindow()->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    void injectPutsEachReplyAtTheTop() {
        StartGame();
        TCommLinkForm* form = AddCommLinkCenter();
        QTest::keyClicks(form->Edit1, "outs \"one\"");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        form->Edit1->clear();
        QTest::keyClicks(form->Edit1, "  outs \"two\\nlines\"");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Memo1->toPlainText(), QString("two\nlines\none"));
        QCOMPARE(form->Edit1->text(), QString("  outs \"two\\nlines\""));
        QVERIFY(!Link().Connected());
        QCOMPARE(Log().back(), QString("28 execute\\n  outs \"two\\\\nlines\""));
    }

    // A reply copied from the log keeps its no-break spaces, as a script
    // pasted from it must.
    void copyingAReplyKeepsEveryCharacter() {
        StartGame();
        TCommLinkForm* form = AddCommLinkCenter();
        const QString text = QString("a") + QChar(0xA0) + "b";
        form->Edit1->setText("outs \"" + text + "\"");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Memo1->document()->toRawText(), text);
        form->Memo1->selectAll();
        form->Memo1->copy();
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    void aLongCommandIsSentWhole() {
        StartGame();
        TCommLinkForm* form = AddCommLinkCenter();
        const QString command = "outs \"" + QString(40000, 'x') + '"';
        QGuiApplication::clipboard()->setText(command);
        form->Edit1->setFocus();
        QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->Edit1->text().size(), command.size());
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(Log(), QStringList({"40016 execute\\n" + command}));
    }

    void unreachableGameShowsMessageNine() {
        const TRecordingMessageSink& sink = Sink();
        Link().SetGameName(UniqueGameName("absent"));
        TCommLinkForm* form = AddCommLinkCenter();
        QTest::keyClicks(form->Edit1, "outv 1");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(CountMessages(sink, 9), 1);
        QCOMPARE(form->Memo1->toPlainText(), QString());
    }

    void closingOnlyMinimises() {
        TCommLinkForm* form = AddCommLinkCenter();
        QPointer<TCommLinkForm> alive(form);
        form->SubWindow()->close();
        QCoreApplication::processEvents();
        QVERIFY(alive);
        QVERIFY(form->SubWindow()->isMinimized());
        Main().CloseAllCommand();
        QCoreApplication::processEvents();
        QVERIFY(alive);
    }

    void startUpCreatesItMinimised() {
        Shell().main.reset();
        TOrvoStartup startup(Session());
        startup.Start({});
        auto* form = startup.MainForm().findChild<TCommLinkForm*>();
        QVERIFY(form);
        QVERIFY(form->SubWindow()->isMinimized());
        QVERIFY(startup.MainForm().ChildForms().contains(form));
        startup.MainForm().close();
    }

    void f11SendsInstallThenEvents() {
        StartGame();
        const TRecordingMessageSink& sink = Sink();
        TAgentForm* form = AddAgentForm("iscr\n  inst\nendm\nscrp 2 3 4 5\nouts \"e\"\nendm\n"
                                        "* stray\nrscr\nkill targ\nendm");
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F11);
        QCOMPARE(Log(), QStringList({"15 execute\\ninst\\r\\n",
                                     "33 execute\\nscrp 2 3 4 5\\r\\nouts \"e\"\\r\\n"}));
        QCOMPARE(CountMessages(sink, 16), 1);
        QVERIFY(!Link().Connected());
        // Every later connect first sends the empty command the link keeps.
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F12);
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F9);
        QStringList log = Log();
        QCOMPARE(log.mid(2), QStringList({"10 execute\\n\\0", "20 execute\\nkill targ\\r\\n",
                                          "10 execute\\n\\0", log[1]}));
        form->SetModified(false);
    }

    void emptyPartsAreStillSent() {
        StartGame();
        TAgentForm* form = AddAgentForm("iscr\ninst\nendm\nrscr\nendm");
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F11);
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F12);
        QCOMPARE(Log(), QStringList({"15 execute\\ninst\\r\\n", "9 execute\\n", "10 execute\\n\\0",
                                     "9 execute\\n"}));
        form->SetModified(false);
    }

    // The game takes text in 8 bits: a character it cannot hold is sent as
    // "?" only once the user agreed to it; Cancel sends nothing.
    void charactersTheGameCannotHoldAreAskedAbout() {
        StartGame();
        TCommLinkForm* center = AddCommLinkCenter();
        center->Edit1->setText(QString::fromUtf8("outs \"\u0416\""));
        Sink().QueueAnswer(TMessageAnswer::Cancel);
        QTest::mouseClick(center->Button1, Qt::LeftButton);
        TAgentForm* form = AddAgentForm(QString::fromUtf8("iscr\nouts \"\u0416\"\nendm\n"
                                                          "scrp 2 3 4 5\nouts \"e\"\nendm"));
        for (Qt::Key key : {Qt::Key_F11, Qt::Key_F12, Qt::Key_F9}) {
            Sink().QueueAnswer(TMessageAnswer::Cancel);
            QTest::keyClick(form->SyntaxMemo, key);
        }
        QVERIFY(Log().isEmpty());
        QCOMPARE(Sink().messages.size(), size_t(4));
        QCOMPARE(Sink().messages[0].text,
                 std::string("The field \"Command\" holds a character that the game's 8-bit "
                             "text cannot store; every such character will become \"?\". "
                             "Inject anyway?"));
        for (size_t i = 1; i < 4; ++i)
            QCOMPARE(Sink().messages[i].text,
                     std::string("Line 1, column 6 holds a character that the game's 8-bit "
                                 "text cannot store; every such character will become \"?\". "
                                 "Inject anyway?"));
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::OkCancel);

        Sink().QueueAnswer(TMessageAnswer::Ok);
        QTest::mouseClick(center->Button1, Qt::LeftButton);
        QCOMPARE(Log(), QStringList({"17 execute\\nouts \"?\""}));
        form->SetModified(false);
    }

    void stalledGameShowsProgressAndCancelEndsTheWait() {
        StartGame({"--stall"});
        TAgentForm* form = AddAgentForm("iscr\ninst\nendm\nscrp 2 3 4 5\nouts \"e\"\nendm");
        TProgressWatch watch;
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F11);
        // The main window has the keyboard again once the loop turns.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &Main());
        qint64 elapsed = watch.Elapsed();
        QVERIFY2(watch.shownAfterMs >= 900 && watch.shownAfterMs < 3000,
                 QByteArray::number(watch.shownAfterMs));
        QCOMPARE(watch.label, QString("Waiting for the game to answer..."));
        QVERIFY2(watch.ticks >= 15, QByteArray::number(watch.ticks)); // the loop ran throughout
        QVERIFY2(elapsed < 5000, QByteArray::number(elapsed));
        QVERIFY(!Link().Connected());
        QVERIFY(GameMutexIsFree(gameName_));
        // The install script went; after the cancel the events did not, and
        // the window says so.
        QString install = "15 execute\\ninst\\r\\n";
        QCOMPARE(Log(), QStringList({install}));
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QCOMPARE(Sink().messages[0].text,
                 std::string("Install script: no answer from the game (***ERROR: couldn't wait "
                             "for objects***); it may or may not have run.\nEvent scripts: not "
                             "sent, as the wait was cancelled."));

        // The link is usable again at once; the command the user cancelled is
        // not sent again before the next one.
        StartGame();
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F11);
        QCOMPARE(Log(), QStringList(
                            {install, install, "33 execute\\nscrp 2 3 4 5\\r\\nouts \"e\"\\r\\n"}));
        form->SetModified(false);
    }

    // The window system's request to close Orvo during a command's first
    // wait is held back, and carried out once the command has returned.
    void aCloseAskedForDuringTheWaitComesAfterIt() {
        StartGame({"--stall"});
        TAgentForm* form = AddAgentForm("iscr\ninst\nendm");
        TProgressWatch watch;
        QTimer::singleShot(
            200, [this] { QCoreApplication::postEvent(Main().windowHandle(), new QCloseEvent); });
        bool openDuringTheWait = false;
        QTimer::singleShot(600, [&] { openDuringTheWait = Main().isVisible(); });
        Sink().QueueAnswer(TMessageAnswer::Ok); // the news of the wait
        Sink().QueueAnswer(TMessageAnswer::No); // not to save the script
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F11);
        QVERIFY(openDuringTheWait);
        QVERIFY(Main().isVisible());
        QCOMPARE(Sink().messages.size(), size_t(1));
        QTRY_VERIFY(!Main().isVisible());
        QCOMPARE(Sink().messages.size(), size_t(2));
        QCOMPARE(Sink().messages[1].text, std::string("Do you want to save untitled?"));
        QVERIFY(GameMutexIsFree(gameName_));
    }

    void commLinkCenterShowsTheWaitErrorAfterCancel() {
        StartGame({"--stall"});
        TCommLinkForm* form = AddCommLinkCenter();
        QTest::keyClicks(form->Edit1, "outv 1");
        TProgressWatch watch;
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY(watch.shownAfterMs >= 900);
        QCOMPARE(form->Memo1->toPlainText(), QString("***ERROR: couldn't wait for objects***"));
        QVERIFY(GameMutexIsFree(gameName_));
    }

    // A memo lays out a long line in time growing with the square of its
    // length: a reply of one long line froze the window for minutes.
    void hugeRepliesAreShownCutAndTheOldestGoFirst() {
        StartEngine({"--reply-size", "300000"});
        TCommLinkForm* form = AddCommLinkCenter();
        QTest::keyClicks(form->Edit1, "outv 1");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        const QString longLine = QString(8192, 'x') + " [... 291808 more characters on this line]";
        QCOMPARE(form->Memo1->toPlainText(), longLine);

        // Lines of 999 characters: a megabyte of each reply is shown, and the
        // memo keeps the newest replies only.
        StartEngine({"--reply-size", "3000000", "--reply-line", "1000"});
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(form->Button1, Qt::LeftButton);
        const QString memo = form->Memo1->toPlainText();
        const QString line = QString(999, 'x') + '\n';
        const QString reply = line.repeated(1048) + QString(576, 'x') +
                              "\n[... 1951424 more characters of the reply not shown]";
        QVERIFY(memo.startsWith(reply + '\n' + reply + '\n'));
        QVERIFY2(memo.size() <= 4 << 20, QByteArray::number(memo.size()));
        QVERIFY(!memo.contains(longLine));
        QCOMPARE(memo.count("more characters of the reply not shown"), qsizetype(3));
        QVERIFY(memo.endsWith(line.left(999)));
        // Nor is what was dropped kept for an undo.
        QCOMPARE(form->Memo1->document()->availableUndoSteps(), 0);
    }

    // The DDE manager and the automation object die with the thread that
    // opened them, so every step of a command for the two older games runs
    // on the window's thread; the others wait off it.
    void olderGamesWaitOnTheWindowsThread() {
        const struct {
            const char* game;
            bool onTheWindowsThread;
        } cases[] = {{"Creatures 1", true},
                     {"Creatures 2", true},
                     {"Creatures 3", false},
                     {"Docking Station", false}};
        for (const auto& c : cases) {
            Link().SetGameName(c.game);
            TLinkProgress progress(&Main());
            std::thread::id ran;
            progress.Run(Link(), [&] { ran = std::this_thread::get_id(); });
            QVERIFY2((ran == std::this_thread::get_id()) == c.onTheWindowsThread, c.game);
        }
    }

    // Each line costs the memo memory of its own: a megabyte of line breaks
    // took it half a gigabyte.
    void repliesOfManyLinesAreCut() {
        StartEngine({"--reply-size", "300000", "--reply-line", "2"});
        TCommLinkForm* form = AddCommLinkCenter();
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        const QString reply =
            QString("x\n").repeated(10000) + "[... 280000 more characters of the reply not shown]";
        QCOMPARE(form->Memo1->toPlainText(), reply);
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Memo1->document()->blockCount(), 50000);
        QVERIFY(form->Memo1->toPlainText().startsWith(reply + '\n' + reply + '\n'));
    }

    void quickReplyShowsNoProgressWindow() {
        StartGame();
        TCommLinkForm* form = AddCommLinkCenter();
        QTest::keyClicks(form->Edit1, "outv 5");
        TProgressWatch watch;
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(watch.shownAfterMs, qint64(-1));
        QCOMPARE(form->Memo1->toPlainText(), QString("5"));
    }

    void f11AndTheCommLinkCenterReachAGameUnderWine() {
        const TWineTestPrefix& prefix = TWineTestPrefix::Shared();
        if (!prefix.Unavailable().empty())
            QSKIP(prefix.Unavailable().c_str());
        QCOMPARE(QString::fromStdString(prefix.Failure()), QString());
        std::string name = UniqueGameName("wine window");
        game_ = std::make_unique<TTestGameProcess>(
            name, std::vector<std::string>{"--log", WinePath(log_)}, prefix.Path(), Path("ready"));
        QVERIFY(game_->Started());
        TCommLinkSettings settings = TestSettings();
        settings.winePrefix = prefix.Path();
        settings.wineBridgePath = prefix.BridgePath();
        settings.wineGames = {name};
        Link().SetSettings(settings);
        Link().SetGameName(name);
        TAgentForm* form = AddAgentForm("iscr\ninst\nendm\nscrp 2 3 4 5\nouts \"e\"\nendm");
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F11);
        QCOMPARE(Log(), QStringList({"15 execute\\ninst\\r\\n",
                                     "33 execute\\nscrp 2 3 4 5\\r\\nouts \"e\"\\r\\n"}));
        form->SetModified(false);
        TCommLinkForm* center = AddCommLinkCenter();
        QTest::keyClicks(center->Edit1, "outv 7");
        QTest::mouseClick(center->Button1, Qt::LeftButton);
        QCOMPARE(center->Memo1->toPlainText(), QString("7"));
        QVERIFY(!Link().Connected());
    }

    void injectWithoutAGameShowsMessageNineOnly() {
        const TRecordingMessageSink& sink = Sink();
        Link().SetGameName(UniqueGameName("absent"));
        TAgentForm* form = AddAgentForm("inst\nendm\nstray");
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F11);
        QCOMPARE(CountMessages(sink, 9), 1);
        QCOMPARE(CountMessages(sink, 16), 0);
        form->SetModified(false);
    }
};

QTEST_MAIN(CommLinkFormTest)
#include "CommLinkFormTest.moc"
