#include "aids/ui/unitNewAgentWizard.h"

#include "aids/AidTables.h"
#include "aids/WizardMemory.h"
#include "aids/ui/FlagBoxes.h"
#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "editor/ui/unitAgentForm.h"
#include "link/CreatureLabsCommLink.h"
#include "platform/Registry.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DialogService.h"
#include "shell/ui/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <climits>

namespace {

QComboBox* PickList(const std::vector<std::string>& items, const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const std::string& item : items)
        box->addItem(FromAnsi(item));
    box->setCurrentIndex(-1);
    // As wide as the page gives, not as the longest entry.
    box->setMinimumContentsLength(8);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// Text that is no whole number reads as 0.
int SpinValue(const QSpinBox* spin) {
    bool ok = false;
    const int value = spin->cleanText().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

TNewAgentWizardForm::TNewAgentWizardForm(TOrvoMainForm& main, TRegistry& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(main),
      store_(store) {
    setWindowTitle(QStringLiteral("New Agent Wizard"));
    Sheets = new QTabWidget(this);
    Sheets->setObjectName("Sheets");
    // Pages are reached with Next and Back only, so that Finish keeps its rule.
    Sheets->tabBar()->setAttribute(Qt::WA_TransparentForMouseEvents);
    Sheets->tabBar()->setFocusPolicy(Qt::NoFocus);
    QWidget* intro = TextPage("Nope, this wizard isn't finished :) It *is* usable however, and "
                              "it simplifies the creation of agents quite a bit.");
    // The framework is Creatures 3 CAOS, which the two older games do not read.
    const QString game = FromAnsi(main_.Session().CommLink().GameName());
    if (game == QLatin1String("Creatures 1") || game == QLatin1String("Creatures 2")) {
        auto* note = new QLabel(
            QStringLiteral("The script it writes is for Creatures 3, Docking Station and Creatures "
                           "Village. %1 is selected, whose CAOS differs: most of the script's "
                           "lines will be marked as faults.")
                .arg(game),
            intro);
        note->setWordWrap(true);
        auto* grid = static_cast<QGridLayout*>(intro->layout());
        grid->addWidget(note, 1, 0, Qt::AlignTop);
        grid->setRowStretch(2, 1);
    }
    Sheets->addTab(intro, QStringLiteral("Intro"));
    Sheets->addTab(BuildBasicsPage(), QStringLiteral("Basics"));
    Sheets->addTab(BuildAttributesPage(), QStringLiteral("Attributes"));
    Sheets->addTab(BuildScriptsPage(), QStringLiteral("Scripts"));
    Sheets->addTab(TextPage("The wizard will now generate your basic agent framework."),
                   QStringLiteral("Summary"));

    Button1 = new QPushButton(QStringLiteral("&Next >"), this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(QStringLiteral("< &Back"), this);
    Button2->setObjectName("Button2");
    Button2->setEnabled(false);
    Button3 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button3->setObjectName("Button3");
    connect(Button1, &QPushButton::clicked, this, &TNewAgentWizardForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TNewAgentWizardForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Sheets, &QTabWidget::currentChanged, this, &TNewAgentWizardForm::SheetsChange);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(Sheets, 0, 0, 1, 4);
    grid->setColumnStretch(0, 1);
    grid->addWidget(Button2, 1, 1);
    grid->addWidget(Button1, 1, 2);
    grid->addWidget(Button3, 1, 3);

    TAgentWizardChoices last;
    if (LoadWizardChoices(store_, last))
        Restore(last);
    setFixedSize(427, 273);
}

QWidget* TNewAgentWizardForm::TextPage(const char* text) {
    auto* page = new QWidget(this);
    auto* label = new QLabel(QString::fromLatin1(text), page);
    label->setWordWrap(true);
    auto* grid = new QGridLayout(page);
    grid->addWidget(label, 0, 0, Qt::AlignTop);
    return page;
}

QWidget* TNewAgentWizardForm::BuildBasicsPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(1);
    auto* note = new QLabel(QStringLiteral("Species numbers must be unique: reserve a block of "
                                           "them on the community forums first."),
                            page);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    grid->addWidget(note, 0, 0, 1, 4);

    ComboBox2 = PickList(FamilyNames(), "ComboBox2", page);
    ComboBox1 = PickList({}, "ComboBox1", page);
    ComboBox4 = PickList(CANames(), "ComboBox4", page);
    // A smell once chosen, or remembered from the last run, can be taken back;
    // the entry stands after the smells so that a smell's position stays its number.
    ComboBox4->addItem(QStringLiteral("No smell"));
    connect(ComboBox2, &QComboBox::currentIndexChanged, this,
            &TNewAgentWizardForm::ComboBox2Change);
    auto spin = [page](const char* name, int value, const char* hint) {
        auto* box = new QSpinBox(page);
        box->setObjectName(name);
        box->setRange(INT_MIN, INT_MAX);
        // Narrower than the widest number: two pairs a row fit the page.
        box->setMinimumWidth(64);
        box->setValue(value);
        box->setToolTip(QString::fromLatin1(hint));
        return box;
    };
    SpinEdit3 = spin("SpinEdit3", 0,
                     "This is the species identifier of this agent. Simply choose an unused "
                     "identifier from the block you have been allocated.");
    SpinEdit3->setRange(0, kMaxSpecies);
    SpinEdit1 = spin("SpinEdit1", 0,
                     "Acceleration due to Gravity - the rate of acceleration towards the ground "
                     "upon release.");
    SpinEdit2 = spin("SpinEdit2", 0, "Air Resistance");
    SpinEdit4 = spin("SpinEdit4", 0,
                     "Elasticity - the percentage of velocity that will be retained when the "
                     "agent hits the floor. Basically represents bounciness.");
    SpinEdit5 = spin("SpinEdit5", 0,
                     "Friction - The percentage of velocity lost when sliding along the floor.");
    SpinEdit6 = spin("SpinEdit6", 0, "Permeability");
    SpinEdit7 = spin("SpinEdit7", 0, "");
    SpinEdit8 = spin("SpinEdit8", 5000, "");

    // Label and field pairs, two pairs a row; the long ones take a row each.
    const std::pair<const char*, QWidget*> pairs[] = {
        {"Family:", ComboBox2}, {"Genus:", ComboBox1}, {"Species:", SpinEdit3},
        {"ACCG:", SpinEdit1},   {"AERO:", SpinEdit2},  {"ELAS:", SpinEdit4},
        {"FRIC:", SpinEdit5},   {"PERM:", SpinEdit6},
    };
    int row = 1;
    for (size_t i = 0; i < std::size(pairs); ++i) {
        const int column = static_cast<int>(i % 2) * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(pairs[i].first), page), row, column);
        grid->addWidget(pairs[i].second, row, column + 1);
        row += static_cast<int>(i % 2);
    }
    const std::pair<const char*, QWidget*> wide[] = {
        {"Amount of bioenergy produced upon recycle:", SpinEdit7},
        {"Plane of agent:", SpinEdit8},
        {"CA to emit:", ComboBox4},
    };
    for (const auto& [caption, field] : wide) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), page), row, 0, 1, 3);
        grid->addWidget(field, row++, 3);
    }
    return page;
}

