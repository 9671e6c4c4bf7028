#include "aids/ui/unitPRAYSourceForm.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "editor/ui/CAOSSyntaxMemo.h"
#include "packages/PRAYSourceColouring.h"
#include "packages/PRAYSourceJobs.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/FixedPitchFont.h"
#include "shell/ui/Unit1.h"

#include <QMenu>
#include <QVBoxLayout>

namespace {

struct TPRAYSourceFonts {
    TMemoFont keyword, string, comment;
};

TPRAYSourceFonts gFonts;

void InitFonts(const QFont& memoFont) {
    QFont bold = memoFont;
    bold.setBold(true);
    gFonts.keyword = {bold, QColor(0, 0, 128)};
    gFonts.string = {memoFont, QColor(128, 0, 0)};
    gFonts.comment = {memoFont, QColor(0, 128, 0)};
}

const TMemoFont* StyleFont(TPRAYSourceStyle style) {
    switch (style) {
    case TPRAYSourceStyle::Keyword:
        return &gFonts.keyword;
    case TPRAYSourceStyle::String:
        return &gFonts.string;
    default:
        return &gFonts.comment;
    }
}

} // namespace

void RegisterPRAYSourceEditor(TOrvoSession& session) {
    session.DocumentKinds().RegisterEditor(
        QStringLiteral("PRAY Source Files"), QStringLiteral("ps"),
        QStringLiteral("PRAY Source Editor"), [&session] { return new TPRAYSourceForm(session); });
}

TPRAYSourceForm::TPRAYSourceForm(TOrvoSession& session, QWidget* parent)
    : TTextDocumentForm(session, QStringLiteral("PRAY Source"), parent) {
    SaveDialogStd.Filter = QStringLiteral("PRAY Source Files (*.ps)|*.ps|All Files (*.*)|*.*");
    SaveDialogStd.DefaultExt = QStringLiteral("ps");
    Memo1 = new TSyntaxMemo(this);
    Memo1->setObjectName("Memo1");
    Memo1->setFont(CourierNewFont());
    InitFonts(Memo1->font());
    Memo1->OnFormatLine = [this](int I, const QString& S, TFormatLineArray& F) {
        bool inComment = I >= 0 && size_t(I) < startsInComment_.size() && startsInComment_[I];
        const std::vector<TPRAYSourceRange> ranges = PRAYSourceLineRanges(ToAnsi(S), inComment);
        for (size_t i = 0; i < ranges.size() && i < F.size(); ++i)
            F[i] = {ranges[i].start, ranges[i].length, StyleFont(ranges[i].style)};
    };
    connect(Memo1, &TSyntaxMemo::OnChange, this, &TPRAYSourceForm::Memo1Change);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);

    Tools1 = new QMenu(tr("&Tools"));
    BuildPackage1 =
        Tools1->addAction(tr("&Build Package"), this, &TPRAYSourceForm::BuildPackage1Click);
    BuildPackage1->setObjectName("BuildPackage1");
    BuildPackage1->setShortcut(QKeySequence(Qt::Key_F8));
    BuildPackage1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(BuildPackage1);
    resize(500, 360);
}

TPRAYSourceForm::~TPRAYSourceForm() {
    // The menu lives in the main window's bar while merged, not under this window.
    delete Tools1;
}

QPlainTextEdit& TPRAYSourceForm::TextMemo() const {
    return *Memo1;
}

void TPRAYSourceForm::BuildPackage1Click() {
    if (!Save())
        return;
    const std::string source = ToNativePath(FileName());
    const std::string package = DefaultPackagePath(source);
    std::string error;
    // Asked before the question about replacing, which would not say so.
    if (PackageIsItsOwnSource(source, package, error)) {
        ShowMessage(error, TMessageIcon::Error, Session().MessageSink());
        return;
    }
    if (!built_.MayReplace(package, Session().MessageSink()))
        return;
    if (!BuildPRAYSourceFile(source, package, {}, error)) {
        ShowMessage(error, TMessageIcon::Error, Session().MessageSink());
        return;
    }
    built_.Written(package);
    if (TOrvoMainForm* main = MainForm())
        OpenFileByExtension(*main, FromNativePath(package));
}

void TPRAYSourceForm::Memo1Change() {
    SetModified(true);
    FindCommentStarts();
}

void TPRAYSourceForm::FindCommentStarts() {
    startsInComment_.clear();
    bool inComment = false;
    for (const std::string& line : Lines()) {
        startsInComment_.push_back(inComment);
        PRAYSourceLineRanges(line, inComment);
    }
}
