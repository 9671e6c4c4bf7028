// The CAOS Calculator driven through its widgets: pages follow the kind, each
// kind's fragment reaches the real clipboard, and closing only minimises.
#include "aids/ui/unitCAOSCalculator.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>

namespace {

void Type(QComboBox* box, const QString& text) {
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), text);
}

} // namespace

class CalculatorFormTest : public TWindowTest {
    Q_OBJECT

    TCAOSCalculatorForm* form_ = nullptr;

    QString CopiedFragment() {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();
        if (form_->Edit1->text() != copied)
            return "Edit1 holds " + form_->Edit1->text() + ", the clipboard " + copied;
        return copied;
    }

private slots:
    void init() {
        StartSession();
        QVERIFY(OpenMainWindow());
        form_ = CreateCAOSCalculator(Main());
        form_->SubWindow()->showNormal();
    }
    void cleanup() { EndSession(); }

    void startsMinimisedOnDoifAndClosingOnlyMinimises() {
        StartSession();
        QVERIFY(OpenMainWindow());
        Main().hide(); // as at start-up
        TCAOSCalculatorForm* form = CreateCAOSCalculator(Main());
        Main().showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&Main()));
        QVERIFY(form->SubWindow()->isMinimized());
        QCOMPARE(form->windowTitle(), QString("CAOS Calculator"));
        QCOMPARE(form->ComboBox1->currentText(), QString("doif"));
        QCOMPARE(form->Notebook1->currentWidget()->objectName(), QString("DOIF/ELIF"));
        QCOMPARE(form->Edit1->text(), QString("here for clipboard"));
        QVERIFY(!form->Edit1->isVisible());
        QPointer<TCAOSCalculatorForm> alive = form;
        form->SubWindow()->showNormal();
        // Its own size, though made before the main window was first shown.
        QCOMPARE(form->size(), QSize(327, 129).expandedTo(form->minimumSizeHint()));
        QVERIFY(form->size().height() < 150);
        form->SubWindow()->close();
        QCoreApplication::processEvents();
        QVERIFY(alive);
        QVERIFY(form->SubWindow()->isMinimized());
        QVERIFY(!form->SubWindow()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    void pageFollowsTheKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("page");
        QTest::newRow("doif") << "doif"
                              << "DOIF/ELIF";
        QTest::newRow("elif") << "elif"
                              << "DOIF/ELIF";
        QTest::newRow("chem") << "chem"
                              << "CHEM";
        QTest::newRow("attr") << "attr"
                              << "ATTR";
        QTest::newRow("bhvr") << "bhvr"
                              << "BHVR";
    }
    void pageFollowsTheKind() {
        QFETCH(QString, kind);
        QFETCH(QString, page);
        Pick(*form_->ComboBox1, "chem");
        Pick(*form_->ComboBox1, kind);
        QCOMPARE(form_->Notebook1->currentWidget()->objectName(), page);
    }

    void conditionsAreCopied_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("fields"); // left, op, right, joiner, left, op, right
        QTest::addColumn<QString>("fragment");
        QTest::newRow("doif") << "doif" << QStringList{"ov00", ">", "5", "None", "va01", "=", "2"}
                              << "doif ov00 > 5";
        QTest::newRow("elif and") << "elif"
                                  << QStringList{"va00", "=", "1", "AND", "ov01", "<>", "0"}
                                  << "elif va00 = 1 AND ov01 <> 0";
        QTest::newRow("or") << "doif" << QStringList{"targ", "<=", "null", "OR", "", "", ""}
                            << "doif targ <= null OR   ";
        QTest::newRow("all empty")
            << "doif" << QStringList{"", "", "", "", "ov00", "=", "1"} << "doif   ";
    }
    void conditionsAreCopied() {
        QFETCH(QString, kind);
        QFETCH(QStringList, fields);
        QFETCH(QString, fragment);
        Pick(*form_->ComboBox1, kind);
        Type(form_->ComboBox2, fields[0]);
        Pick(*form_->ComboBox3, fields[1]);
        Type(form_->ComboBox4, fields[2]);
        Pick(*form_->ComboBox5, fields[3]);
        Type(form_->ComboBox8, fields[4]);
        Pick(*form_->ComboBox7, fields[5]);
        Type(form_->ComboBox6, fields[6]);
        QCOMPARE(CopiedFragment(), fragment);
    }

    // An operand the fragment takes that 8-bit text cannot hold is asked
    // about, and Cancel copies nothing; an operand it leaves out is not.
    void operandsThatScriptsCannotHoldAreAskedAbout() {
        Sink().Clear();
        Pick(*form_->ComboBox1, "doif");
        // Typed keys are ASCII only; such text comes by paste or input method.
        form_->ComboBox2->setEditText(QString::fromUtf8("ov00\u0416"));
        Pick(*form_->ComboBox3, ">");
        Type(form_->ComboBox4, "5");
        Pick(*form_->ComboBox5, "None");
        form_->ComboBox8->setEditText(QString::fromUtf8("\u0416"));
        auto cancelled = [&] {
            const QString shown = form_->Edit1->text();
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            Sink().QueueAnswer(TMessageAnswer::Cancel);
            QTest::mouseClick(form_->Button1, Qt::LeftButton);
            return QGuiApplication::clipboard()->text() == "before" &&
                   form_->Edit1->text() == shown;
        };
        QVERIFY(cancelled());
        QCOMPARE(Sink().messages.size(), size_t(1));
        QCOMPARE(Sink().messages[0].text,
                 std::string("The field \"first left operand\" holds a character that a "
                             "script's 8-bit text cannot store; every such character will "
                             "become \"?\". Copy anyway?"));
        Sink().QueueAnswer(TMessageAnswer::Ok);
        QCOMPARE(CopiedFragment(), QString("doif ov00? > 5"));
        QCOMPARE(Sink().messages.size(), size_t(2));
        Pick(*form_->ComboBox5, "AND");
        Type(form_->ComboBox2, "ov00");
        QVERIFY(cancelled());
        QVERIFY(Sink().messages.back().text.find("second left operand") != std::string::npos);
    }

    // However long its operands (pasted, say), the fragment is copied whole:
    // the hidden field it passes through cut it short at its default limit.
    void longOperandsAreCopiedWhole() {
        Pick(*form_->ComboBox1, "doif");
        const QString left(20000, 'a'), right(20000, 'b');
        form_->ComboBox2->setEditText(left);
        Pick(*form_->ComboBox3, "=");
        form_->ComboBox4->setEditText(right);
        Pick(*form_->ComboBox5, "None");
        const QString copied = CopiedFragment(), whole = "doif " + left + " = " + right;
        QCOMPARE(copied.size(), whole.size());
        QVERIFY(copied == whole);
    }

    void valuesAreCopied() {
        Pick(*form_->ComboBox1, "attr");
        QCOMPARE(CopiedFragment(), QString("attr 130"));
        QTest::mouseClick(form_->attributeBoxes[9], Qt::LeftButton);
        QTest::mouseClick(form_->attributeBoxes[1], Qt::LeftButton);
        QCOMPARE(CopiedFragment(), QString("attr 640"));
        Pick(*form_->ComboBox1, "bhvr");
        QCOMPARE(CopiedFragment(), QString("bhvr 0"));
        form_->permissionBoxes[5]->click();
        form_->permissionBoxes[3]->click();
        QCOMPARE(form_->permissionBoxes[5]->text(), QString("Pick up"));
        QCOMPARE(CopiedFragment(), QString("bhvr 40"));
        Pick(*form_->ComboBox1, "chem");
        QCOMPARE(CopiedFragment(), QString("chem -1"));
        const QList<QListWidgetItem*> atp = form_->ListBox1->findItems("35 ATP", Qt::MatchExactly);
        QCOMPARE(atp.size(), 1);
        form_->ListBox1->setCurrentItem(atp[0]);
        QCOMPARE(CopiedFragment(), QString("chem 35"));
        // Ctrl+click takes the selection away and leaves the row current.
        const QRect row = form_->ListBox1->visualItemRect(atp[0]);
        QTest::mouseClick(form_->ListBox1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          row.center());
        QVERIFY(form_->ListBox1->selectedItems().isEmpty());
        QCOMPARE(CopiedFragment(), QString("chem -1"));
        QCOMPARE(form_->ListBox1->count(), 256);
        QCOMPARE(form_->attributeBoxes[7]->toolTip(),
                 QString("Agent falls with proper physics, including gravity, air resistance and "
                         "friction. Otherwise, it simply moves with velocity."));
    }
};

QTEST_MAIN(CalculatorFormTest)
#include "CalculatorFormTest.moc"
