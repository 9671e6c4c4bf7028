#include "aids/ui/unitCatalogueForm.h"

#include "base/AnsiText.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/FixedPitchFont.h"
#include "shell/ui/Unit1.h"

#include <QVBoxLayout>

namespace {

TCatalogueTextStyles gStyles;

// Takes the memo's face and size for the shared fonts, then their colours.
void InitStyles(const QFont& memoFont) {
    gStyles.keyword = {memoFont, QColor(128, 0, 128)};
    gStyles.comment = {memoFont, QColor(0, 128, 0)};
    QFont underlined = memoFont;
    underlined.setUnderline(true);
    gStyles.fault = {underlined, QColor(255, 0, 0)};
}

const TMemoFont* StyleFont(TCatalogueStyle style) {
    switch (style) {
    case TCatalogueStyle::Keyword:
        return &gStyles.keyword;
    case TCatalogueStyle::Comment:
        return &gStyles.comment;
    default:
        return &gStyles.fault;
    }
}

} // namespace

const TCatalogueTextStyles& CatalogueTextStyles() {
    return gStyles;
}

void RegisterCatalogueEditor(TOrvoSession& session) {
    session.DocumentKinds().RegisterEditor(
        QStringLiteral("Catalogue Files"), QStringLiteral("catalogue"),
        QStringLiteral("Catalogue Editor"),
        [&session] { return new TCatalogueEditorForm(session); });
}

TCatalogueEditorForm::TCatalogueEditorForm(TOrvoSession& session, QWidget* parent)
    : TTextDocumentForm(session, QStringLiteral("Catalogue Editor"), parent) {
    SaveDialogStd.Filter = QStringLiteral("Catalogue Files|*.catalogue|All Files (*.*)|*.*");
    SaveDialogStd.DefaultExt = QStringLiteral("catalogue");
    Memo1 = new TSyntaxMemo(this);
    Memo1->setObjectName("Memo1");
    Memo1->setFont(CourierNewFont());
    InitStyles(Memo1->font());
    Memo1->OnFormatLine = [this](int I, const QString& S, TFormatLineArray& F) {
        Memo1FormatLine(I, S, F);
    };
    connect(Memo1, &TSyntaxMemo::OnChange, this, &TCatalogueEditorForm::Memo1Change);
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this,
            &TCatalogueEditorForm::ShowStatusLine);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(500, 360);
}

void TCatalogueEditorForm::Memo1Change() {
    SetModified(true);
    faults_ = CheckCatalogue(Lines());
    ShowStatusLine();
}

const TCatalogueFault* TCatalogueEditorForm::FaultOfLine(int line) const {
    for (const TCatalogueFault& fault : faults_)
        if (fault.line == line)
            return &fault;
    return nullptr;
}

void TCatalogueEditorForm::Memo1FormatLine(int I, const QString& S, TFormatLineArray& F) {
    const std::vector<TCatalogueRange> ranges = CatalogueLineRanges(ToAnsi(S), FaultOfLine(I));
    for (size_t i = 0; i < ranges.size() && i < F.size(); ++i)
        F[i] = {ranges[i].start, ranges[i].length, StyleFont(ranges[i].style)};
}

void TCatalogueEditorForm::ShowStatusLine() {
    TOrvoMainForm* main = MainForm();
    // The status line speaks for the active document only.
    if (!main || main->ActiveChildForm() != this)
        return;
    const TCatalogueFault* fault = FaultOfLine(Memo1->textCursor().blockNumber());
    main->SetStatusText(fault ? FromAnsi(fault->reason) : QString());
}
