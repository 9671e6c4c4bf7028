#include "packages/ui/unitPRAYDecompiler.h"

#include "base/AnsiText.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "base/unitErrorHandler.h"
#include "graphics/ui/SpritePreview.h"
#include "packages/AgentClasses.h"
#include "packages/PRAYSource.h"
#include "packages/PRAYSourceJobs.h"
#include "packages/PackageExtract.h"
#include "packages/ui/BlockListView.h"
#include "packages/ui/PackageBlockIcons.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/EightBitWarning.h"
#include "shell/ui/ExactTextEdit.h"
#include "shell/ui/FixedPitchFont.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kListWidth = 127;
constexpr int kPanelHeight = 41;

const char* const kIncompleteNotice =
    "Part of this package could not be read. Saving it will write only the blocks listed here, "
    "as they were read, and drop the rest.";
const char* const kAskSaveIncomplete =
    "This package did not load completely: saving it will drop what could not be read. Save it "
    "anyway?";
const char* const kAskSaveCreatures1 =
    "Saving this Creatures 1 COB file drops its thumbnail and any imports after the first, which "
    "cannot be written back. Save it anyway?";

// The pane's lines, with the line breaks inside values starting lines too.
QString PaneText(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text.append(FromAnsi(line));
    QString joined = text.join(QLatin1Char('\n'));
    joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    joined.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return joined;
}

// Names come from whoever made the package: only a plain file name is
// proposed to the save dialog.
QString ProposedFileName(const TPRAYBlock& block) {
    const std::string name = block.Name();
    return IsSafeBlockFileName(name) ? FromAnsi(name) : QString();
}

const struct {
    const char* displayName;
    const char* extension;
    const char* editorName;
} kPackageKinds[] = {
    {"PRAY Agent Files", "agent", "PRAY Editor"},
    {"PRAY Agent(s) Files", "agents", "PRAY Editor"},
    {"PRAY Family Files", "family", "PRAY Editor"},
    {"PRAY Creature Files", "creature", "PRAY Editor"},
    {"PRAY Blueprint Files", "blueprint", "PRAY Editor"},
    {"COB Files", "cob", "COB Editor"},
};

} // namespace

void RegisterPackageEditor(TOrvoSession& session) {
    for (const auto& kind : kPackageKinds)
        session.DocumentKinds().RegisterEditor(
            kind.displayName, kind.extension, kind.editorName,
            [&session] { return new TPRAYDecompilerForm(session); });
}

TPRAYDecompilerForm::TPRAYDecompilerForm(TOrvoSession& session, QWidget* parent)
    : TMDIChildForm(session, QStringLiteral("PRAY Decompiler"), parent) {
    Memo1 = new TExactTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFont(CourierNewFont());
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    ListView1 = new TBlockListView(this);
    ListView1->setFixedWidth(kListWidth);
    ListView1->onEditing = [this](int row) { return ListView1Editing(row); };
    ListView1->onEdited = [this](int row, const QString& text) { ListView1Edited(row, text); };
    connect(ListView1, &QListWidget::itemSelectionChanged, this,
            &TPRAYDecompilerForm::ListView1Change);

    Preview = new TSpritePreview(this);

    auto* panel = new QWidget(this);
    panel->setFixedHeight(kPanelHeight);
    Button1 = new QPushButton(tr("&Extract"), panel);
    Button1->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, &TPRAYDecompilerForm::Button1Click);
    Button2 = new QPushButton(tr("E&xtract and Install"), panel);
    Button2->setEnabled(false);
    auto* buttons = new QHBoxLayout(panel);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);

    SaveAsPRAYSource1 = new QAction(tr("Save as PRAY &Source..."), this);
    SaveAsPRAYSource1->setObjectName("SaveAsPRAYSource1");
    connect(SaveAsPRAYSource1, &QAction::triggered, this,
            &TPRAYDecompilerForm::SaveAsPRAYSource1Click);
    // Named as the PRAY source window's files, so the source opens there and
    // builds the package again.
    SaveSourceDialog.Filter = QStringLiteral("PRAY Source Files (*.ps)|*.ps");
    SaveSourceDialog.DefaultExt = QStringLiteral("ps");

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(Memo1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(ListView1, 1);
    side->addWidget(Preview, 0, Qt::AlignHCenter);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(panel);
}

TPRAYDecompilerForm::~TPRAYDecompilerForm() = default;

void TPRAYDecompilerForm::New() {
    TMDIChildForm::New();
    ShowNumberedMessage(13, true, Session().MessageSink());
}

