#include "graphics/ui/unitBLKCreator.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DialogService.h"
#include "shell/ui/Unit1.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr int kClientWidth = 425;
constexpr int kClientHeight = 145;
constexpr int kTallClientHeight = 195;

QGroupBox* RadioGroup(const QString& title, const QStringList& items, QButtonGroup*& buttons,
                      QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(0);
    layout->setContentsMargins(6, 2, 6, 2);
    buttons = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        layout->addWidget(button);
        buttons->addButton(button, i);
    }
    buttons->button(0)->setChecked(true);
    return box;
}

} // namespace

TBLKCreatorForm::TBLKCreatorForm(TOrvoSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setWindowTitle(QStringLiteral("BLK Creation"));
    // The controls are laid out for the small dialog font of the desktop.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    Label1 = new QLabel(
        tr("To make a BLK file, you must convert a source image. Select the type of your source "
           "image from the list below, and choose any extra options."),
        this);
    Label1->setWordWrap(true);
    Label1->setGeometry(8, 2, 409, 40);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(8, 10, 409, 20);
    ProgressBar1->hide();

    RadioGroup1 = RadioGroup(tr("Source Image Type"),
                             {tr("BMP (one large image)"), tr("S16 (one large image)"),
                              tr("S16 (set of 128x128 blocks)"), tr("S16 (C2-style background)"),
                              tr("SPR (C1-style background)")},
                             SourceButtons, this);
    RadioGroup1->setGeometry(8, 42, 200, 100);
    RadioGroup2 =
        RadioGroup(tr("Extra Options"), {tr("Produce 555-format"), tr("Produce 565-format")},
                   FormatButtons, this);
    RadioGroup2->setGeometry(216, 42, 201, 48);

    auto* label2 = new QLabel(tr("&Filename:"), this);
    label2->setGeometry(216, 94, 54, 21);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(272, 94, 118, 21);
    label2->setBuddy(Edit1);
    Button3 = new QPushButton(QStringLiteral("..."), this);
    Button3->setGeometry(394, 94, 23, 21);

    Button1 = new QPushButton(tr("&Go"), this);
    Button1->setGeometry(216, 118, 96, 23);
    Button1->setEnabled(false);
    Button1->setDefault(true);
    Button2 = new QPushButton(tr("&Cancel"), this);
    Button2->setGeometry(321, 118, 96, 23);

    auto spin = [this](QLabel*& label, const QString& text, int y) {
        label = new QLabel(text, this);
        label->setGeometry(8, y, 250, 21);
        auto* edit = new QSpinBox(this);
        edit->setRange(INT_MIN, INT_MAX);
        edit->setGeometry(262, y, 80, 21);
        label->setBuddy(edit);
        return edit;
    };
    SpinEdit1 = spin(Label3, tr("Background width in 128x128 blocks:"), 146);
    SpinEdit2 = spin(Label4, tr("Background height in 128x128 blocks:"), 170);

    Label5 = new QLabel(tr("&Palette:"), this);
    Label5->setGeometry(8, 146, 60, 21);
    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(70, 146, 320, 21);
    Label5->setBuddy(Edit2);
    Button4 = new QPushButton(QStringLiteral("..."), this);
    Button4->setGeometry(394, 146, 23, 21);

    connect(SourceButtons, &QButtonGroup::idClicked, this, &TBLKCreatorForm::RadioGroup1Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TBLKCreatorForm::Edit1Change);
    connect(Button3, &QPushButton::clicked, this, &TBLKCreatorForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TBLKCreatorForm::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TBLKCreatorForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    RadioGroup1Click();
}

TBLKSourceType TBLKCreatorForm::SourceType() const {
    return static_cast<TBLKSourceType>(SourceButtons->checkedId());
}

void TBLKCreatorForm::SetSourceType(TBLKSourceType type) {
    SourceButtons->button(static_cast<int>(type))->setChecked(true);
    RadioGroup1Click();
}

