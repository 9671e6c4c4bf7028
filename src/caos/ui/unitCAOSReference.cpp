#include "caos/ui/unitCAOSReference.h"

#include "base/AnsiText.h"
#include "caos/KeywordReference.h"
#include "shell/ui/Application.h"
#include "shell/ui/DockPanel.h"
#include "shell/ui/ExactTextEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

TCAOSRefForm::TCAOSRefForm(const TSyntaxData& data, TMessageSink& sink, QWidget* parent)
    : QWidget(parent), data_(data), sink_(sink) {
    setObjectName(QStringLiteral("CAOSRefForm"));
    setWindowTitle(QStringLiteral("CAOS Reference"));

    Search1 = new QLineEdit(this);
    Search1->setPlaceholderText(QStringLiteral("Search keywords"));
    Search1->setClearButtonEnabled(true);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(29);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setFixedWidth(96);
    for (const char* category : kReferenceCategories)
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
    Memo1 = new TExactTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Search1);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1);
    resize(255, 213);

    connect(ComboBox1, &QComboBox::activated, this, &TCAOSRefForm::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TCAOSRefForm::KeywordChosenByUser);
    connect(Search1, &QLineEdit::textChanged, this, &TCAOSRefForm::SearchChanged);
    connect(Search1, &QLineEdit::returnPressed, this, &TCAOSRefForm::ShowFirstMatch);
}

void TCAOSRefForm::ComboBox1Change() {
    ComboBox2->clear();
    const std::string filter = ToAnsi(Search1->text());
    for (const std::string& name : CategoryKeywordNames(data_, ComboBox1->currentIndex()))
        if (NameMatchesFilter(name, filter))
            ComboBox2->addItem(FromAnsi(name));
    ComboBox2->setCurrentIndex(-1);
}

// The chosen category keeps its place while it holds a match; otherwise the
// first category that does takes over.
void TCAOSRefForm::SearchChanged() {
    if (Search1->text().isEmpty() && ComboBox1->currentIndex() < 0)
        return;
    ComboBox1Change();
    if (ComboBox2->count() > 0)
        return;
    const std::string filter = ToAnsi(Search1->text());
    for (int category = 0; category < static_cast<int>(kReferenceCategories.size()); ++category) {
        for (const std::string& name : CategoryKeywordNames(data_, category)) {
            if (NameMatchesFilter(name, filter)) {
                ComboBox1->setCurrentIndex(category);
                ComboBox1Change();
                return;
            }
        }
    }
}

void TCAOSRefForm::ShowFirstMatch() {
    if (ComboBox2->count() == 0)
        return;
    ComboBox2->setCurrentIndex(0);
    KeywordChosenByUser();
}

void TCAOSRefForm::ComboBox2Change() {
    if (ComboBox2->currentIndex() < 0)
        return;
    const TKeywordInfo* keyword = data_.GetKeywordData(
        ToAnsi(ComboBox2->currentText()), CategoryLookupContext(ComboBox1->currentIndex()));
    if (!keyword)
        throw EAssertionFailed("syntaxdata::GetKeywordData returned nil for CAOS ref "
                               "(unitCAOSReference, line 63)");
    Memo1->setPlainText(FromAnsi(KeywordDescriptionText(*keyword)));
}

// A choice in the window itself goes to the general error handler here
// rather than through the toolkit's signal code.
void TCAOSRefForm::KeywordChosenByUser() {
    RunGuarded([this] { ComboBox2Change(); }, sink_);
}

void TCAOSRefForm::ShowKeyword(const std::string& name) {
    // The sync shows the keyword whatever was searched for.
    const QSignalBlocker quiet(Search1);
    Search1->clear();
    ComboBox1->setCurrentIndex(kCommandCategory);
    ComboBox1Change();
    ComboBox2->setCurrentIndex(ComboBox2->findText(FromAnsi(name), Qt::MatchExactly));
    ComboBox2Change();
}

bool TCAOSRefForm::IsDocked() const {
    const QDockWidget* dock = DockOf(this);
    return dock && !dock->isFloating();
}

// Inside its dock the dock is what closes: the panel that held it collapses
// once it holds no shown window.
void TCAOSRefForm::closeEvent(QCloseEvent* event) {
    if (QDockWidget* dock = DockOf(this)) {
        event->ignore();
        dock->close();
        return;
    }
    QWidget::closeEvent(event);
}
