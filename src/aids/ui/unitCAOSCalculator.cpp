#include "aids/ui/unitCAOSCalculator.h"

#include "aids/AidTables.h"
#include "aids/CalculatorFragment.h"
#include "aids/ui/FlagBoxes.h"
#include "base/AnsiText.h"
#include "shell/OrvoSession.h"
#include "shell/ui/EightBitWarning.h"
#include "shell/ui/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include <limits>

namespace {

QComboBox* PickList(const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setCurrentIndex(-1);
    // Narrow enough for three in a row of the small window.
    box->setMinimumContentsLength(4);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QComboBox* OperandField(QWidget* parent) {
    auto* box = PickList({"ov00", "ov01", "ov02", "ov03", "va00", "va01", "va02", "va03"}, parent);
    box->setEditable(true);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

QComboBox* OperatorField(QWidget* parent) {
    return PickList({"=", "<>", ">", ">=", "<", "<="}, parent);
}

TComparison Comparison(const QComboBox* left, const QComboBox* op, const QComboBox* right) {
    return {ToAnsi(left->currentText()), ToAnsi(op->currentText()), ToAnsi(right->currentText())};
}

} // namespace

TCAOSCalculatorForm::TCAOSCalculatorForm(TOrvoSession& session, QWidget* parent)
    : TMDIChildForm(session, QStringLiteral("CAOS Calculator"), parent) {
    ComboBox1 = PickList({"doif", "elif", "chem", "attr", "bhvr"}, this);
    ComboBox1->setObjectName("ComboBox1");
    Button1 = new QPushButton(QStringLiteral("&Copy to Clipboard"), this);
    Button1->setObjectName("Button1");
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    Notebook1->addWidget(BuildConditionPage());
    Notebook1->addWidget(BuildChemPage());
    Notebook1->addWidget(BuildFlagPage(AttributeFlags(), 2, attributeBoxes, this));
    Notebook1->widget(2)->setObjectName("ATTR");
    Notebook1->addWidget(BuildFlagPage(PermissionFlags(), 2, permissionBoxes, this));
    Notebook1->widget(3)->setObjectName("BHVR");
    Edit1 = new QLineEdit(QStringLiteral("here for clipboard"), this);
    Edit1->setObjectName("Edit1");
    // The fragment passes through it to the clipboard and must come out whole.
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->hide();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(ComboBox1, 0, 0);
    grid->addWidget(Button1, 0, 1);
    grid->addWidget(Notebook1, 1, 0, 1, 2);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            &TCAOSCalculatorForm::ComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TCAOSCalculatorForm::Button1Click);

    // FormCreate: doif on the DOIF/ELIF page.
    ComboBox1->setCurrentIndex(0);
    resize(327, 129);
}

QWidget* TCAOSCalculatorForm::BuildConditionPage() {
    auto* page = new QWidget(this);
    page->setObjectName("DOIF/ELIF");
    ComboBox2 = OperandField(page);
    ComboBox3 = OperatorField(page);
    ComboBox4 = OperandField(page);
    ComboBox5 = PickList({"None", "AND", "OR"}, page);
    ComboBox8 = OperandField(page);
    ComboBox7 = OperatorField(page);
    ComboBox6 = OperandField(page);
    const char* names[] = {"ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5",
                           "ComboBox8", "ComboBox7", "ComboBox6"};
    QComboBox* boxes[] = {ComboBox2, ComboBox3, ComboBox4, ComboBox5,
                          ComboBox8, ComboBox7, ComboBox6};
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 7; ++i) {
        boxes[i]->setObjectName(names[i]);
        // First comparison, joiner, second comparison: three, one and three.
        const int row = i < 3 ? 0 : i == 3 ? 1 : 2;
        const int column = i < 3 ? i : i == 3 ? 1 : i - 4;
        grid->addWidget(boxes[i], row, column);
    }
    return page;
}

QWidget* TCAOSCalculatorForm::BuildChemPage() {
    auto* page = new QWidget(this);
    page->setObjectName("CHEM");
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setMinimumHeight(40);
    for (const std::string& chemical : ChemicalNames())
        ListBox1->addItem(FromAnsi(chemical));
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
    return page;
}

void TCAOSCalculatorForm::ComboBox1Change() {
    const int kind = ComboBox1->currentIndex();
    // doif and elif share the first page; chem, attr and bhvr have one each.
    Notebook1->setCurrentIndex(kind <= 1 ? 0 : kind - 1);
}

QString TCAOSCalculatorForm::Fragment() const {
    const std::string kind = ToAnsi(ComboBox1->currentText());
    if (kind == "chem") {
        // Ctrl+click unselects a row but leaves it current.
        const QListWidgetItem* item = ListBox1->currentItem();
        return FromAnsi(ChemFragment(item && item->isSelected() ? ListBox1->currentRow() : -1));
    }
    if (kind == "attr")
        return FromAnsi(FlagsFragment(kind, FlagSum(AttributeFlags(), Checked(attributeBoxes))));
    if (kind == "bhvr")
        return FromAnsi(FlagsFragment(kind, FlagSum(PermissionFlags(), Checked(permissionBoxes))));
    return FromAnsi(ConditionFragment(kind, Comparison(ComboBox2, ComboBox3, ComboBox4),
                                      ToAnsi(ComboBox5->currentText()),
                                      Comparison(ComboBox8, ComboBox7, ComboBox6)));
}

// Operands are typed freely, but the fragment is pasted into 8-bit scripts.
bool TCAOSCalculatorForm::AgreedToOperands() const {
    if (ComboBox1->currentIndex() > 1)
        return true;
    std::vector<std::pair<const QComboBox*, const char*>> used = {
        {ComboBox2, "first left operand"}, {ComboBox4, "first right operand"}};
    if (JoinsSecondComparison(ToAnsi(ComboBox5->currentText())))
        used.insert(used.end(),
                    {{ComboBox8, "second left operand"}, {ComboBox6, "second right operand"}});
    for (const auto& [field, name] : used)
        if (!AgreedToLoseFieldCharacters(field->currentText(), name, "a script", "Copy",
                                         Session().MessageSink()))
            return false;
    return true;
}

void TCAOSCalculatorForm::Button1Click() {
    if (!AgreedToOperands())
        return;
    Edit1->setText(Fragment());
    Edit1->selectAll();
    Edit1->copy();
}

TCAOSCalculatorForm* CreateCAOSCalculator(TOrvoMainForm& main) {
    auto* form = new TCAOSCalculatorForm(main.Session());
    main.AddPermanentChildForm(form);
    return form;
}
