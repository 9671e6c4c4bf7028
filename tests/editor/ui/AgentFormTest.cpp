#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "caos/ui/unitCAOSReference.h"
#include "editor/EditorFixture.h"
#include "editor/ui/CompletionPopup.h"
#include "editor/ui/FindReplaceDialog.h"
#include "editor/ui/KeywordToolTip.h"
#include "editor/ui/MemoPixels.h"
#include "editor/ui/ScriptNavigator.h"
#include "editor/ui/unitAgentForm.h"
#include "support/TestPaths.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
constexpr QRgb kBlue = 0x0000FF, kPurple = 0x800080, kGreen = 0x008000, kRed = 0xFF0000;
constexpr QRgb kBlack = 0x000000;
} // namespace

class AgentFormTest : public TWindowTest {
    Q_OBJECT
private:
    TAgentForm* form = nullptr;

    TEditorOptions& Options() { return Session().EditorOptions(); }
    TSyntaxMemo& Memo() { return *form->SyntaxMemo; }
    int Beeps() const { return int(Dialogs().CallsOf(TDialogCall::Beep).size()); }
    void SetText(const QString& text) { Memo().setPlainText(text); }
    void PutCaret(int line, int column = 0) {
        QTextCursor cursor(Memo().document()->findBlockByNumber(line));
        cursor.setPosition(cursor.position() + column);
        Memo().setTextCursor(cursor);
    }
    QString Line(int n) { return Memo().document()->findBlockByNumber(n).text(); }
    QAction* Edit(const QString& caption) {
        for (QAction* action : form->Edit1->actions())
            if (action->text() == caption)
                return action;
        qFatal("no Edit item %s", qPrintable(caption));
    }
    QColor InkOf(int line, int first, int last) {
        return Ink(Painted(Memo()), CellsRect(Memo(), line, first, last));
    }

private slots:
    void initTestCase() {
        QVERIFY(OpenMainWindow());
        LoadEditorFixture(Session().SyntaxData());
    }
    void cleanupTestCase() { EndSession(); }
    void init() {
        BeginTest();
        Options() = TEditorOptions{true, false, true, false, false};
        form = new TAgentForm(Session());
        Main().AddChildForm(form);
        form->SubWindow()->resize(600, 400);
        QCoreApplication::processEvents();
    }
    void cleanup() { EndTest(); }

