#include "aids/ui/unitCatalogueForm.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "base/LineEnds.h"
#include "base/unitErrorHandler.h"
#include "editor/ui/unitAgentForm.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/FixedPitchFont.h"
#include "shell/ui/Unit1.h"

#include <QTextBlock>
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

void RegisterCatalogueEditor() {
    RegisterEditor(QStringLiteral("Catalogue Files"), QStringLiteral("catalogue"),
                   QStringLiteral("Catalogue Editor"), [] { return new TCatalogueEditorForm; });
}

TCatalogueEditorForm::TCatalogueEditorForm(QWidget* parent)
    : TMDIChildForm(QStringLiteral("Catalogue Editor"), parent) {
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

void TCatalogueEditorForm::New() {
    TMDIChildForm::New();
    Memo1->clear();
    lineEnds_ = TLineEnds();
    SetModified(false);
}

bool TCatalogueEditorForm::Open(const QString& path) {
    std::string bytes, error;
    if (!ReadWholeFile(ToNativePath(path), bytes, error)) {
        ShowMessage(error, TMessageIcon::Error);
        return false;
    }
    TMDIChildForm::Open(path);
    lineEnds_ = DetectLineEnds(bytes);
    QStringList text;
    for (const std::string& line : SplitLines(bytes))
        text.append(FromAnsi(line));
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
    SetModified(false);
    return true;
}

// Edits are kept until the file is written: a failed save leaves the window
// modified, so closing still asks.
bool TCatalogueEditorForm::Save() {
    if (FileName().isEmpty())
        return SaveAs();
    const std::string bytes = JoinLines(Lines(), lineEnds_);
    std::string error;
    if (!WriteFileAtomically(ToNativePath(FileName()), bytes, error)) {
        ShowMessage(error, TMessageIcon::Error);
        return false;
    }
    SetModified(false);
    return true;
}

std::vector<std::string> TCatalogueEditorForm::Lines() const {
    std::vector<std::string> lines;
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(ToAnsi(block.text()));
    return lines;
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
    TOrvoMainForm* main = TOrvoMainForm::Instance();
    // The status line speaks for the active document only.
    if (!main || main->ActiveChildForm() != this)
        return;
    const TCatalogueFault* fault = FaultOfLine(Memo1->textCursor().blockNumber());
    main->SetStatusText(fault ? FromAnsi(fault->reason) : QString());
}
