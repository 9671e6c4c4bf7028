#include "caos/unitCAOSReference.h"

#include "caos/unitSyntaxInformation.h"
#include "platform/AnsiText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace {

TCAOSRefForm* gCAOSRefForm = nullptr;

const char* const kCategories[] = {"command", "non-command", "variable",    "integer",
                                   "float",   "string",      "byte-string", "agent"};
constexpr int kCommandCategory = 0;
constexpr int kNonCommandCategory = 1;

QStringList KeywordNames(const TSyntaxData& data, int category) {
    QStringList names;
    const bool commands = category == kCommandCategory;
    const TValueType wanted =
        category > kNonCommandCategory ? TypeFromName(kCategories[category]) : vtUnknown;
    for (int i = 1; i <= data.RecordCount(); ++i) {
        const TKeywordInfo& record = data.Record(i);
        if (commands != (record.resultType == vtCommand))
            continue;
        if (category <= kNonCommandCategory || record.resultType == wanted)
            names.append(FromAnsi(record.name));
    }
    return names;
}

QString DescriptionText(const TKeywordInfo& keyword) {
    std::string text = "Keyword: " + keyword.name + "\n";
    text += "Long Desc: " + keyword.longDescription + "\n";
    text += "Short Desc: " + keyword.shortDescription + "\n";
    text += std::string("Return Type: ") + TypeName(keyword.resultType) + "\n";
    text += "\n";
    text += "It has " + std::to_string(keyword.parameterCount) + " parameters.\n";
    for (size_t i = 0; i < keyword.parameters.size(); ++i) {
        const TKeywordParameter& parameter = keyword.parameters[i];
        text += "\nParam " + std::to_string(i + 1) + " is named " + parameter.name +
                " and of type " + TypeName(parameter.type) + ".\n";
    }
    // The final line is the empty one after the last line break.
    return FromAnsi(text);
}

} // namespace

TCAOSRefForm* CAOSRefForm() {
    return gCAOSRefForm;
}

TCAOSRefForm::TCAOSRefForm(QWidget* parent)
    : QDockWidget(QStringLiteral("CAOS Reference"), parent) {
    setObjectName(QStringLiteral("CAOSRefForm"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* client = new QWidget(this);
    Panel1 = new QWidget(client);
    Panel1->setFixedHeight(29);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setFixedWidth(96);
    for (const char* category : kCategories)
        ComboBox1->addItem(QString::fromLatin1(category));
    ComboBox1->setCurrentIndex(-1);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setFixedWidth(145);
    auto* strip = new QHBoxLayout(Panel1);
    strip->setContentsMargins(2, 2, 2, 2);
    strip->setSpacing(4);
    strip->addWidget(ComboBox1);
    strip->addWidget(ComboBox2);
    strip->addStretch();
    Memo1 = new QPlainTextEdit(client);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1);
    setWidget(client);
    resize(263, 240);
    connect(ComboBox1, &QComboBox::activated, this, &TCAOSRefForm::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TCAOSRefForm::KeywordChosenByUser);
    gCAOSRefForm = this;
}

TCAOSRefForm::~TCAOSRefForm() {
    if (gCAOSRefForm == this)
        gCAOSRefForm = nullptr;
}

void TCAOSRefForm::ComboBox1Change() {
    ComboBox2->clear();
    if (ComboBox1->currentIndex() >= 0)
        ComboBox2->addItems(KeywordNames(SyntaxData(), ComboBox1->currentIndex()));
    ComboBox2->setCurrentIndex(-1);
}

void TCAOSRefForm::ComboBox2Change() {
    if (ComboBox2->currentIndex() < 0)
        return;
    const TValueType context =
        ComboBox1->currentIndex() == kCommandCategory ? vtCommand : vtNonCommand;
    const TKeywordInfo* keyword =
        SyntaxData().GetKeywordData(ToAnsi(ComboBox2->currentText()), context);
    if (!keyword)
        throw EAssertionFailed("syntaxdata::GetKeywordData returned nil for CAOS ref "
                               "(unitCAOSReference, line 63)");
    Memo1->setPlainText(DescriptionText(*keyword));
}

// A choice in the window itself: nothing above it handles the error, so it
// is shown here and the window carries on.
void TCAOSRefForm::KeywordChosenByUser() {
    try {
        ComboBox2Change();
    } catch (const EOrvoError& error) {
        ShowMessage(error.what(), TMessageIcon::Error);
    }
}

void TCAOSRefForm::ShowKeyword(const std::string& name) {
    ComboBox1->setCurrentIndex(kCommandCategory);
    ComboBox1Change();
    ComboBox2->setCurrentIndex(ComboBox2->findText(FromAnsi(name), Qt::MatchExactly));
    ComboBox2Change();
}

void TCAOSRefForm::closeEvent(QCloseEvent* event) {
    if (!isFloating() && OnCloseWhileDocked)
        OnCloseWhileDocked(this);
    QDockWidget::closeEvent(event);
}
