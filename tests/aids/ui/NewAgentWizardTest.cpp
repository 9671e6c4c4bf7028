// The New Agent Wizard driven through its buttons: page navigation and the
// Finish rule, the event list, and Finish opening the generated script in a
// new agent window; the answers come back on the next run.
#include "aids/WizardMemory.h"
#include "aids/ui/unitNewAgentWizard.h"
#include "editor/ui/unitAgentForm.h"
#include "support/CliRunner.h"
#include "support/TestPaths.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// The texts of a page's labels, in the order they were made.
QStringList Texts(const QWidget& page) {
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

class NewAgentWizardTest : public TWindowTest {
    Q_OBJECT

    TRegistryTree store_;

    void Next(TNewAgentWizardForm& w, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(w.Button1, Qt::LeftButton);
    }
    void Back(TNewAgentWizardForm& w, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(w.Button2, Qt::LeftButton);
    }

private slots:
    void init() {
        store_.Clear();
        StartSession();
        QVERIFY(OpenMainWindow());
    }
    void cleanup() { EndSession(); }

    void startsWithTheDefaults() {
        TNewAgentWizardForm w(Main(), store_);
        QCOMPARE(w.windowTitle(), QString("New Agent Wizard"));
        QCOMPARE(w.size(), QSize(427, 273));
        // Every page fits: nothing is squeezed below its smallest size.
        QVERIFY(w.layout()->minimumSize().width() <= 427);
        QVERIFY(w.layout()->minimumSize().height() <= 273);
        QStringList pages;
        for (int i = 0; i < w.Sheets->count(); ++i)
            pages << w.Sheets->tabText(i);
        QCOMPARE(pages, QStringList({"Intro", "Basics", "Attributes", "Scripts", "Summary"}));
        QCOMPARE(w.Button1->text(), QString("&Next >"));
        QVERIFY(!w.Button2->isEnabled());
        QCOMPARE(w.Button3->text(), QString("&Cancel"));
        for (QComboBox* box : {w.ComboBox2, w.ComboBox1, w.ComboBox4, w.ComboBox3})
            QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(w.ComboBox1->count(), 0);
        QCOMPARE(w.ComboBox3->count(), 129);
        QCOMPARE(w.ComboBox4->itemText(1), QString("1 Light "));
        QCOMPARE(w.SpinEdit8->value(), 5000);
        QCOMPARE(w.SpinEdit3->value(), 0);
        QCOMPARE(w.SpinEdit5->toolTip(),
                 QString("Friction - The percentage of velocity lost when sliding along the "
                         "floor."));
        const TAgentWizardChoices c = w.Choices();
        QCOMPARE(c.attr, 130);
        QCOMPARE(c.bhvr, 0);
        QCOMPARE(w.attributeBoxes[0]->toolTip(),
                 QString("Can be pickuped up by things other than creatures, vehicles and the "
                         "pointer."));
    }

    void finishNeedsAFamilyAndAGenus() {
        TNewAgentWizardForm w(Main(), store_);
        Next(w, 4);
        QCOMPARE(w.Sheets->currentIndex(), 4);
        QCOMPARE(w.Button1->text(), QString("&Finish"));
        QVERIFY(!w.Button1->isEnabled());
        Back(w, 3);
        QCOMPARE(w.Button1->text(), QString("&Next >"));
        QVERIFY(w.Button1->isEnabled());
        Pick(*w.ComboBox2, "Family 2");
        QCOMPARE(w.ComboBox1->count(), 26);
        Pick(*w.ComboBox1, "8 Good Fruit");
        Next(w, 3);
        QVERIFY(w.Button1->isEnabled());
        // Another family loses the genus: Finish is off again on the last page.
        Back(w, 3);
        Pick(*w.ComboBox2, "Family 3");
        QCOMPARE(w.ComboBox1->currentIndex(), -1);
        QCOMPARE(w.ComboBox1->itemText(3), QString("3 Machinery (fixed, non-movable)"));
        Next(w, 3);
        QVERIFY(!w.Button1->isEnabled());
        Back(w, 4);
        QCOMPARE(w.Sheets->currentIndex(), 0);
        QVERIFY(!w.Button2->isEnabled());
    }

    void theIntroSaysWhenTheSelectedGameReadsAnotherCAOS() {
        // The script is Creatures 3 CAOS; the two older games' checkers
        // reject most of its lines.
        const QStringList older = {"Creatures 1", "Creatures 2"};
        for (const QString& game :
             older + QStringList{"Creatures 3", "Docking Station", "Creatures Village"}) {
            const bool noted = older.contains(game);
            Session().CommLink().SetGameName(game.toStdString());
            TNewAgentWizardForm w(Main(), store_);
            const QString intro = Texts(*w.Sheets->widget(0)).join(' ');
            QVERIFY2(intro.startsWith("Nope, this wizard isn't finished"), qPrintable(game));
            QCOMPARE(intro.contains(game + " is selected"), noted);
            QCOMPARE(intro.contains("Creatures 3"), noted);
        }
    }

    void pagesTurnedFromTheKeyboardKeepTheFinishRule() {
        TNewAgentWizardForm w(Main(), store_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Sheets->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(w.Sheets, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.Sheets->currentIndex(), 4);
        QCOMPARE(w.Button1->text(), QString("&Finish"));
        QVERIFY(!w.Button1->isEnabled());
        QVERIFY(w.Button2->isEnabled());
        const int windows = Main().ChildForms().size();
        w.Button1Click();
        QCOMPARE(Main().ChildForms().size(), windows);
        QVERIFY(w.isVisible());
    }

    void speciesStaysWithinWhatAClassifierHolds() {
        // The games keep a species in 16 bits: a larger one names another.
        const struct {
            const char* typed;
            int species;
        } cases[] = {{"65535", 65535}, {"65536", 6553}, {"70000", 7000}, {"-1", 1}, {"0", 0}};
        for (const auto& k : cases) {
            TNewAgentWizardForm w(Main(), store_);
            w.SpinEdit3->selectAll();
            QTest::keyClicks(w.SpinEdit3, k.typed);
            QCOMPARE(w.Choices().species, k.species);
        }
    }

    void eventsAreAddedOnceAndRemovedWhenSelected() {
        TNewAgentWizardForm w(Main(), store_);
        QTest::mouseClick(w.Button4, Qt::LeftButton);
        QCOMPARE(Texts(*w.ListBox1), QStringList());
        for (const char* event : {"9 Timer", "1 Activate 1", "9 Timer"}) {
            Pick(*w.ComboBox3, event);
            QTest::mouseClick(w.Button4, Qt::LeftButton);
        }
        QCOMPARE(Texts(*w.ListBox1), QStringList({"9 Timer", "1 Activate 1"}));
        w.ListBox1->clearSelection();
        QTest::mouseClick(w.Button5, Qt::LeftButton);
        QCOMPARE(Texts(*w.ListBox1), QStringList({"9 Timer", "1 Activate 1"}));
        w.ListBox1->setCurrentRow(0);
        QTest::mouseClick(w.Button5, Qt::LeftButton);
        QCOMPARE(Texts(*w.ListBox1), QStringList({"1 Activate 1"}));
    }

    void finishOpensTheScriptAndTheAnswersComeBack() {
        {
            TNewAgentWizardForm w(Main(), store_);
            Pick(*w.ComboBox2, "Family 2");
            Pick(*w.ComboBox1, "8 Good Fruit");
            w.SpinEdit3->setValue(1000);
            Pick(*w.ComboBox4, "3 Water");
            for (const char* event : {"1 Activate 1", "9 Timer"}) {
                Pick(*w.ComboBox3, event);
                QTest::mouseClick(w.Button4, Qt::LeftButton);
            }
            Next(w, 4);
            QTest::mouseClick(w.Button1, Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        auto* agent = qobject_cast<TAgentForm*>(Main().ActiveChildForm());
        QVERIFY(agent);
        QCOMPARE(agent->windowTitle(), QString("Untitled - OrvoAgent"));
        QVERIFY(agent->FileName().isEmpty());
        const std::vector<std::string> lines = agent->Lines();
        QCOMPARE(lines.size(), size_t(47));
        QCOMPARE(lines[11], std::string("new: simp 2 8 1000 \"imagefile\" 1 0 5000"));
        QCOMPARE(lines[18], std::string("attr 130"));
        QCOMPARE(lines[24], std::string("* start emitting relevant smell: 3 Water"));
        QCOMPARE(lines[31], std::string("scrp 2 8 1000 1"));
        QCOMPARE(lines[36], std::string("scrp 2 8 1000 9"));
        QCOMPARE(lines[44], std::string(" scrx 2 8 1000 1"));
        QCOMPARE(lines[45], std::string(" scrx 2 8 1000 9"));
        // Saved as it stands, the script passes the checker.
        TScriptedDialogService dialogs(Session());
        dialogs.QueuePath(QString::fromStdString(Path("fruit.cos")));
        QVERIFY(agent->Save());
        const TCliResult check = RunCli({"check", "--game", "Creatures 3", Path("fruit.cos")});
        QCOMPARE(check.exitCode, 0);
        QCOMPARE(check.out, std::string());

        TNewAgentWizardForm again(Main(), store_);
        QCOMPARE(again.ComboBox2->currentText(), QString("Family 2"));
        QCOMPARE(again.ComboBox1->currentText(), QString("8 Good Fruit"));
        QCOMPARE(again.SpinEdit3->value(), 1000);
        QCOMPARE(again.ComboBox4->currentText(), QString("3 Water"));
        QCOMPARE(Texts(*again.ListBox1), QStringList({"1 Activate 1", "9 Timer"}));
        QCOMPARE(again.Choices().attr, 130);
    }

    void speciesZeroIsAskedAboutBeforeFinishing() {
        // Species 0 stands for every species: the removal script would kill
        // every agent of the genus, other authors' too.
        const struct {
            int species;
            TMessageAnswer answer;
            bool asked, finished;
        } cases[] = {
            {0, TMessageAnswer::No, true, false},
            {0, TMessageAnswer::Yes, true, true},
            {1, TMessageAnswer::No, false, true},
        };
        for (const auto& k : cases) {
            Sink().Clear();
            Sink().QueueAnswer(k.answer);
            const int windows = Main().ChildForms().size();
            TNewAgentWizardForm w(Main(), store_);
            Pick(*w.ComboBox2, "Family 2");
            Pick(*w.ComboBox1, "8 Good Fruit");
            w.SpinEdit3->setValue(k.species);
            Next(w, 4);
            QTest::mouseClick(w.Button1, Qt::LeftButton);
            QCOMPARE(Sink().messages.size(), size_t(k.asked));
            if (k.asked) {
                QCOMPARE(Sink().messages[0].buttons, TMessageButtons::YesNo);
                QVERIFY(QString::fromStdString(Sink().messages[0].text)
                            .contains("every agent of family 2, genus 8"));
            }
            QCOMPARE(w.result(), int(k.finished ? QDialog::Accepted : QDialog::Rejected));
            QCOMPARE(Main().ChildForms().size(), windows + int(k.finished));
            QCOMPARE(store_.KeyExists(kWizardKey), k.finished);
            store_.Clear();
        }
    }

    void aRememberedSmellCanBeTakenBack() {
        TAgentWizardChoices last;
        last.family = 2;
        last.genus = 8;
        last.species = 1000;
        last.ca = 3;
        QVERIFY(SaveWizardChoices(store_, last));
        TNewAgentWizardForm w(Main(), store_);
        QCOMPARE(w.ComboBox4->currentText(), QString("3 Water"));
        Pick(*w.ComboBox4, "No smell");
        QCOMPARE(w.Choices().ca, -1);
        Next(w, 4);
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        auto* agent = qobject_cast<TAgentForm*>(Main().ActiveChildForm());
        QVERIFY(agent);
        for (const std::string& line : agent->Lines())
            QVERIFY2(line.rfind("emit", 0) != 0, line.c_str());
        TNewAgentWizardForm again(Main(), store_);
        QCOMPARE(again.ComboBox4->currentIndex(), -1);
    }

    void cancelGeneratesNothingAndKeepsNothing() {
        const int windows = Main().ChildForms().size();
        TNewAgentWizardForm w(Main(), store_);
        Pick(*w.ComboBox2, "Family 3");
        Pick(*w.ComboBox1, "0 None");
        QTest::mouseClick(w.Button3, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(Main().ChildForms().size(), windows);
        QVERIFY(!store_.KeyExists(kWizardKey));
    }
};

QTEST_MAIN(NewAgentWizardTest)
#include "NewAgentWizardTest.moc"
