#include "caos/ui/unitCAOSReference.h"
#include "caos/unitSyntaxInformation.h"
#include "shell/ui/DockPanel.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace {

const char* const kReferenceData = "face,Face number,integer,0,0,,The face\n"
                                   "face,Face name,string,0,0,,The face's name\n"
                                   "targ,Target,agent,0,0,,The target\n"
                                   "targ,Set target,command,1,agent,agent,0,,Sets the target\n"
                                   "rand,Random,integer,2,integer,low,integer,high,0,,"
                                   "A number from low to high\n"
                                   "va00,Variable,variable,0,0,,\n"
                                   "posx,X,float,0,0,,\n"
                                   "doif,If,command,1,condition,cond,0,,\n"
                                   "eq,Equal,condition,0,0,,\n";

} // namespace

class CAOSReferenceTest : public TWindowTest {
    Q_OBJECT
private:
    TCAOSRefForm* reference = nullptr;

    void Choose(int category) {
        reference->ComboBox1->setCurrentIndex(category);
        reference->ComboBox1Change();
    }
    void ChooseKeyword(const QString& name) {
        reference->ComboBox2->setCurrentIndex(reference->ComboBox2->findText(name));
        reference->ComboBox2Change();
    }

private slots:
    void initTestCase() { QVERIFY(OpenMainWindow()); }
    void cleanupTestCase() { EndSession(); }
    void init() {
        BeginTest();
        Session().SyntaxData().Clear();
        Session().SyntaxData().LoadFromText(kReferenceData);
        reference = new TCAOSRefForm(Session().SyntaxData(), Session().MessageSink());
        Main().SetCAOSReferenceWindow(reference);
        reference->show();
    }
    void cleanup() {
        delete DockOf(reference);
        EndTest();
    }

    void startsWithTheEightCategoriesAndNoChoice() {
        QCOMPARE(Texts(*reference->ComboBox1),
                 QStringList({"command", "non-command", "variable", "integer", "float", "string",
                              "byte-string", "agent"}));
        QCOMPARE(reference->ComboBox1->currentIndex(), -1);
        QCOMPARE(reference->ComboBox2->count(), 0);
        QCOMPARE(reference->windowTitle(), QString("CAOS Reference"));
        QVERIFY(reference->isVisible());
    }

