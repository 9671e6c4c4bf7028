// The PRAY source window driven through its real widgets: opening a ".ps"
// file, its colouring, and F8 building the package and opening it.
#include "aids/ui/unitPRAYSourceForm.h"
#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "editor/ui/CAOSSyntaxMemo.h"
#include "packages/AgentClasses.h"
#include "packages/DescribePackage.h"
#include "packages/PRAYSourceJobs.h"
#include "packages/ui/unitPRAYDecompiler.h"
#include "shell/ui/DocumentKinds.h"
#include "support/ui/WindowTest.h"

#include <QMdiArea>
#include <QTextCursor>
#include <QtTest>

class PRAYSourceFormTest : public TWindowTest {
    Q_OBJECT
private:
    TPRAYSourceForm* OpenSource(const std::string& name, const std::string& text) {
        std::string error;
        if (!WriteFileAtomically(Path(name), text, error))
            return nullptr;
        return OpenDocument<TPRAYSourceForm>(Path(name));
    }
    // Types the text as a new last line.
    static void TypeLine(TPRAYSourceForm& form, const QString& text) {
        form.Memo1->moveCursor(QTextCursor::End);
        form.Memo1->setFocus();
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        QTest::keyClicks(form.Memo1, text);
    }

private slots:
    void initTestCase() {
        QVERIFY(OpenMainWindow());
        RegisterPackageEditor(Session());
        RegisterPRAYSourceEditor(Session());
    }
    void cleanupTestCase() { EndSession(); }
    void init() { BeginTest(); }
    void cleanup() { EndTest(); }

    void colouringCarriesCommentsAcrossLines() {
        TPRAYSourceForm* form =
            OpenSource("c.ps", "(- about\r\ngroup -)\r\ngroup AGNT \"Ball\" # tail\r\n");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("PRAY Source - c.ps"));
        const QStringList lines = form->Memo1->toPlainText().split('\n');
        QCOMPARE(lines.size(), 3);
        TFormatLineArray format;
        format.fill({kFormatEndMarker, 0, nullptr});
        form->Memo1->OnFormatLine(1, lines[1], format);
        QCOMPARE(format[0].start, 0);
        QCOMPARE(format[0].length, 8);
        QCOMPARE(format[1].start, kFormatEndMarker);
        const TMemoFont* comment = format[0].font;

