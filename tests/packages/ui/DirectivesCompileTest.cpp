// F8 on a script that carries CAOS2PRAY directives builds the package they
// describe without the PRAY Compilation dialog, and says what it wrote.
#include "base/AnsiText.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "editor/ui/unitAgentForm.h"
#include "packages/AgentClasses.h"
#include "packages/ui/PackageWindowFixture.h"

#include <QtTest>

class DirectivesCompileTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TPackageWindowFixture> fixture;

    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = fixture->dir->File(name), error;
        if (!WriteFileAtomically(path, bytes, error))
            qFatal("%s", error.c_str());
        return path;
    }
    TAgentForm* OpenScript(const std::string& path) {
        auto* agent = new TAgentForm(fixture->Session());
        fixture->Main().AddChildForm(agent);
        if (!agent->Open(FromNativePath(path)))
            qFatal("cannot open %s", path.c_str());
        return agent;
    }

private slots:
    void initTestCase() {
        fixture = std::make_unique<TPackageWindowFixture>();
        QVERIFY(fixture->Exposed());
    }
    void cleanupTestCase() { fixture.reset(); }
    void init() { fixture->Begin(); }
    void cleanup() { fixture->End(); }

    void f8BuildsFromTheDirectivesAndSaysSo() {
        Write("ball.c16", "PIXELS");
        std::string script = Write("ball.cos", "*# Pray-File \"ball.agents\"\r\n"
                                               "*# DS-Name \"Ball\"\r\n"
                                               "*# attach ball.c16\r\n"
                                               "inst\r\nendm\r\nrscr\r\nkill targ\r\n");
        TAgentForm* agent = OpenScript(script);
        QTest::keyClick(agent->SyntaxMemo, Qt::Key_F8);

        QVERIFY(fixture->dialogs.calls.isEmpty()); // no PRAY Compilation dialog
        QCOMPARE(fixture->sink.messages.size(), size_t(1));
        QCOMPARE(fixture->sink.messages[0].icon, TMessageIcon::Information);
        const std::string package = fixture->dir->File("ball.agents");
        QCOMPARE(fixture->sink.messages[0].text,
                 "Built \"" + package + "\" from the script's CAOS2PRAY directives.");
        TPRAYFile file;
        TDiagnostics diagnostics;
        QVERIFY(file.LoadFromFile(package, diagnostics));
        QCOMPARE(file.Count(), 2);
        QCOMPARE(file.Block(0).Type(), std::string("DSAG"));
        QCOMPARE(file.Block(1).Name(), std::string("ball.c16"));
    }

    void aMissingAttachmentIsReportedAndNothingWritten() {
        std::string script =
            Write("gone.cos", "*# Pray-File \"gone.agents\"\r\n*# DS-Name \"Gone\"\r\n"
                              "*# attach missing.c16\r\ninst\r\n");
        TAgentForm* agent = OpenScript(script);
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(fixture->sink.messages.size(), size_t(1));
        QCOMPARE(fixture->sink.messages[0].icon, TMessageIcon::Error);
        QVERIFY(fixture->sink.messages[0].text.find("gone.cos line 3") != std::string::npos);
        QVERIFY(!FileExists(fixture->dir->File("gone.agents")));
    }

    void anUntitledScriptIsSavedFirst() {
        auto* agent = new TAgentForm(fixture->Session());
        fixture->Main().AddChildForm(agent);
        agent->SyntaxMemo->setPlainText("*# DS-Name \"New\"\ninst");
        fixture->dialogs.QueuePath(QString()); // the user cancels the save
        agent->CompiletoPRAY1->trigger();
        QCOMPARE(fixture->dialogs.calls.size(), 1);
        QCOMPARE(fixture->dialogs.calls[0].kind, TDialogCall::Save);
        QVERIFY(fixture->sink.messages.empty());
    }
};

QTEST_MAIN(DirectivesCompileTest)
#include "DirectivesCompileTest.moc"