    void eachCategoryListsItsRecordsInFileOrder_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("command") << 0 << QStringList{"targ", "doif"};
        QTest::newRow("non-command")
            << 1 << QStringList{"face", "face", "targ", "rand", "va00", "posx", "eq"};
        QTest::newRow("variable") << 2 << QStringList{"va00"};
        QTest::newRow("integer") << 3 << QStringList{"face", "rand"};
        QTest::newRow("float") << 4 << QStringList{"posx"};
        QTest::newRow("string") << 5 << QStringList{"face"};
        QTest::newRow("byte-string") << 6 << QStringList{};
        QTest::newRow("agent") << 7 << QStringList{"targ"};
    }
    void eachCategoryListsItsRecordsInFileOrder() {
        QFETCH(int, category);
        QFETCH(QStringList, names);
        Choose(category);
        QCOMPARE(Texts(*reference->ComboBox2), names);
    }

    void describesTheRecordOfTheChosenCategory() {
        Choose(0);
        ChooseKeyword("targ");
        QVERIFY(reference->Memo1->toPlainText().contains("Long Desc: Sets the target\n"));
        Choose(1);
        ChooseKeyword("face");
        // The last non-command record of the name.
        QVERIFY(reference->Memo1->toPlainText().contains("Return Type: string\n"));
    }

    void twoParameterKeywordShowsElevenLines() {
        Choose(3);
        ChooseKeyword("rand");
        QCOMPARE(reference->Memo1->document()->blockCount(), 11);
        QCOMPARE(reference->Memo1->toPlainText(),
                 QString("Keyword: rand\nLong Desc: A number from low to high\n"
                         "Short Desc: Random\nReturn Type: integer\n\nIt has 2 parameters.\n"
                         "\nParam 1 is named low and of type integer.\n"
                         "\nParam 2 is named high and of type integer.\n"));
        Choose(2);
        ChooseKeyword("va00");
        QVERIFY(reference->Memo1->toPlainText().endsWith("It has 0 parameters.\n"));
    }

    void choosingACategoryClearsTheKeywordButKeepsTheDescription() {
        Choose(4);
        ChooseKeyword("posx");
        const QString description = reference->Memo1->toPlainText();
        Choose(0);
        QCOMPARE(reference->ComboBox2->currentIndex(), -1);
        QCOMPARE(reference->Memo1->toPlainText(), description);
    }

    void searchFiltersTheKeywordsOfEveryCategoryAsOneTypes() {
        QTest::keyClicks(reference->Search1, "A");
        // no category chosen: the first one holding a match is taken
        QCOMPARE(reference->ComboBox1->currentIndex(), 0);
        QCOMPARE(Texts(*reference->ComboBox2), QStringList({"targ"}));
        Choose(3); // integer
        QCOMPARE(Texts(*reference->ComboBox2), QStringList({"face", "rand"}));
        QTest::keyClicks(reference->Search1, "N");
        QCOMPARE(reference->ComboBox1->currentIndex(), 3);
        QCOMPARE(Texts(*reference->ComboBox2), QStringList({"rand"}));
        QTest::keyClick(reference->Search1, Qt::Key_Return);
        QCOMPARE(reference->ComboBox2->currentText(), QString("rand"));
        QVERIFY(reference->Memo1->toPlainText().startsWith("Keyword: rand\n"));
        // a text no integer holds moves to a category that has it
        reference->Search1->setText("pos");
        QCOMPARE(reference->ComboBox1->currentIndex(), 1);
        QCOMPARE(Texts(*reference->ComboBox2), QStringList({"posx"}));
        reference->Search1->setText("zzz");
        QCOMPARE(reference->ComboBox2->count(), 0);
        QTest::keyClick(reference->Search1, Qt::Key_Return);
        QVERIFY(reference->Memo1->toPlainText().startsWith("Keyword: rand\n"));
        // an empty search lists the whole category again
        reference->Search1->clear();
        QCOMPARE(reference->ComboBox2->count(), 7);
        // the editor's sync shows its keyword whatever was searched for
        reference->Search1->setText("rand");
        reference->ShowKeyword("doif");
        QCOMPARE(reference->Search1->text(), QString());
        QCOMPARE(reference->ComboBox2->currentText(), QString("doif"));
        QCOMPARE(Texts(*reference->ComboBox2), QStringList({"targ", "doif"}));
    }

    void aNameGoneFromTheDatabaseRaisesTheAssertion() {
        Choose(4);
        ChooseKeyword("posx");
        const QString description = reference->Memo1->toPlainText();
        Choose(2);
        reference->ComboBox2->setCurrentIndex(0);
        Session().SyntaxData().Clear();
        Sink().messages.clear();
        emit reference->ComboBox2->activated(0);
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text, std::string("syntaxdata::GetKeywordData returned nil for "
                                                      "CAOS ref (unitCAOSReference, line 63)"));
        QCOMPARE(Sink().messages[0].icon, TMessageIcon::Error);
        QCOMPARE(reference->Memo1->toPlainText(), description);
    }

    void floatsInADockOfItsOwnOverTheMainWindow() {
        QDockWidget* dock = DockOf(reference);
        QVERIFY(dock);
        QVERIFY(dock->isFloating());
        QCOMPARE(dock->windowTitle(), QString("CAOS Reference"));
        QCOMPARE(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea);
        QVERIFY(!reference->IsDocked());
        QCOMPARE(Main().PanelDockLeft()->Extent(), 0);
    }

    void closingWhileDockedHidesItAndCollapsesThePanel() {
        TDockPanel* panel = Main().PanelDockLeft();
        Main().DockWindow(panel, reference);
        QVERIFY(reference->IsDocked());
        QTRY_VERIFY(panel->Extent() > 0);
        QPointer<TCAOSRefForm> alive(reference);
        reference->close();
        QVERIFY(alive);
        QVERIFY(!reference->isVisible());
        QTRY_COMPARE(panel->Extent(), 0);
        QVERIFY(reference->IsDocked());
    }

    // What the toolkit does when the user drops the window on a panel and
    // drags it off again.
    void droppedOnAPanelItOpensItAndDraggedOffItCollapses() {
        QDockWidget* dock = DockOf(reference);
        Main().addDockWidget(Qt::TopDockWidgetArea, dock);
        dock->setFloating(false);
        QVERIFY(reference->IsDocked());
        QTRY_COMPARE(Main().PanelDockTop()->Extent(),
                     (Main().height() - Main().menuBar()->height()) / 3);
        dock->setFloating(true);
        QVERIFY(!reference->IsDocked());
        QVERIFY(reference->isVisible());
        QTRY_COMPARE(Main().PanelDockTop()->Extent(), 0);
    }
};

QTEST_MAIN(CAOSReferenceTest)
#include "CAOSReferenceTest.moc"
