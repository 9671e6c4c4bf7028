#include "packages/ui/unitPRAYWizard.h"

#include "base/AnsiText.h"
#include "base/AsciiCase.h"
#include "base/Diagnostics.h"
#include "base/unitErrorHandler.h"
#include "graphics/ui/SpritePreview.h"
#include "packages/PRAYSource.h"
#include "packages/PRAYSourceJobs.h"
#include "shell/InstalledGames.h"
#include "shell/OrvoSession.h"
#include "shell/ui/EightBitWarning.h"
#include "shell/ui/unitChildForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

constexpr int kMissingRole = Qt::UserRole;

// A spin edit whose text is not a whole number counts as 0.
int32_t SpinValue(const QSpinBox* spin) {
    bool ok = false;
    const int value = spin->cleanText().toInt(&ok);
    return ok ? value : 0;
}

QSpinBox* UnboundedSpin(QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(INT_MIN, INT_MAX);
    return spin;
}

QString AgentTypeText(const std::string& agentType) {
    return agentType == "DSAG"
               ? QStringLiteral("Writes a DSAG agent block, for Docking Station.")
               : QStringLiteral("Writes an %1 agent block.").arg(FromAnsi(agentType));
}

QString MissingTip(const TMissingDependency& missing) {
    QStringList paths;
    for (const std::string& path : missing.lookedFor)
        paths << FromNativePath(path);
    return "Not found, so it will not be packed. Looked for:\n" + paths.join('\n');
}

} // namespace

const QString TPRAYCompileForm::OpenDialog1Filter = QStringLiteral(
    "All Dependancies|*.wav;*.catalogue;*.c16;*.s16;*.blk;*.gen|All Files (*.*)|*.*");