        format.fill({kFormatEndMarker, 0, nullptr});
        form->Memo1->OnFormatLine(2, lines[2], format);
        QCOMPARE(format[0].length, 5);
        QVERIFY(format[0].font->font.bold());
        QCOMPARE(format[1].start, 11);
        QVERIFY(format[1].font != comment && format[1].font != format[0].font);
        QCOMPARE(format[2].font, comment);
    }

    void f8SavesBuildsAndOpensThePackage() {
        TPRAYSourceForm* form =
            OpenSource("ball.ps", "\"en-GB\"\r\ngroup AGNT \"Ball\"\r\n\"Agent Type\" 0\r\n");
        QVERIFY(form);
        TypeLine(*form, "\"Script Count\" 2");
        QVERIFY(form->Modified());
        QTest::keyClick(form->Memo1, Qt::Key_F8);
        QVERIFY(Sink().messages.empty());
        QCOMPARE(ReadBytes(Path("ball.ps")),
                 std::string("\"en-GB\"\r\ngroup AGNT \"Ball\"\r\n\"Agent Type\" 0\r\n"
                             "\"Script Count\" 2\r\n"));
        auto* package = qobject_cast<TPRAYDecompilerForm*>(Main().ActiveChildForm());
        QVERIFY(package);
        QCOMPARE(package->FileName(), FromNativePath(Path("ball.agents")));
        QVERIFY(package->PRAYFile());
        QCOMPARE(DescribePackage(*package->PRAYFile()),
                 std::string("AGNT Ball: Agent Type=0 Script Count=2\n"));

        // A fault is shown with its line, and the package is left as it was.
        const std::string built = ReadBytes(Path("ball.agents"));
        Main().MdiArea()->setActiveSubWindow(form->SubWindow());
        TypeLine(*form, "group");
        QTest::keyClick(form->Memo1, Qt::Key_F8);
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QVERIFY(Sink().messages[0].text.find("ball.ps") != std::string::npos);
        QVERIFY2(Sink().messages[0].text.find(
                     "line 6, column 1: expected a four-character block type") != std::string::npos,
                 Sink().messages[0].text.c_str());
        QCOMPARE(ReadBytes(Path("ball.agents")), built);
        QCOMPARE(Main().ActiveChildForm(), form);
    }

    // The source the package window writes under the name it proposes opens
    // in this window, and F8 there builds the package it came from again.
    void aSourceSavedFromThePackageWindowOpensAndBuildsHere() {
        std::string error;
        WriteBytes(Path("made.ps"), "\"en-GB\"\r\ngroup AGNT \"Ball\"\r\n\"Agent Type\" 0\r\n");
        QVERIFY2(BuildPRAYSourceFile(Path("made.ps"), Path("ball.agent"), {}, error),
                 error.c_str());
        auto* package = OpenDocument<TPRAYDecompilerForm>(Path("ball.agent"));
        QVERIFY(package && package->PRAYFile());
        const std::string blocks = DescribePackage(*package->PRAYFile());
        // Cancelled once to read the name proposed, then saved under it.
        package->SaveAsPRAYSource1Click();
        QCOMPARE(Dialogs().CallsOf(TDialogCall::Save).size(), 1);
        const std::string proposed = Path(ToAnsi(Dialogs().calls[0].fileName));
        Dialogs().QueuePath(FromNativePath(proposed));
        package->SaveAsPRAYSource1Click();
        QVERIFY(FileExists(proposed));

        Sink().messages.clear();
        TPRAYSourceForm* form = OpenDocument<TPRAYSourceForm>(proposed);
        QVERIFY2(form, Sink().messages.empty() ? "" : Sink().messages[0].text.c_str());
        QTest::keyClick(form->Memo1, Qt::Key_F8);
        QVERIFY(Sink().messages.empty());
        auto* built = qobject_cast<TPRAYDecompilerForm*>(Main().ActiveChildForm());
        QVERIFY(built && built != package && built->PRAYFile());
        QCOMPARE(DescribePackage(*built->PRAYFile()), blocks);
    }

    // A package beside the source that the window did not build (the one
    // the source was decompiled from, say) is replaced only when agreed;
    // the window's own builds are replaced as the source changes.
    void buildingAsksBeforeReplacingAPackageItDidNotBuild() {
        WriteBytes(Path("ball.agents"), "mine");
        TPRAYSourceForm* form =
            OpenSource("ball.ps", "\"en-GB\"\r\ngroup AGNT \"Ball\"\r\n\"Agent Type\" 0\r\n");
        QVERIFY(form);
        const int windows = Main().MdiArea()->subWindowList().size();
        Sink().QueueAnswer(TMessageAnswer::No);
        form->BuildPackage1Click();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
        QCOMPARE(ReadBytes(Path("ball.agents")), std::string("mine"));
        QCOMPARE(Main().MdiArea()->subWindowList().size(), windows);

        Sink().QueueAnswer(TMessageAnswer::Yes);
        form->BuildPackage1Click();
        const std::string first = ReadBytes(Path("ball.agents"));
        QVERIFY(first != "mine");

        Sink().messages.clear();
        Main().MdiArea()->setActiveSubWindow(form->SubWindow());
        TypeLine(*form, "\"Script Count\" 0");
        form->BuildPackage1Click();
        QVERIFY(Sink().messages.empty());
        QVERIFY(ReadBytes(Path("ball.agents")) != first);

        WriteBytes(Path("ball.agents"), "theirs");
        Sink().QueueAnswer(TMessageAnswer::No);
        form->BuildPackage1Click();
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(ReadBytes(Path("ball.agents")), std::string("theirs"));
    }

    // A source saved under its package's name would be built over itself,
    // and the window would hold the only copy of the text: that build is
    // refused, whatever the question about replacing would have been told.
    void aSourceNamedAsItsPackageIsNeverBuiltOverItself() {
        TPRAYSourceForm* form =
            OpenSource("ball.ps", "\"en-GB\"\r\ngroup AGNT \"Ball\"\r\n\"Agent Type\" 0\r\n");
        QVERIFY(form);
        Dialogs().QueuePath(FromNativePath(Path("ball.agents")));
        QVERIFY(form->SaveAs());
        const std::string source = ReadBytes(Path("ball.agents"));
        const int windows = Main().MdiArea()->subWindowList().size();
        Sink().QueueAnswer(TMessageAnswer::Yes);
        form->BuildPackage1Click();
        QCOMPARE(ReadBytes(Path("ball.agents")), source);
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QCOMPARE(Sink().messages[0].text, "The package would be written over its own source, \"" +
                                              Path("ball.agents") +
                                              "\"; name the package another file.");
        QCOMPARE(Main().MdiArea()->subWindowList().size(), windows);
    }
};

QTEST_MAIN(PRAYSourceFormTest)
#include "PRAYSourceFormTest.moc"
