// The PRAY source window driven through its real widgets: opening a ".ps"
// file, its colouring, and F8 building the package and opening it.
#include "aids/ui/unitPRAYSourceForm.h"
#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "editor/ui/CAOSSyntaxMemo.h"
#include "packages/AgentClasses.h"
#include "packages/DescribePackage.h"
#include "packages/ui/PackageWindowFixture.h"
#include "packages/ui/unitPRAYDecompiler.h"
#include "shell/ui/DocumentKinds.h"

#include <QMdiArea>
#include <QTextCursor>
#include <QtTest>

#include <memory>

namespace {

std::string ReadFile(const std::string& path) {
    std::string bytes, error;
    if (!ReadWholeFile(path, bytes, error))
        return "<" + error + ">";
    return bytes;
}

} // namespace

class PRAYSourceFormTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TPackageWindowFixture> fixture;
    TOrvoMainForm* main = nullptr;

    std::string Path(const std::string& name) const { return fixture->dir->File(name); }

    TPRAYSourceForm* OpenSource(const std::string& name, const std::string& text) {
        std::string error;
        if (!WriteFileAtomically(Path(name), text, error))
            return nullptr;
        OpenFileByExtension(*main, FromNativePath(Path(name)));
        return qobject_cast<TPRAYSourceForm*>(main->ActiveChildForm());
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
        fixture = std::make_unique<TPackageWindowFixture>();
        QVERIFY(fixture->Exposed());
        main = &fixture->Main();
        RegisterPackageEditor(fixture->Session());
        RegisterPRAYSourceEditor(fixture->Session());
    }
    void cleanupTestCase() { fixture.reset(); }
    void init() { fixture->Begin(); }
    void cleanup() { fixture->End(); }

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
        QVERIFY(fixture->sink.messages.empty());
        QCOMPARE(ReadFile(Path("ball.ps")),
                 std::string("\"en-GB\"\r\ngroup AGNT \"Ball\"\r\n\"Agent Type\" 0\r\n"
                             "\"Script Count\" 2\r\n"));
        auto* package = qobject_cast<TPRAYDecompilerForm*>(main->ActiveChildForm());
        QVERIFY(package);
        QCOMPARE(package->FileName(), FromNativePath(Path("ball.agents")));
        QVERIFY(package->PRAYFile());
        QCOMPARE(DescribePackage(*package->PRAYFile()),
                 std::string("AGNT Ball: Agent Type=0 Script Count=2\n"));

        // A fault is shown with its line, and the package is left as it was.
        const std::string built = ReadFile(Path("ball.agents"));
        main->MdiArea()->setActiveSubWindow(form->SubWindow());
        TypeLine(*form, "group");
        QTest::keyClick(form->Memo1, Qt::Key_F8);
        QCOMPARE(fixture->sink.messages.size(), size_t(1));
        QCOMPARE(fixture->sink.messages[0].icon, TMessageIcon::Error);
        QVERIFY(fixture->sink.messages[0].text.find("ball.ps") != std::string::npos);
        QVERIFY2(fixture->sink.messages[0].text.find(
                     "line 6, column 1: expected a four-character block type") != std::string::npos,
                 fixture->sink.messages[0].text.c_str());
        QCOMPARE(ReadFile(Path("ball.agents")), built);
        QCOMPARE(main->ActiveChildForm(), form);
    }
};

QTEST_MAIN(PRAYSourceFormTest)
#include "PRAYSourceFormTest.moc"
