// The Comm Link Center and the agent editor's inject commands, driven through
// their widgets against orvo-testgame.
#include "link/TestGameProcess.h"

#include "app/OrvoStartup.h"
#include "base/ProgramFolder.h"
#include "editor/ui/unitAgentForm.h"
#include "link/ui/unitCommLinkForm.h"
#include "platform/RegFile.h"
#include "platform/RegistryTree.h"
#include "shell/OrvoShell.h"
#include "shell/ui/Unit1.h"
#include "support/RecordingMessageSink.h"
#include "support/TestPaths.h"
#include "support/ui/ScriptedDialogService.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

constexpr int kReplyLimitMs = 20000;

int CountMessages(const TRecordingMessageSink& sink, int number) {
    int count = 0;
    for (const TRecordedMessage& m : sink.messages)
        if (m.text == NumberedMessageText(number) && m.icon == TMessageIcon::Error)
            ++count;
    return count;
}

} // namespace

class CommLinkFormTest : public QObject {
    Q_OBJECT

    TRegistryTree user_, machine_;
    std::unique_ptr<TRecordingMessageSink> sink_;
    std::unique_ptr<TTempDir> temp_;
    std::unique_ptr<TTestGameProcess> game_;
    std::string log_;
    std::unique_ptr<TOrvoMainForm> main_;

    void StartGame() {
        std::string name = UniqueGameName("window");
        game_ = std::make_unique<TTestGameProcess>(name, std::vector<std::string>{"--log", log_});
        QVERIFY(game_->Started());
        CommLink().SetGameName(name);
    }
    // As a QStringList, so that a failing comparison shows the lines.
    QStringList Log() const {
        QStringList lines;
        for (const std::string& line : ReadLogLines(log_))
            lines.append(QString::fromStdString(line));
        return lines;
    }

    TCommLinkForm* AddCommLinkCenter() {
        TCommLinkForm* form = CreateCommLinkCenter(*main_);
        form->SubWindow()->showNormal();
        return form;
    }
    TAgentForm* AddAgentForm(const QString& text) {
        auto* form = new TAgentForm;
        main_->AddChildForm(form);
        form->New();
        form->SyntaxMemo->setPlainText(text);
        form->SyntaxMemo->setFocus();
        return form;
    }

private slots:
    void initTestCase() {
        SetUserRegistry(&user_);
        SetMachineRegistry(&machine_);
        TCommLinkSettings settings;
        settings.sharedMemoryReplyTimeoutMs = kReplyLimitMs;
        CommLink().SetSettings(settings);
    }
    void init() {
        // A link that has not yet spoken sends nothing of its own at connect.
        CommLink().SetTransaction("");
        sink_ = std::make_unique<TRecordingMessageSink>();
        temp_ = std::make_unique<TTempDir>();
        log_ = temp_->File("requests.log");
        main_ = std::make_unique<TOrvoMainForm>();
        main_->resize(900, 700);
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        sink_->messages.clear();
    }
    void cleanup() {
        main_.reset();
        game_.reset();
        temp_.reset();
        sink_.reset();
        CommLink().SetGameName("");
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
        QVERIFY(!CommLink().Connected());
        QCOMPARE(Log().back(), QString("28 execute\\n  outs \"two\\\\nlines\""));
    }

    void unreachableGameShowsMessageNine() {
        const TRecordingMessageSink& sink = *sink_;
        CommLink().SetGameName(UniqueGameName("absent"));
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
        main_->CloseAllCommand();
        QCoreApplication::processEvents();
        QVERIFY(alive);
    }

    void startUpCreatesItMinimised() {
        main_.reset();
        TScriptedDialogService dialogs;
        TOrvoStartup startup;
        startup.Start({});
        auto* form = startup.MainForm().findChild<TCommLinkForm*>();
        QVERIFY(form);
        QVERIFY(form->SubWindow()->isMinimized());
        QVERIFY(startup.MainForm().ChildForms().contains(form));
        startup.MainForm().close();
    }

    void f11SendsInstallThenEvents() {
        StartGame();
        const TRecordingMessageSink& sink = *sink_;
        TAgentForm* form = AddAgentForm("iscr\n  inst\nendm\nscrp 2 3 4 5\nouts \"e\"\nendm\n"
                                        "* stray\nrscr\nkill targ\nendm");
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F11);
        QCOMPARE(Log(), QStringList({"15 execute\\ninst\\r\\n",
                                     "33 execute\\nscrp 2 3 4 5\\r\\nouts \"e\"\\r\\n"}));
        QCOMPARE(CountMessages(sink, 16), 1);
        QVERIFY(!CommLink().Connected());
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

    void injectWithoutAGameShowsMessageNineOnly() {
        const TRecordingMessageSink& sink = *sink_;
        CommLink().SetGameName(UniqueGameName("absent"));
        TAgentForm* form = AddAgentForm("inst\nendm\nstray");
        QTest::keyClick(form->SyntaxMemo, Qt::Key_F11);
        QCOMPARE(CountMessages(sink, 9), 1);
        QCOMPARE(CountMessages(sink, 16), 0);
        form->SetModified(false);
    }
};

QTEST_MAIN(CommLinkFormTest)
#include "CommLinkFormTest.moc"