    void styles() {
        const TAgentTextStyles& s = AgentTextStyles();
        QCOMPARE(s.keyword.color, QColor(kBlue));
        QCOMPARE(s.string.color, QColor(kPurple));
        QCOMPARE(s.comment.color, QColor(kGreen));
        QCOMPARE(s.error.color, QColor(kRed));
        QVERIFY(s.error.font.bold() && !s.normal.font.bold());
        QCOMPARE(s.normal.font.pointSize(), 8);
        const QFontMetricsF metrics(Memo().font());
        QCOMPARE(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
        QCOMPARE(Memo().TabStops(), 2);
    }

    void coloursKeywordsStringsCommentsAndFaultyLines() {
        Options().SyntaxCheck = true;
        SetText("\ninst\nouts \"hi\"\n  * note\nsetv 1 2\nouts \"x\"y");
        PutCaret(0);
        QVERIFY(Near(InkOf(1, 0, 4), kBlue));
        QVERIFY(Near(InkOf(2, 0, 4), kBlue));
        QVERIFY(Near(InkOf(2, 5, 9), kPurple));
        QVERIFY(Near(InkOf(3, 0, 8), kGreen));
        QVERIFY(Near(InkOf(4, 0, 8), kRed));
        QVERIFY(Near(InkOf(5, 0, 9), kRed));
        const int boldInk = InkCount(Painted(Memo()), CellsRect(Memo(), 4, 0, 8));
        // On the caret line the faulty statement keeps its colours, in the regular weight.
        PutCaret(4, 8);
        QVERIFY(Near(InkOf(4, 0, 4), kBlue));
        QVERIFY(Near(InkOf(4, 5, 8), kBlack));
        QVERIFY(InkCount(Painted(Memo()), CellsRect(Memo(), 4, 0, 8)) < boldInk);
        // A string closed in mid-token is red on the caret line too.
        PutCaret(5, 9);
        QVERIFY(Near(InkOf(5, 0, 4), kRed));
    }

    void withColourCodingOffEverythingIsInTheTextColour() {
        Options().ColorCode = false;
        SetText("inst\n* note");
        PutCaret(1);
        QVERIFY(Near(InkOf(0, 0, 4), kBlack));
        QVERIFY(Near(InkOf(1, 1, 6), kBlack));
    }

    void statusBarShowsTheCaretLinesErrorText() {
        Options().SyntaxCheck = true;
        SetText("inst\nsetv 1 2\nouts \"x\"y");
        Memo().setFocus();
        const struct {
            int line;
            const char* text;
        } cases[] = {
            {0, "Line 0, no problems."},
            {1, "Line 1, mismatch on token 2 expected variable got integer."},
            {2, "Line 2, string closed but token continues."},
        };
        for (const auto& c : cases) {
            PutCaret(c.line);
            Painted(Memo());
            QTest::keyClick(&Memo(), Qt::Key_Home);
            QCOMPARE(Main().StatusText(), QString::fromLatin1(c.text));
        }
    }

    // Lines typed or opened that once put the colouring out of step with the
    // tokens: they are coloured, and colour coding stays on without a message.
    void unusualBlanksAndBytesKeepColourCodingOn() {
        const struct {
            bool typed;
            std::string text;
            int keywordFirst, keywordLast;
        } cases[] = {
            {true, "new:  simp 3", 0, 10},
            {false, "\f\finst\r\n", 2, 6},
            {false, std::string("inst \x01\xFF\0\r\n", 10), 0, 4},
        };
        for (const auto& c : cases) {
            if (c.typed) {
                SetText("");
                Memo().setFocus();
                QTest::keyClicks(&Memo(), QString::fromStdString(c.text));
            } else {
                std::string error;
                QVERIFY(WriteFileAtomically(Path("odd.cos"), c.text, error));
                QVERIFY(form->Open(FromNativePath(Path("odd.cos"))));
            }
            // A second line takes the caret, which would darken the cells.
            Memo().moveCursor(QTextCursor::End);
            Memo().textCursor().insertText("\n");
            QVERIFY2(Near(InkOf(0, c.keywordFirst, c.keywordLast), kBlue), c.text.c_str());
            QCoreApplication::processEvents();
            QVERIFY(Options().Colouring());
            QCOMPARE(Sink().messages.size(), size_t(0));
        }
    }

    void autoIndentFollowsTheBlocksAbove() {
        Options().AutoIndent = true;
        SetText("iscr\ndoif va00 eq 1");
        PutCaret(1, 14);
        Memo().setFocus();
        QTest::keyClick(&Memo(), Qt::Key_Return);
        QCOMPARE(Line(2), QString("    "));
        QTest::keyClicks(&Memo(), "endi");
        QTest::keyClick(&Memo(), Qt::Key_Return);
        QCOMPARE(Line(2), QString("    endi"));
        QCOMPARE(Line(3), QString("  "));
        QCOMPARE(Memo().textCursor().positionInBlock(), 2);
        Options().AutoIndent = false;
        QTest::keyClick(&Memo(), Qt::Key_Return);
        QCOMPARE(Line(4), QString());
    }

    // Return that closed a message box over the memo is released in it; no
    // new line was typed there, so none is indented.
    void aReturnPressedElsewhereIndentsNothing() {
        Options().AutoIndent = true;
        SetText("iscr\ndoif va00 eq 1\n  outs \"x\"");
        PutCaret(2, 10);
        Memo().setFocus();
        QTest::keyRelease(&Memo(), Qt::Key_Return);
        QCOMPARE(Line(2), QString("  outs \"x\""));
        QCOMPARE(Memo().textCursor().positionInBlock(), 10);
        // Nor does Return that took a keyword from the completion list.
        SetText("iscr\ndoif va00 eq 1\n  ou");
        PutCaret(2, 4);
        QTest::keyClick(&Memo(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(form->Completion->Names(), QStringList({"outs"}));
        QTest::keyClick(&Memo(), Qt::Key_Return);
        QCOMPARE(Memo().toPlainText(), QString("iscr\ndoif va00 eq 1\n  outs"));
        Options().AutoIndent = false;
    }

    void syntaxCheckListsTheFaultyLineAndItsKeywords() {
        SetText("inst 5\nendm");
        PutCaret(1, 2);
        QVERIFY(form->ListBox1->isHidden());
        form->SyntaxCheck1->trigger();
        QVERIFY(!form->ListBox1->isHidden());
        QVERIFY(Options().ShowSyntaxArea);
        QCOMPARE(form->ListBox1->count(), 2);
        QCOMPARE(form->ListBox1->item(0)->text(), QString("line 0: too many parameters"));
        QCOMPARE(form->ListBox1->item(1)->text(), QString("   'inst' (command): (no parameters)"));
        form->ListBox1Click(form->ListBox1->item(1));
        QCOMPARE(Memo().textCursor().position(), 9);
        form->ListBox1Click(form->ListBox1->item(0));
        QCOMPARE(Memo().textCursor().position(), 0);
        QVERIFY(!Memo().textCursor().hasSelection());
    }

    void indentSetsEveryLineToItsBlockDepthInOneUndoStep() {
        SetText("iscr\n\t doif va00 eq 1\nsetv va00 1\n  \n      endi\nendm");
        form->Indent1->trigger();
        QCOMPARE(Memo().toPlainText(),
                 QString("iscr\n  doif va00 eq 1\n    setv va00 1\n\n  endi\nendm"));
        QVERIFY(Sink().messages.empty());
        Memo().undo();
        QCOMPARE(Memo().toPlainText(),
                 QString("iscr\n\t doif va00 eq 1\nsetv va00 1\n  \n      endi\nendm"));
    }

    void syntaxCheckAddsTheBlockFindingsAfterTheLineEntries() {
        SetText("iscr\ndoif va00 eq 1\ninst 5\nendm");
        form->SyntaxCheck1->trigger();
        QCOMPARE(form->ListBox1->count(), 3);
        QCOMPARE(form->ListBox1->item(0)->text(), QString("line 2: too many parameters"));
        QCOMPARE(form->ListBox1->item(2)->text(),
                 QString("line 1: 'doif' is not closed by 'endi'"));
        form->ListBox1Click(form->ListBox1->item(2));
        QCOMPARE(Memo().textCursor().blockNumber(), 1);
    }

    void hoverShowsTheKeywordWithTheCaretsParameterInBold() {
        SetText("iscr\nsetv va00 rand 1 2");
        PutCaret(1, 15); // on the 1, rand's first parameter
        const QRect rand = Memo().cursorRect(QTextCursor(Memo().document()->findBlockByNumber(1)));
        const int cx = QFontMetrics(Memo().font()).horizontalAdvance(QLatin1Char('X'));
        auto* tip = form->findChild<TKeywordToolTip*>();
        QVERIFY(tip);
        QCOMPARE(
            tip->TextAt(QPoint(rand.left() + 10 * cx + cx / 2, rand.center().y())),
            QString("<b>rand</b> (integer)<br><b>low (integer)</b>, high (integer)<br>Random"));
        QCOMPARE(tip->TextAt(QPoint(rand.left() + 1 * cx + cx / 2, rand.center().y())),
                 QString("<b>setv</b> (command)<br>var (variable), value (anything)<br>Set"));
        QCOMPARE(tip->TextAt(QPoint(rand.left() + 4 * cx + cx / 2, rand.center().y())), QString());
    }

    void completionOffersWhatFitsFiltersAsYouTypeAndInserts() {
        SetText("iscr\nsetv ");
        PutCaret(1, 5);
        Memo().setFocus();
        QTest::keyClick(&Memo(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(form->Completion->isVisible());
        QCOMPARE(form->Completion->Names(), QStringList({"va00"}));
        form->Completion->hide();
        SetText("iscr\nta");
        PutCaret(1, 2);
        QTest::keyClick(&Memo(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(form->Completion->Names(), QStringList({"targ"}));
        QTest::keyClick(&Memo(), Qt::Key_Backspace);
        QCOMPARE(form->Completion->Names(), QStringList({"targ"}));
        QTest::keyClick(&Memo(), Qt::Key_Backspace);
        QVERIFY(form->Completion->Names().size() > 5);
        QTest::keyClicks(&Memo(), "ou");
        QCOMPARE(form->Completion->Names(), QStringList({"outs"}));
        QTest::keyClick(&Memo(), Qt::Key_Tab);
        QVERIFY(!form->Completion->isVisible());
        QCOMPARE(Line(1), QString("outs"));
        // Enter inserts too, and inserts no line break
        SetText("doif va00 e");
        PutCaret(0, 11);
        QTest::keyClick(&Memo(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(form->Completion->Names(), QStringList({"eq"}));
        QTest::keyClick(&Memo(), Qt::Key_Return);
        QCOMPARE(Memo().toPlainText(), QString("doif va00 eq"));
        // nothing fits inside a string: the list stays closed
        SetText("outs \"se");
        PutCaret(0, 8);
        QTest::keyClick(&Memo(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(!form->Completion->isVisible());
    }

    void outlineListsThePartsAndSubroutinesAndJumps() {
        SetText("inst\nscrp 2 21 1000 9\n  gsub tick\n  stop\n  subr tick\n  retn\nendm\n"
                "rscr\ninst");
        form->Outline->Refresh();
        QCOMPARE(Texts(*form->Outline), QStringList({"install script", "scrp 2 21 1000 9 (event 9)",
                                                     "    subr tick", "rscr (removal script)"}));
        form->Outline->setCurrentIndex(3);
        emit form->Outline->activated(3);
        QCOMPARE(Memo().textCursor().blockNumber(), 7);
        // Go to Subroutine from the gsub line, and by Ctrl+click on it
        PutCaret(2, 8);
        form->GoToSubroutine1->trigger();
        QCOMPARE(Memo().textCursor().blockNumber(), 4);
        PutCaret(0);
        const QRect gsubLine =
            Memo().cursorRect(QTextCursor(Memo().document()->findBlockByNumber(2)));
        const int cx = QFontMetrics(Memo().font()).horizontalAdvance(QLatin1Char('X'));
        QTest::mouseClick(Memo().viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(gsubLine.left() + 8 * cx, gsubLine.center().y()));
        QCOMPARE(Memo().textCursor().blockNumber(), 4);
        // a gsub without its subr leaves the caret where it is
        SetText("gsub nowhere");
        PutCaret(0, 6);
        QVERIFY(!form->Outline->GoToSubroutine());
        QCOMPARE(Memo().textCursor().position(), 6);
    }

    void findGoesForwardOnlyAndBeepsWithoutAMatch() {
        SetText("abc\nAbc abc");
        PutCaret(0);
        QVERIFY(form->FindDialog1Find("Abc"));
        QCOMPARE(Memo().textCursor().selectionStart(), 4);
        QVERIFY(form->FindDialog1Find("abc"));
        QCOMPARE(Memo().textCursor().selectionStart(), 8);
        QCOMPARE(Beeps(), 0);
        QVERIFY(!form->FindDialog1Find("abc"));
        QCOMPARE(Beeps(), 1);
        QCOMPARE(Memo().textCursor().selectionStart(), 8);
    }

    void replaceAllStopsAfterTheLastOriginalOccurrence() {
        SetText("a b\na");
        PutCaret(0);
        form->ReplaceDialog1->FindEdit->setText("a");
        form->ReplaceDialog1->ReplaceEdit->setText("aa");
        form->ReplaceDialog1->ReplaceAllButton->click();
        QCOMPARE(Memo().toPlainText(), QString("aa b\naa"));
        QCOMPARE(Beeps(), 1);
    }

    // One Undo from the Edit menu takes back every replacement of Replace
    // All, not only the last, and Redo puts them all back.
    void replaceAllIsOneUndoStep() {
        SetText("a b a\na");
        PutCaret(0);
        form->ReplaceDialog1->FindEdit->setText("a");
        form->ReplaceDialog1->ReplaceEdit->setText("cc");
        form->ReplaceDialog1->ReplaceAllButton->click();
        QCOMPARE(Memo().toPlainText(), QString("cc b cc\ncc"));
        Edit("&Undo")->trigger();
        QCOMPARE(Memo().toPlainText(), QString("a b a\na"));
        Memo().redo();
        QCOMPARE(Memo().toPlainText(), QString("cc b cc\ncc"));
    }

    // Find and Replace match the find text exactly: a no-break space (0xA0
    // in a file) is no space, either way round.
    void findAndReplaceTellANoBreakSpaceFromASpace() {
        const QChar nbsp(0xA0);
        SetText(QString("sets va00 \"a") + nbsp + "b\"\nsets va01 \"a b\"");
        PutCaret(0);
        QVERIFY(form->FindDialog1Find("a b"));
        QCOMPARE(Memo().textCursor().selectionStart(), 27);
        PutCaret(0);
        QVERIFY(form->FindDialog1Find(QString("a") + nbsp + "b"));
        QCOMPARE(Memo().textCursor().selectionStart(), 11);
        QVERIFY(!form->FindDialog1Find(QString("a") + nbsp + "b"));

        PutCaret(0);
        form->ReplaceDialog1->FindEdit->setText("a b");
        form->ReplaceDialog1->ReplaceEdit->setText("c");
        form->ReplaceDialog1->ReplaceAllButton->click();
        // The text's own lines: its plain text shows the no-break space as a space.
        const std::vector<std::string> lines = {std::string("sets va00 \"a") + '\xa0' + "b\"",
                                                "sets va01 \"c\""};
        QCOMPARE(form->Lines(), lines);
    }

    void replaceNeverReplacesASelectionThatIsNotTheFindText() {
        SetText("keep this");
        QTextCursor cursor(Memo().document());
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        Memo().setTextCursor(cursor);
        form->ReplaceDialog1->FindEdit->setText("zz");
        form->ReplaceDialog1->ReplaceEdit->setText("y");
        form->ReplaceDialog1->ReplaceButton->click();
        QCOMPARE(Memo().toPlainText(), QString("keep this"));
    }

    // Nothing is found by an empty find text, so nothing is replaced: not at
    // the caret, and Replace All does not replace there for ever.
    void replaceWithAnEmptyFindTextChangesNothing() {
        SetText("keep this");
        PutCaret(4);
        form->ReplaceDialog1->FindEdit->clear();
        form->ReplaceDialog1->ReplaceEdit->setText("y");
        form->ReplaceDialog1->ReplaceButton->click();
        QCOMPARE(Memo().toPlainText(), QString("keep this"));
        form->ReplaceDialog1->ReplaceAllButton->click();
        QCOMPARE(Memo().toPlainText(), QString("keep this"));
        QCOMPARE(Beeps(), 2);
    }

    // Find and Replace search their own window only, so they go once another
    // window is active: Replace All there changed a window out of sight. A
    // message box taking the keyboard makes no window active, and leaves them.
    void findAndReplaceGoWhenAnotherWindowBecomesActive() {
        Edit("&Find...")->trigger();
        Edit("&Replace...")->trigger();
        emit Main().MdiArea()->subWindowActivated(nullptr);
        QVERIFY(form->FindDialog1->isVisible() && form->ReplaceDialog1->isVisible());
        TAgentForm* second = new TAgentForm(Session());
        Main().AddChildForm(second);
        QCOMPARE(Main().ActiveChildForm(), second);
        QVERIFY(!form->FindDialog1->isVisible());
        QVERIFY(!form->ReplaceDialog1->isVisible());
        Main().MdiArea()->setActiveSubWindow(form->SubWindow());
        QVERIFY(!form->ReplaceDialog1->isVisible());
        Edit("&Replace...")->trigger();
        QVERIFY(form->ReplaceDialog1->isVisible());
    }

    void optionsMenuShowsAndTogglesTheSharedFlags() {
        Options() = TEditorOptions{false, true, false, true, false};
        emit form->Options1->aboutToShow();
        QVERIFY(!form->ColorCoding1->isChecked());
        QVERIFY(form->LiveSyntaxChecking1->isChecked());
        QVERIFY(!form->CAOSRefSync1->isChecked());
        QVERIFY(form->AutoIndent1->isChecked());
        form->ColorCoding1->trigger();
        form->ShowSyntaxArea1->trigger();
        QVERIFY(Options().ColorCode);
        QVERIFY(Options().ShowSyntaxArea);
        QVERIFY(!form->ListBox1->isHidden());
        QCOMPARE(form->MergedMenus().size(), 3);
    }

    // Inside the main window's area each script window shows or hides its
    // syntax area as it becomes active, following the option.
    void theSyntaxAreaFollowsTheOptionOnActivation() {
        TAgentForm* second = new TAgentForm(Session());
        Main().AddChildForm(second);
        QVERIFY(form->ListBox1->isHidden() && second->ListBox1->isHidden());
        Main().MdiArea()->setActiveSubWindow(form->SubWindow());
        form->SyntaxCheckClick();
        QVERIFY(Options().ShowSyntaxArea);
        QVERIFY(second->ListBox1->isHidden());
        Main().MdiArea()->setActiveSubWindow(second->SubWindow());
        QVERIFY(!second->ListBox1->isHidden());

        emit second->Options1->aboutToShow();
        second->ShowSyntaxArea1->trigger();
        QVERIFY(!Options().ShowSyntaxArea);
        QVERIFY(!form->ListBox1->isHidden());
        Main().MdiArea()->setActiveSubWindow(form->SubWindow());
        QVERIFY(form->ListBox1->isHidden());
    }

    void openAndSaveKeepTheLinesWithCRLF() {
        // A name beyond ASCII: paths are the file system's bytes, not 8-bit text.
        const std::string path = Path("caf\xC3\xA9 \xD0\xB6.cos");
        std::string error;
        QVERIFY(WriteFileAtomically(path, "inst\r\nendm\r\n", error));
        form->Open(FromNativePath(path));
        QCOMPARE(Memo().toPlainText(), QString("inst\nendm"));
        QVERIFY(!form->Modified());
        PutCaret(1, 4);
        QTest::keyClicks(&Memo(), " ");
        QVERIFY(form->Modified());
        form->Save();
        QVERIFY(!form->Modified());
        std::string bytes;
        QVERIFY(ReadWholeFile(path, bytes, error));
        QCOMPARE(bytes, std::string("inst\r\nendm \r\n"));
    }

    void referenceFollowsTheCaretLinesKeyword() {
        TCAOSRefForm& reference =
            *new TCAOSRefForm(Session().SyntaxData(), Session().MessageSink());
        const std::unique_ptr<QDockWidget> dock(Main().SetCAOSReferenceWindow(&reference));
        SetText("inst\nsetv va00 1");
        PutCaret(0);
        Memo().setFocus();
        QTest::keyClick(&Memo(), Qt::Key_Down);
        QCOMPARE(reference.ComboBox1->currentIndex(), 0);
        QCOMPARE(reference.ComboBox2->currentText(), QString("setv"));
        QVERIFY(reference.Memo1->toPlainText().startsWith("Keyword: setv\n"));
        Options().CAOSRefSync = false;
        QTest::keyClick(&Memo(), Qt::Key_Up);
        QCOMPARE(reference.ComboBox2->currentText(), QString("setv"));
    }
};

QTEST_MAIN(AgentFormTest)
#include "AgentFormTest.moc"