QWidget* TNewAgentWizardForm::BuildAttributesPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(BuildFlagPage(AttributeFlags(), 2, attributeBoxes, page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Creature Permissions:"), page), 1, 0);
    grid->addWidget(BuildFlagPage(PermissionFlags(), 3, permissionBoxes, page), 2, 0);
    return page;
}

QWidget* TNewAgentWizardForm::BuildScriptsPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(
        new QLabel(
            QStringLiteral("Setup the events you'd like your agent to be able to respond to."),
            page),
        0, 0, 1, 2);
    ComboBox3 = PickList(EventNames(), "ComboBox3", page);
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName("ListBox1");
    Button4 = new QPushButton(QStringLiteral("&Add"), page);
    Button4->setObjectName("Button4");
    Button5 = new QPushButton(QStringLiteral("&Remove"), page);
    Button5->setObjectName("Button5");
    connect(Button4, &QPushButton::clicked, this, &TNewAgentWizardForm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TNewAgentWizardForm::Button5Click);
    grid->addWidget(ComboBox3, 1, 0);
    grid->addWidget(Button4, 1, 1);
    grid->addWidget(ListBox1, 2, 0, 2, 1);
    grid->addWidget(Button5, 2, 1, Qt::AlignTop);
    return page;
}

void TNewAgentWizardForm::Restore(const TAgentWizardChoices& c) {
    if (c.family == 2 || c.family == 3) {
        ComboBox2->setCurrentIndex(c.family - 2);
        ComboBox1->setCurrentIndex(c.genus);
    }
    const std::pair<QSpinBox*, int> spins[] = {
        {SpinEdit3, c.species}, {SpinEdit1, c.accg}, {SpinEdit2, c.aero},      {SpinEdit4, c.elas},
        {SpinEdit5, c.fric},    {SpinEdit6, c.perm}, {SpinEdit7, c.bioenergy}, {SpinEdit8, c.plane},
    };
    for (const auto& [box, value] : spins)
        box->setValue(value);
    ComboBox4->setCurrentIndex(c.ca);
    CheckFlags(attributeBoxes, AttributeFlags(), c.attr);
    CheckFlags(permissionBoxes, PermissionFlags(), c.bhvr);
    for (const std::string& event : c.events)
        ListBox1->addItem(FromAnsi(event));
}