bool TPRAYDecompilerForm::Open(const QString& path) {
    TMDIChildForm::Open(path);
    const std::string file = ToNativePath(path);
    prayMode_ = StartsAsPRAYFile(file);
    TDiagnostics diagnostics;
    bool clean;
    if (prayMode_) {
        pray_ = std::make_unique<TPRAYFile>();
        clean = pray_->LoadFromFile(file, diagnostics);
    } else {
        cob_ = std::make_unique<TCobFile>();
        clean = cob_->LoadFromFile(file, diagnostics);
    }
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
    FillList();
    setWindowTitle("OrvoPRAY - [" + QFileInfo(path).fileName() + "]");
    OfferKindOf(path);
    if (!clean && ListView1->count() == 0)
        return false;
    if (!clean)
        ShowMessage(kIncompleteNotice, TMessageIcon::Warning, Session().MessageSink());
    // A block header cut short ends a package without a word, but saving
    // would still drop the bytes of it that are there; so would saving a
    // Creatures 1 file its thumbnail.
    const bool unread = !clean || (pray_ ? pray_->UnreadBytes() : cob_->UnreadBytes()) > 0;
    onlyUnwritable_ = !unread && cob_ && cob_->DroppedBytes() > 0;
    incomplete_ = unread || onlyUnwritable_;
    return true;
}

// A name typed without its extension is saved with the package's, so that
// the file opens in this window again.
void TPRAYDecompilerForm::OfferKindOf(const QString& path) {
    const QString extension = FileExtension(path);
    for (const auto& kind : kPackageKinds)
        if (extension == QLatin1String(kind.extension)) {
            SaveDialogStd.Filter = QStringLiteral("%1 (*.%2)|*.%2|All Files (*.*)|*.*")
                                       .arg(QLatin1String(kind.displayName), extension);
            SaveDialogStd.DefaultExt = extension;
        }
}