TPRAYCompileForm::TPRAYCompileForm(TDialogService& dialogs, TMessageSink& sink,
                                   const std::string& agentType, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), sink_(sink), agentType_(agentType) {
    setWindowTitle(tr("PRAY Compilation"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Label1 = new QLabel(tr("OrvoAgent will generate a PRAY file from your COS file. You'll just "
                           "need to enter a few details and select a thumbnail."),
                        this);
    Label1->setWordWrap(true);
    Edit1 = new QLineEdit(QStringLiteral("Untitled"), this);
    CheckBox3 = new QCheckBox(tr("Move the creator camera"), this);
    SpinEdit1 = UnboundedSpin(this);
    SpinEdit2 = UnboundedSpin(this);
    SpinEdit1->setEnabled(false);
    SpinEdit2->setEnabled(false);
    CheckBox2 = new QCheckBox(tr("Include AUTH block"), this);
    CheckBox2->setEnabled(false);
    SpinEdit3 = UnboundedSpin(this);
    Edit2 = new QLineEdit(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("..."));
    Edit3 = new QLineEdit(QStringLiteral("1"), this);
    CheckBox4 = new QCheckBox(tr("&Save PRAY Source as well as PRAY File"), this);
    CheckBox1 = new QCheckBox(tr("Don't Compress"), this);
    ListBox1 = new QListWidget(this);
    Button3 = new QPushButton(tr("&Add..."), this);
    Button4 = new QPushButton(tr("&Remove"), this);
    Button4->setEnabled(false);
    Preview = new TSpritePreview(this);
    Button1 = new QPushButton(tr("&OK"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(tr("&Cancel"), this);
    AgentTypeLabel = new QLabel(AgentTypeText(agentType_), this);

    connect(CheckBox3, &QCheckBox::clicked, this, &TPRAYCompileForm::CheckBox3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPRAYCompileForm::SpeedButton1Click);
    connect(Button3, &QPushButton::clicked, this, &TPRAYCompileForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TPRAYCompileForm::Button4Click);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TPRAYCompileForm::ListBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TPRAYCompileForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    BuildLayout();
}

void TPRAYCompileForm::BuildLayout() {
    auto* fields = new QGridLayout;
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, this);
        caption->setBuddy(buddy);
        return caption;
    };
    fields->addWidget(label(tr("Name:"), Edit1), 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 3);
    fields->addWidget(CheckBox3, 1, 0, 1, 4);
    fields->addWidget(label(tr("X:"), SpinEdit1), 2, 0);
    fields->addWidget(SpinEdit1, 2, 1);
    fields->addWidget(label(tr("Y:"), SpinEdit2), 2, 2);
    fields->addWidget(SpinEdit2, 2, 3);
    fields->addWidget(CheckBox2, 3, 0, 1, 4);
    fields->addWidget(label(tr("Bioenergy Value:"), SpinEdit3), 4, 0, 1, 2);
    fields->addWidget(SpinEdit3, 4, 2, 1, 2);
    fields->addWidget(label(tr("Thumbnail Filename:"), Edit2), 5, 0, 1, 4);
    auto* thumbnail = new QHBoxLayout;
    thumbnail->addWidget(Edit2, 1);
    thumbnail->addWidget(SpeedButton1);
    fields->addLayout(thumbnail, 6, 0, 1, 4);
    fields->addWidget(label(tr("Thumbnail Animation:"), Edit3), 7, 0, 1, 2);
    fields->addWidget(Edit3, 7, 2, 1, 2);
    fields->addWidget(CheckBox4, 8, 0, 1, 4);
    fields->addWidget(CheckBox1, 9, 0, 1, 4);

    auto* list = new QVBoxLayout;
    list->addWidget(label(tr("&Dependancies:"), ListBox1));
    list->addWidget(ListBox1, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(Button3);
    listButtons->addWidget(Button4);
    list->addLayout(listButtons);
    list->addWidget(Preview, 0, Qt::AlignHCenter);

    auto* columns = new QHBoxLayout;
    columns->addLayout(fields);
    columns->addLayout(list, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(AgentTypeLabel, 1);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
    setFixedSize(sizeHint().expandedTo(QSize(357, 295)));
}

void TPRAYCompileForm::SetScannedDependencies(const TDependencyList& found,
                                              const std::vector<TMissingDependency>& missing) {
    dependencies_ = found;
    missing_ = missing;
    FillList();
}

// The dependencies in their sorted order, then those not found, in red.
void TPRAYCompileForm::FillList() {
    ListBox1->clear();
    for (const std::string& path : dependencies_.Paths())
        ListBox1->addItem(FromNativePath(path));
    for (const TMissingDependency& missing : missing_) {
        auto* item = new QListWidgetItem(FromAnsi(missing.name), ListBox1);
        item->setForeground(Qt::red);
        item->setToolTip(MissingTip(missing));
        item->setData(kMissingRole, true);
    }
}

void TPRAYCompileForm::AddDependency(const std::string& path) {
    dependencies_.Add(path);
    // A file added by hand stands for the one the scan could not find.
    const std::string name = FileNameOfPath(path);
    missing_.erase(std::remove_if(missing_.begin(), missing_.end(),
                                  [&](const TMissingDependency& m) {
                                      return EqualIgnoringAsciiCase(m.name, name);
                                  }),
                   missing_.end());
    FillList();
}

void TPRAYCompileForm::Button3Click() {
    const QString path = dialogs_.OpenFileName(this, OpenDialog1Filter, 1);
    if (path.isEmpty())
        return;
    AddDependency(ToNativePath(path));
    Button4->setEnabled(true);
}

void TPRAYCompileForm::Button4Click() {
    const int row = ListBox1->currentRow();
    if (row < 0 || !ListBox1->item(row)->isSelected())
        return;
    if (row < dependencies_.Count())
        dependencies_.Remove(row);
    else
        missing_.erase(missing_.begin() + (row - dependencies_.Count()));
    FillList();
    if (ListBox1->count() == 0)
        Button4->setEnabled(false);
}

// Only found dependencies have a file to show; those not found come after.
void TPRAYCompileForm::ListBox1Change() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    const int row = selected.isEmpty() ? -1 : ListBox1->row(selected.first());
    if (row >= 0 && row < dependencies_.Count())
        Preview->ShowFile(dependencies_.Paths()[size_t(row)]);
    else
        Preview->Clear();
}

// The package keeps its texts in 8 bits; OK with a character they cannot hold
// asks first, and Cancel leaves the dialog open to mend the field.
void TPRAYCompileForm::Button1Click() {
    auto agreed = [this](const QLineEdit* field, const char* label) {
        return AgreedToLoseFieldCharacters(field->text(), label, "the package", "Compile", sink_);
    };
    if (agreed(Edit1, "Name") && agreed(Edit3, "Thumbnail Animation"))
        accept();
}

void TPRAYCompileForm::CheckBox3Click() {
    SpinEdit1->setEnabled(CheckBox3->isChecked());
    SpinEdit2->setEnabled(CheckBox3->isChecked());
}

void TPRAYCompileForm::SpeedButton1Click() {
    const QString chosen = dialogs_.OpenFileName(this, OpenDialog1Filter, 1);
    if (chosen.isEmpty())
        return;
    const std::string path = ToNativePath(chosen);
    if (!IsThumbnailFile(path)) {
        ShowNumberedMessage(10, true, sink_);
        return;
    }
    if (!dependencies_.Contains(path)) {
        switch (sink_.Show("Do you want to add the thumbnail to the dependancies list?",
                           TMessageIcon::Question, TMessageButtons::YesNoCancel)) {
        case TMessageAnswer::Yes:
            AddDependency(path);
            break;
        case TMessageAnswer::Cancel:
            return;
        default:
            break;
        }
    }
    Edit2->setText(chosen);
}

TPRAYCompileOptions TPRAYCompileForm::Options() const {
    TPRAYCompileOptions options;
    options.name = ToAnsi(Edit1->text());
    options.moveCamera = CheckBox3->isChecked();
    options.cameraX = SpinValue(SpinEdit1);
    options.cameraY = SpinValue(SpinEdit2);
    options.bioenergy = SpinValue(SpinEdit3);
    options.thumbnail = ToNativePath(Edit2->text());
    options.animation = ToAnsi(Edit3->text());
    options.compress = !CheckBox1->isChecked();
    options.saveSource = CheckBox4->isChecked();
    options.dependencies = dependencies_;
    options.agentType = agentType_;
    return options;
}

void CompileToPRAYCommand(TOrvoSession& session, QWidget* parent,
                          const std::vector<std::string>& lines,
                          const TSaveDialogOptions& saveDialog) {
    const std::string gameName = session.CommLink().GameName();
    std::string images, sounds;
    TDiagnostics unsupported;
    const bool supported =
        GamePRAYDirectories(session.GamesStore(), gameName, images, sounds, unsupported);
    ShowDiagnosticBoxes(unsupported, session.MessageSink());
    if (!supported)
        return;
    TPRAYCompileForm form(session.DialogService(), session.MessageSink(),
                          AgentBlockTypeFor(gameName), parent);
    TDependencyList found;
    std::vector<TMissingDependency> missing;
    ScanScriptDependencies(lines, images, sounds, found, session.SyntaxData(), &missing);
    form.SetScannedDependencies(found, missing);
    if (session.DialogService().ExecDialog(form) != QDialog::Accepted)
        return;
    const QString path = session.DialogService().SaveFileName(parent, saveDialog);
    if (path.isEmpty())
        return;
    // The dialog asked about the package only; the source beside it may have
    // been edited since an earlier compile.
    auto mayReplaceSource = [&session](const std::string& source) {
        return session.MessageSink().Show("Saving the PRAY source also replaces \"" + source +
                                              "\", which holds something else now. Replace it?",
                                          TMessageIcon::Warning,
                                          TMessageButtons::YesNo) == TMessageAnswer::Yes;
    };
    TPRAYCompileOptions options = form.Options();
    // The command runs from the script's window, whose file is no package's.
    if (const auto* script = qobject_cast<const TMDIChildForm*>(parent))
        options.script = ToNativePath(script->FileName());
    TDiagnostics diagnostics;
    CompileToPRAY(lines, options, session.SyntaxData(), ToNativePath(path), diagnostics,
                  mayReplaceSource);
    ShowDiagnosticBoxes(diagnostics, session.MessageSink());
}

void BuildFromDirectivesCommand(const QString& scriptPath, const std::vector<std::string>& lines,
                                TBuildOutput& built, TMessageSink& sink) {
    if (scriptPath.isEmpty()) {
        ShowMessage("Save the script first: its CAOS2PRAY directives name files beside it.",
                    TMessageIcon::Information, sink);
        return;
    }
    std::string written, error;
    auto mayReplace = [&](const std::string& package) { return built.MayReplace(package, sink); };
    if (!BuildCaos2PrayScript(ToNativePath(scriptPath), lines, "", TPRAYSourceBuildOptions{},
                              written, error, mayReplace)) {
        if (!error.empty()) // else the user chose to keep the file there
            ShowMessage(error, TMessageIcon::Error, sink);
        return;
    }
    built.Written(written);
    ShowMessage("Built \"" + written + "\" from the script's CAOS2PRAY directives.",
                TMessageIcon::Information, sink);
}
