// F8 on a script that carries CAOS2PRAY directives builds the package they
// describe without the PRAY Compilation dialog, and says what it wrote.
#include "base/AnsiText.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "editor/ui/unitAgentForm.h"
#include "packages/AgentClasses.h"
#include "support/ui/WindowTest.h"

#include <QtTest>

class DirectivesCompileTest : public TWindowTest {
    Q_OBJECT
private:
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = Path(name), error;
        if (!WriteFileAtomically(path, bytes, error))
            qFatal("%s", error.c_str());
        return path;
    }
    TAgentForm* OpenScript(const std::string& path) {
        auto* agent = new TAgentForm(Session());
        Main().AddChildForm(agent);
        if (!agent->Open(FromNativePath(path)))
            qFatal("cannot open %s", path.c_str());
        return agent;
    }

private slots:
    void initTestCase() { QVERIFY(OpenMainWindow()); }
    void cleanupTestCase() { EndSession(); }
    void init() { BeginTest(); }
    void cleanup() { EndTest(); }

    void f8BuildsFromTheDirectivesAndSaysSo() {
        Write("ball.c16", "PIXELS");
        std::string script = Write("ball.cos", "*# Pray-File \"ball.agents\"\r\n"
                                               "*# DS-Name \"Ball\"\r\n"
                                               "*# attach ball.c16\r\n"
                                               "inst\r\nendm\r\nrscr\r\nkill targ\r\n");
        TAgentForm* agent = OpenScript(script);
        QTest::keyClick(agent->SyntaxMemo, Qt::Key_F8);

        QVERIFY(Dialogs().calls.isEmpty()); // no PRAY Compilation dialog
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Information);
        const std::string package = Path("ball.agents");
        QCOMPARE(Sink().messages[0].text,
                 "Built \"" + package + "\" from the script's CAOS2PRAY directives.");
        TPRAYFile file;
        TDiagnostics diagnostics;
        QVERIFY(file.LoadFromFile(package, diagnostics));
        QCOMPARE(file.Count(), 2);
        QCOMPARE(file.Block(0).Type(), std::string("DSAG"));
        QCOMPARE(file.Block(1).Name(), std::string("ball.c16"));
    }

    // The package the directives name may be one the script did not build
    // (the package it came from, say); its own builds are replaced unasked.
    void aPackageTheScriptDidNotBuildIsReplacedOnlyWhenAgreed() {
        Write("ball.agents", "mine");
        TAgentForm* agent = OpenScript(Write("ball.cos", "*# Pray-File \"ball.agents\"\r\n"
                                                         "*# DS-Name \"Ball\"\r\ninst\r\n"));
        Sink().QueueAnswer(TMessageAnswer::No);
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
        QVERIFY(Sink().messages[0].text.find(Path("ball.agents")) != std::string::npos);
        QCOMPARE(ReadBytes(Path("ball.agents")), std::string("mine"));

        Sink().messages.clear();
        Sink().QueueAnswer(TMessageAnswer::Yes);
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(Sink().messages.size(), size_t(2));
        QCOMPARE(Sink().messages[1].icon, TMessageIcon::Information);
        QVERIFY(ReadBytes(Path("ball.agents")) != "mine");

        Sink().messages.clear();
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Information);
    }

    void aMissingAttachmentIsReportedAndNothingWritten() {
        std::string script =
            Write("gone.cos", "*# Pray-File \"gone.agents\"\r\n*# DS-Name \"Gone\"\r\n"
                              "*# attach missing.c16\r\ninst\r\n");
        TAgentForm* agent = OpenScript(script);
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QVERIFY(Sink().messages[0].text.find("gone.cos line 3") != std::string::npos);
        QVERIFY(!FileExists(Path("gone.agents")));
    }

    void anUntitledScriptIsSavedFirst() {
        auto* agent = new TAgentForm(Session());
        Main().AddChildForm(agent);
        agent->SyntaxMemo->setPlainText("*# DS-Name \"New\"\ninst");
        Dialogs().QueuePath(QString()); // the user cancels the save
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(Dialogs().calls.size(), 1);
        QCOMPARE(Dialogs().calls[0].kind, TDialogCall::Save);
        QVERIFY(Sink().messages.empty());
    }
};

QTEST_MAIN(DirectivesCompileTest)
#include "DirectivesCompileTest.moc"
