// The catalogue editor: edits ask to be saved, a failed save keeps them,
// lines are coloured and layout faults underlined with their reason in the
// status line. What it shares with every text window is checked by
// CatalogueFormSafetyTest.
#include "aids/ui/unitCatalogueForm.h"
#include "shell/ui/DocumentKinds.h"
#include "support/TestPaths.h"
#include "support/ui/ScriptedDialogService.h"
#include "support/ui/WindowTest.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QTextBlock>

namespace {

// The entries the window gives a line: "start+length:font" with the font
// named k(eyword), c(omment) or f(ault).
QString Format(TCatalogueEditorForm* form, int line, const QString& text) {
    TFormatLineArray entries;
    std::memset(entries.data(), 0x3F, sizeof(entries));
    form->Memo1->OnFormatLine(line, text, entries);
    const TCatalogueTextStyles& styles = CatalogueTextStyles();
    QStringList out;
    for (const TFormatEntry& e : entries) {
        if (e.start == kFormatEndMarker)
            break;
        const char* name = e.font == &styles.keyword   ? "k"
                           : e.font == &styles.comment ? "c"
                           : e.font == &styles.fault   ? "f"
                                                       : "?";
        out << QString("%1+%2:%3").arg(e.start).arg(e.length).arg(name);
    }
    return out.join(' ');
}

} // namespace

class CatalogueFormTest : public TWindowTest {
    Q_OBJECT

    TCatalogueEditorForm* OpenForm(const std::string& path) {
        auto* form = new TCatalogueEditorForm(Session());
        Main().AddChildForm(form);
        form->Open(QString::fromStdString(path));
        return form;
    }

private slots:
    void init() {
        StartSession();
        QVERIFY(OpenMainWindow());
    }
    void cleanup() { EndSession(); }

    void editsAskToBeSavedOnClosing() {
        const std::string path = Path("a.catalogue");
        WriteBytes(path, "TAG \"a\"\r\n\"x\"\r\n");
        TCatalogueEditorForm* form = OpenForm(path);
        QPointer<QMdiSubWindow> frame = form->SubWindow();
        form->Memo1->setFocus();
        QTest::keyClicks(form->Memo1, "\"y\"");
        QVERIFY(form->Modified());
        Sink().QueueAnswer(TMessageAnswer::Cancel);
        frame->close();
        QVERIFY(frame);
        QCOMPARE(Sink().messages.back().text, "Do you want to save " + path + "?");
        Sink().QueueAnswer(TMessageAnswer::Yes);
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frame);
        QCOMPARE(ReadBytes(path), std::string("\"y\"TAG \"a\"\r\n\"x\"\r\n"));
    }

    void failedSaveKeepsTheEdits() {
        const std::string path = Path("a.catalogue");
        WriteBytes(path, "TAG \"a\"\n");
        TCatalogueEditorForm* form = OpenForm(path);
        QTest::keyClicks(form->Memo1, "# more");
        // A folder in the file's place: nothing can be renamed over it.
        QVERIFY(QFile::remove(QString::fromStdString(path)));
        QVERIFY(QDir().mkdir(QString::fromStdString(path)));
        QVERIFY(!form->Save());
        QVERIFY(form->Modified());
        QCOMPARE(Sink().messages.back().icon, TMessageIcon::Error);
        QCOMPARE(form->Lines().front(), std::string("# moreTAG \"a\""));
    }

    void untitledSaveAsksForAName() {
        TScriptedDialogService dialogs(Session());
        auto* form = new TCatalogueEditorForm(Session());
        Main().AddChildForm(form);
        form->New();
        QCOMPARE(form->windowTitle(), QString("Untitled - Catalogue Editor"));
        QTest::keyClicks(form->Memo1, "TAG \"t\"");
        dialogs.QueuePath(QString::fromStdString(Path("new.catalogue")));
        QVERIFY(form->Save());
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(dialogs.calls[0].filter,
                 QString("Catalogue Files|*.catalogue|All Files (*.*)|*.*"));
        QCOMPARE(dialogs.calls[0].defaultExt, QString("catalogue"));
        QCOMPARE(ReadBytes(Path("new.catalogue")), std::string("TAG \"t\"\r\n"));
        QVERIFY(!form->Modified());
    }

    void linesAreColouredAndFaultsUnderlined() {
        const std::string path = Path("a.catalogue");
        WriteBytes(path, "# Lobes\r\nARRAY \"Lobes\" 3 # three\r\n\"a\"\r\n\"b\r\ntag \"x\"\r\n");
        TCatalogueEditorForm* form = OpenForm(path);
        QCOMPARE(Format(form, 0, "# Lobes"), QString("1+6:c"));
        QCOMPARE(Format(form, 1, "ARRAY \"Lobes\" 3 # three"), QString("0+5:k 14+1:f"));
        QCOMPARE(Format(form, 3, "\"b"), QString("0+2:f"));
        QCOMPARE(Format(form, 4, "tag \"x\""), QString(""));
        QCOMPARE(Format(form, 5, "name # note"), QString("6+5:c"));
        const TCatalogueTextStyles& styles = CatalogueTextStyles();
        QCOMPARE(styles.keyword.color, QColor(128, 0, 128));
        QCOMPARE(styles.comment.color, QColor(0, 128, 0));
        QCOMPARE(styles.keyword.font, form->Memo1->font());
        QVERIFY(styles.fault.font.underline());
        QCOMPARE(styles.fault.color, QColor(Qt::red));

        form->Memo1->setFocus();
        QTextCursor cursor(form->Memo1->document()->findBlockByNumber(1));
        form->Memo1->setTextCursor(cursor);
        QCOMPARE(Main().StatusText(),
                 QString("ARRAY \"Lobes\" declares 3 strings, but 2 follow it."));
        form->Memo1->setTextCursor(QTextCursor(form->Memo1->document()->findBlockByNumber(3)));
        QCOMPARE(Main().StatusText(), QString("This string has no closing quotation mark."));
        form->Memo1->setTextCursor(QTextCursor(form->Memo1->document()->findBlockByNumber(0)));
        QCOMPARE(Main().StatusText(), QString());
        // Mending the string mends the count too.
        form->Memo1->setTextCursor(QTextCursor(form->Memo1->document()->findBlockByNumber(3)));
        form->Memo1->moveCursor(QTextCursor::EndOfBlock);
        QTest::keyClicks(form->Memo1, "\"");
        QTest::keyClick(form->Memo1, Qt::Key_Return);
        QTest::keyClicks(form->Memo1, "\"c\"");
        QVERIFY(form->Faults().empty());
    }

    void registeredForCatalogueFiles() {
        RegisterCatalogueEditor(Session());
        QCOMPARE(Kinds().OpenFilterText(),
                 QString("Catalogue Files (*.catalogue)|*.catalogue|All Files (*.*)|*.*"));
        const std::string path = Path("b.CATALOGUE");
        WriteBytes(path, "TAG \"b\"\r\n");
        auto* form = OpenDocument<TCatalogueEditorForm>(path);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Catalogue Editor - b.CATALOGUE"));
        QCOMPARE(form->Lines(), std::vector<std::string>{"TAG \"b\""});
    }
};

QTEST_MAIN(CatalogueFormTest)
#include "CatalogueFormTest.moc"