void TPRAYDecompilerForm::FillList() {
    ListView1->clear();
    const int count = pray_ ? pray_->Count() : cob_ ? cob_->Count() : 0;
    for (int i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(ListView1);
        if (pray_) {
            item->setText(FromAnsi(pray_->Block(i).Name()));
            item->setIcon(BlockIcon(BlockIconKindOf(pray_->Block(i))));
        } else {
            item->setText(FromAnsi(cob_->Block(i).Caption()));
            item->setIcon(BlockIcon(BlockIconKindOf(cob_->Block(i))));
        }
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

int TPRAYDecompilerForm::SelectedRow() const {
    const QList<QListWidgetItem*> selected = ListView1->selectedItems();
    return selected.isEmpty() ? -1 : ListView1->row(selected.first());
}

TPRAYBlock* TPRAYDecompilerForm::PRAYBlockAt(int row) const {
    return pray_ && row >= 0 && row < pray_->Count() ? &pray_->Block(row) : nullptr;
}

void TPRAYDecompilerForm::ListView1Change() {
    Button1->setEnabled(false);
    const int row = SelectedRow();
    if (row >= 0)
        ShowBlock(row);
}

void TPRAYDecompilerForm::ShowBlock(int row) {
    const std::string file = ToNativePath(FileName());
    Preview->Clear();
    if (const TPRAYBlock* block = PRAYBlockAt(row)) {
        Memo1->setPlainText(PaneText(PRAYBlockSourceLines(*block, file)));
        Button1->setEnabled(IsExtractableBlock(*block));
        const auto* data = dynamic_cast<const TNullPRAYBlock*>(block);
        if (data && block->Type() == "FILE")
            Preview->ShowBytes(data->Data(), block->Name());
    } else if (cob_ && row < cob_->Count()) {
        Memo1->setPlainText(
            PaneText(CobBlockSourceLines(cob_->Block(row), cob_->IsCreatures1(), file)));
    }
}

bool TPRAYDecompilerForm::ListView1Editing(int) {
    if (prayMode_)
        return true;
    ShowMessage("Sorry, you cannot edit block names of COB files.", TMessageIcon::Error,
                Session().MessageSink());
    return false;
}

void TPRAYDecompilerForm::ListView1Edited(int row, const QString& text) {
    TPRAYBlock* block = PRAYBlockAt(row);
    if (!block)
        return;
    const std::string name = ToAnsi(text);
    const bool changed = name != block->Name();
    if (name.empty()) {
        // Readers take a block without a name for the end of a damaged file.
        ShowMessage("A block needs a name.", TMessageIcon::Error, Session().MessageSink());
    } else if (name.size() >= kPRAYNameSize) {
        ShowMessage("The length of a block name is restricted to 127 characters.",
                    TMessageIcon::Error, Session().MessageSink());
    } else if (AgreedToLoseFieldCharacters(text, "block name", "the package", "Rename",
                                           Session().MessageSink()) &&
               block->SetName(name) && changed) {
        // The rename lives only in memory until the package is saved.
        SetModified(true);
    }
    ListView1->item(row)->setText(FromAnsi(block->Name()));
    if (row == SelectedRow())
        ShowBlock(row);
}

void TPRAYDecompilerForm::Button1Click() {
    const auto* block = dynamic_cast<const TNullPRAYBlock*>(PRAYBlockAt(SelectedRow()));
    if (!block || !IsExtractableBlock(*block))
        return;
    if (!block->ReadWhole()) {
        ShowMessage("The data of \"" + block->Name() +
                        "\" did not unpack whole, so it is not extracted: the file would hold "
                        "only its first part.",
                    TMessageIcon::Error, Session().MessageSink());
        return;
    }
    SaveDialog1.FileName = ProposedFileName(*block);
    const QString path = Session().DialogService().SaveFileName(this, SaveDialog1);
    if (path.isEmpty())
        return;
    // The package would be gone once this window closes.
    if (IsSameFile(ToNativePath(path), ToNativePath(FileName()))) {
        ShowMessage("Nothing was extracted: \"" + ToAnsi(path) + "\" is this package itself.",
                    TMessageIcon::Error, Session().MessageSink());
        return;
    }
    TDiagnostics diagnostics;
    WriteBlockData(*block, ToNativePath(path), diagnostics);
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
}

void TPRAYDecompilerForm::FinishEditing() {
    ListView1->FinishEditing();
}

QList<QAction*> TPRAYDecompilerForm::FileMenuActions() const {
    if (!prayMode_ || !pray_)
        return {};
    return {SaveAsPRAYSource1};
}

void TPRAYDecompilerForm::SaveAsPRAYSource1Click() {
    if (!prayMode_ || !pray_)
        return;
    const QFileInfo package(FileName());
    SaveSourceDialog.FileName = package.completeBaseName() + QStringLiteral(".ps");
    const QString path = Session().DialogService().SaveFileName(this, SaveSourceDialog);
    if (path.isEmpty())
        return;
    const std::string name = ToAnsi(package.fileName()), source = ToNativePath(path);
    std::string error;
    if (PRAYSourceWritesOverPackage(*pray_, ToNativePath(FileName()), source, error)) {
        ShowMessage(error, TMessageIcon::Error, Session().MessageSink());
        return;
    }
    // A file of part of a block's data would pass for the whole, as Extract
    // knows.
    for (int i = 0; i < pray_->Count(); ++i)
        if (!pray_->Block(i).ReadWhole()) {
            ShowMessage("The block \"" + pray_->Block(i).Name() +
                            "\" was read only in part, so no PRAY source is written: the "
                            "package it builds would pass that part for the whole.",
                        TMessageIcon::Error, Session().MessageSink());
            return;
        }
    if (incomplete_ &&
        Session().MessageSink().Show(
            "This package did not load completely: the PRAY source will hold only the blocks "
            "listed here, and the package it builds will lack the rest. Write it anyway?",
            TMessageIcon::Warning, TMessageButtons::YesNo) != TMessageAnswer::Yes)
        return;
    // The dialog asked about the source only; the files beside it may be the
    // user's, edited since an earlier save.
    const std::vector<std::string> replaced = PRAYSourceFilesReplaced(*pray_, name, source);
    if (!replaced.empty()) {
        std::string list;
        for (const std::string& file : replaced)
            list += (list.empty() ? "\"" : ", \"") + file + "\"";
        if (Session().MessageSink().Show("Saving the PRAY source also replaces " + list +
                                             ", which hold something else now. Replace them?",
                                         TMessageIcon::Warning,
                                         TMessageButtons::YesNo) != TMessageAnswer::Yes)
            return;
    }
    std::vector<std::string> written;
    if (!SavePRAYSource(*pray_, name, source, written, error))
        ShowMessage(error, TMessageIcon::Error, Session().MessageSink());
}

bool TPRAYDecompilerForm::WritePackage() {
    if (!MayWriteOverFile())
        return false;
    const std::string file = ToNativePath(FileName());
    TDiagnostics diagnostics;
    const bool written =
        prayMode_ ? pray_->SaveToFile(file, diagnostics) : cob_->SaveToFile(file, diagnostics);
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
    if (!written)
        return false;
    FileWritten();
    SetModified(false);
    return true;
}

bool TPRAYDecompilerForm::Save() {
    // A name still being typed is what the user sees, so it is what is saved.
    FinishEditing();
    if (!pray_ && !cob_) {
        ShowMessage("This window holds no package to save.", TMessageIcon::Error,
                    Session().MessageSink());
        return false;
    }
    if (WouldDropUnread() &&
        Session().MessageSink().Show(onlyUnwritable_ ? kAskSaveCreatures1 : kAskSaveIncomplete,
                                     TMessageIcon::Warning,
                                     TMessageButtons::YesNo) != TMessageAnswer::Yes)
        return false;
    if (!WritePackage())
        return false;
    // Only a save that was made holds the agreement: after one that failed
    // (in Save As, say) the file named may still be the one read in part.
    droppedInto_ = FileName();
    return true;
}

bool TPRAYDecompilerForm::WouldDropUnread() const {
    return incomplete_ && FileName() != droppedInto_;
}

// Save All asks nothing, so a package that would lose data is left alone
// until its own Save was agreed to. A window made by New holds nothing that
// could be saved, so it is passed over without a word.
bool TPRAYDecompilerForm::SaveUnasked() {
    if (!pray_ && !cob_)
        return false;
    if (WouldDropUnread()) {
        ShowMessage("Save All left " + ToAnsi(FileName()) + " unsaved: " +
                        (onlyUnwritable_ ? "saving it drops what a Creatures 1 COB file "
                                           "cannot be written back with."
                                         : "it did not load completely.") +
                        " Save it on its own to decide.",
                    TMessageIcon::Warning, Session().MessageSink());
        return false;
    }
    return Save();
}