void TBLKCreatorForm::RadioGroup1Click() {
    TBLKSourceType type = SourceType();
    bool blocks = type == TBLKSourceType::S16Blocks, c1 = type == TBLKSourceType::C1Sprite;
    RadioGroup2->setEnabled(type == TBLKSourceType::BMPImage || c1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, SpinEdit1, Label4, SpinEdit2})
        w->setVisible(blocks);
    for (QWidget* w : std::initializer_list<QWidget*>{Label5, Edit2, Button4})
        w->setVisible(c1);
    setFixedSize(kClientWidth, blocks || c1 ? kTallClientHeight : kClientHeight);
    if (c1 && Edit2->text().isEmpty())
        Edit1Change();
}

void TBLKCreatorForm::Edit1Change() {
    std::string file = ToNativePath(Edit1->text());
    bool exists = !file.empty() && FileExists(file);
    Button1->setEnabled(exists);
    if (!exists || SourceType() != TBLKSourceType::C1Sprite)
        return;
    if (!Edit2->text().isEmpty() && Edit2->text() != foundPalette_)
        return;
    std::string palette = PaletteBesideSprite(file);
    if (!palette.empty())
        Edit2->setText(foundPalette_ = FromNativePath(palette));
}

void TBLKCreatorForm::Button3Click() {
    QString filter;
    switch (SourceType()) {
    case TBLKSourceType::BMPImage:
        filter = QStringLiteral("Bitmap Files (*.bmp)|*.bmp");
        break;
    case TBLKSourceType::C1Sprite:
        filter = QStringLiteral("C1 Sprite Files (*.spr)|*.spr");
        break;
    default:
        filter = QStringLiteral("Bitmap Files (*.s16)|*.s16");
        break;
    }
    const QString path = session_.DialogService().OpenFileName(this, filter, 1);
    if (!path.isEmpty())
        Edit1->setText(path);
}

void TBLKCreatorForm::Button4Click() {
    const QString path = session_.DialogService().OpenFileName(
        this, QStringLiteral("Palette Files (*.dta)|*.dta|All Files (*.*)|*.*"), 1);
    if (!path.isEmpty())
        Edit2->setText(path);
}

void TBLKCreatorForm::Button1Click() {
    TSaveDialogOptions save;
    save.Filter = QStringLiteral("Background Files (*.blk)|*.blk|All Files (*.*)|*.*");
    save.DefaultExt = QStringLiteral("blk");
    save.InitialDir = FromNativePath(session_.BackgroundsDirectory());
    const QString target = session_.DialogService().SaveFileName(this, save);
    if (!target.isEmpty()) {
        TBLKCreateOptions options;
        options.Source = SourceType();
        options.Produce565 = FormatButtons->checkedId() == 1;
        options.BlocksWide = SpinEdit1->value();
        options.BlocksHigh = SpinEdit2->value();
        if (options.Source == TBLKSourceType::C1Sprite)
            options.PaletteFile = ToNativePath(Edit2->text());
        options.Progress = [this](int done, int total) { ShowProgress(done, total); };
        Button1->setEnabled(false);
        Button2->setEnabled(false);
        TDiagnostics diagnostics;
        CreateBLKFile(ToNativePath(Edit1->text()), ToNativePath(target), options, diagnostics);
        ShowDiagnosticBoxes(diagnostics, session_.MessageSink());
        Button1->setEnabled(true);
        Button2->setEnabled(true);
    }
    accept();
}

void TBLKCreatorForm::ShowProgress(int done, int total) {
    Label1->hide();
    ProgressBar1->show();
    ProgressBar1->setRange(0, total);
    ProgressBar1->setValue(done);
    // The dialog keeps painting while a large image converts; clicks wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShowBLKCreator(TOrvoMainForm& mainForm) {
    TBLKCreatorForm dialog(mainForm.Session(), &mainForm);
    mainForm.Session().DialogService().ExecDialog(dialog);
}