TAgentWizardChoices TNewAgentWizardForm::Choices() const {
    TAgentWizardChoices c;
    c.family = ComboBox2->currentIndex() < 0 ? -1 : ComboBox2->currentIndex() + 2;
    c.genus = ComboBox1->currentIndex();
    c.species = SpinValue(SpinEdit3);
    c.accg = SpinValue(SpinEdit1);
    c.aero = SpinValue(SpinEdit2);
    c.elas = SpinValue(SpinEdit4);
    c.fric = SpinValue(SpinEdit5);
    c.perm = SpinValue(SpinEdit6);
    c.bioenergy = SpinValue(SpinEdit7);
    c.plane = SpinValue(SpinEdit8);
    c.ca = ComboBox4->currentIndex() < static_cast<int>(CANames().size())
               ? ComboBox4->currentIndex()
               : -1;
    c.attr = FlagSum(AttributeFlags(), Checked(attributeBoxes));
    c.bhvr = FlagSum(PermissionFlags(), Checked(permissionBoxes));
    for (int i = 0; i < ListBox1->count(); ++i)
        c.events.push_back(ToAnsi(ListBox1->item(i)->text()));
    return c;
}

void TNewAgentWizardForm::Button1Click() {
    const int last = Sheets->count() - 1;
    if (Sheets->currentIndex() == last) {
        Finish();
        return;
    }
    Sheets->setCurrentIndex(Sheets->currentIndex() + 1);
}

void TNewAgentWizardForm::Button2Click() {
    Sheets->setCurrentIndex(Sheets->currentIndex() - 1);
}

bool TNewAgentWizardForm::CanFinish() const {
    return ComboBox2->currentIndex() >= 0 && ComboBox1->currentIndex() >= 0;
}

// The tab widget also turns pages on Ctrl+Tab, so the buttons follow the page
// shown rather than the button that was pressed.
void TNewAgentWizardForm::SheetsChange() {
    const bool last = Sheets->currentIndex() == Sheets->count() - 1;
    Button2->setEnabled(Sheets->currentIndex() > 0);
    Button1->setText(last ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
    Button1->setEnabled(!last || CanFinish());
}

void TNewAgentWizardForm::ComboBox2Change() {
    ComboBox1->clear();
    const int family = ComboBox2->currentIndex() + 2;
    for (const std::string& genus : GenusNames(family))
        ComboBox1->addItem(FromAnsi(genus));
    ComboBox1->setCurrentIndex(-1);
}

void TNewAgentWizardForm::Button4Click() {
    // Nothing chosen yet is no event: it would give a script numbered -1.
    const QString event = ComboBox3->currentText();
    if (event.isEmpty())
        return;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->text().compare(event, Qt::CaseInsensitive) == 0)
            return;
    ListBox1->addItem(event);
}

void TNewAgentWizardForm::Button5Click() {
    if (QListWidgetItem* item = ListBox1->currentItem(); item && item->isSelected())
        delete item;
}

// Species 0 is the games' wildcard: the removal script's enum would take every
// agent of the genus, not only the author's own.
bool TNewAgentWizardForm::AgreedToSpecies(const TAgentWizardChoices& c) const {
    if (c.species != 0)
        return true;
    const std::string text =
        "Species 0 stands for every species: the removal script would remove every agent of "
        "family " +
        std::to_string(c.family) + ", genus " + std::to_string(c.genus) +
        " in the world, other authors' agents too, and the event scripts would serve all of them "
        "that have none of their own.\n\nMake the script with species 0?";
    return main_.Session().MessageSink().Show(text, TMessageIcon::Warning,
                                              TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

void TNewAgentWizardForm::Finish() {
    if (!CanFinish())
        return;
    const TAgentWizardChoices choices = Choices();
    if (!AgreedToSpecies(choices))
        return;
    const std::string date =
        ToAnsi(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    QStringList text;
    for (const std::string& line : GenerateAgentScript(choices, date))
        text.append(FromAnsi(line));
    auto* form = new TAgentForm(main_.Session());
    main_.AddChildForm(form);
    form->New();
    form->SyntaxMemo->setPlainText(text.join(QLatin1Char('\n')));
    SaveWizardChoices(store_, choices);
    accept();
}

void RunNewAgentWizard(TOrvoMainForm& main) {
    TNewAgentWizardForm wizard(main, main.Session().SettingsStore(), &main);
    main.Session().DialogService().ExecDialog(wizard);
}
