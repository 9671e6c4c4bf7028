#include "graphics/ui/unitMapEditor.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "base/unitErrorHandler.h"
#include "graphics/BLKClasses.h"
#include "graphics/ui/ColorGrid.h"
#include "graphics/ui/NumberField.h"
#include "platform/Registry.h"
#include "shell/BackgroundsDirectory.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DialogService.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/EightBitWarning.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// The widest drawing area a widget can have.
constexpr uint32_t kMaxAreaSide = QWIDGETSIZE_MAX;

const QColor kFrameColor(0, 128, 0);
const QColor kCornerColor(0, 255, 0);

// The game takes whole numbers of 32 bits; a size below 0 has no meaning.
TNumberField* NumberField(QWidget* parent, int minimum) {
    auto* field = new TNumberField(minimum, INT_MAX, parent);
    field->setMinimumWidth(70);
    return field;
}

const char* const kAskSaveDamaged =
    " was damaged when it was opened: saving over it writes what the editor holds now, and what "
    "could not be read is lost. Save over it anyway?";

} // namespace

void RegisterMetaroomEditor(TOrvoSession& session) {
    session.SetBackgroundsDirectory(ReadBackgroundsDirectory(session.GamesStore()));
    session.DocumentKinds().RegisterEditor(QStringLiteral("Metaroom Files"), QStringLiteral("mdf"),
                                           QStringLiteral("Metaroom Editor"),
                                           [&session] { return new TMetaroomEditorForm(session); });
}

TRoomPaintBox::TRoomPaintBox(TMetaroomEditorForm& form) : form_(form) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRoomPaintBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    form_.PaintBox1Paint(painter, event->rect());
}

void TRoomPaintBox::mousePressEvent(QMouseEvent* event) {
    form_.PaintBox1MouseDown(event->button(), event->position().toPoint());
}

void TRoomPaintBox::mouseMoveEvent(QMouseEvent* event) {
    form_.PaintBox1MouseMove(event->position().toPoint());
}

void TRoomPaintBox::mouseReleaseEvent(QMouseEvent*) {
    form_.PaintBox1MouseUp();
}

TMetaroomEditorForm::TMetaroomEditorForm(TOrvoSession& session, QWidget* parent)
    : TMDIChildForm(session, QStringLiteral("Room Editor"), parent),
      metaRoom_(std::make_unique<TMetaRoom>()), editor_(*metaRoom_) {
    SaveDialogStd.Filter = QStringLiteral("Metaroom Data Files (*.mdf)|*.mdf|All Files (*.*)|*.*");
    SaveDialogStd.DefaultExt = QStringLiteral("mdf");
    SaveDialog1.Filter = QStringLiteral("COS Files (*.cos)|*.cos|All Files (*.*)|*.*");
    SaveDialog1.DefaultExt = QStringLiteral("cos");

    // Top bar.
    auto* top = new QHBoxLayout;
    auto labelled = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        top->addWidget(label);
        top->addWidget(field);
    };
    SpinEdit3 = NumberField(this, INT_MIN);
    SpinEdit3->setToolTip(tr("Select the default X position of this metaroom. This position may "
                             "be changed if you are using the EXE packager."));
    SpinEdit4 = NumberField(this, INT_MIN);
    SpinEdit5 = NumberField(this, 0);
    SpinEdit6 = NumberField(this, 0);
    labelled(tr("Default X:"), SpinEdit3);
    labelled(tr("Default Y:"), SpinEdit4);
    labelled(tr("Width:"), SpinEdit5);
    labelled(tr("Height:"), SpinEdit6);
    for (auto [field, name] : {std::pair{SpinEdit3, "default X"}, std::pair{SpinEdit4, "default Y"},
                               std::pair{SpinEdit5, "width"}, std::pair{SpinEdit6, "height"}})
        connect(field, &TNumberField::Clamped, this,
                [this, field = field, name = name](const QString& typed, int value) {
                    NumberClamped(*field, name, typed, value);
                });
    ComboBox3 = new QComboBox(this);
    ComboBox3->setMinimumWidth(120);
    for (const std::string& name : BackgroundNames(Session().BackgroundsDirectory()))
        ComboBox3->addItem(FromNativePath(name));
    ComboBox3->setCurrentIndex(-1);
    labelled(tr("Background File:"), ComboBox3);
    ColorGrid1 = new TColorGrid(this);
    ColorGrid1->setFixedSize(64, 40);
    top->addWidget(ColorGrid1);
    top->addStretch();

    // Left panel.
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Selected Room:"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setToolTip(tr("Select the room which you want to view/edit."));
    left->addWidget(ComboBox1);
    auto* buttons = new QHBoxLayout;
    SpeedButton1 = new QPushButton(tr("&Add"), this);
    SpeedButton1->setToolTip(tr("Add a new room :)"));
    SpeedButton2 = new QPushButton(tr("&Remove"), this);
    SpeedButton2->setToolTip(tr("Delete the current room... normally a bad idea"));
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    left->addLayout(buttons);
    left->addWidget(new QLabel(tr("Room Type:"), this));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setToolTip(
        tr("Select the type of this room. This influences the CA this room produces/keeps."));
    for (const char* name : kRoomTypeNames)
        ComboBox2->addItem(QString::fromLatin1(name));
    ComboBox2->setCurrentIndex(-1);
    left->addWidget(ComboBox2);
    GroupBox1 = new QGroupBox(tr("Advanced"), this);
    auto* advanced = new QVBoxLayout(GroupBox1);
    CheckBox1 = new QCheckBox(tr("Only edit selected room"), GroupBox1);
    CheckBox2 = new QCheckBox(tr("Large drag points"), GroupBox1);
    CheckBox3 = new QCheckBox(tr("Draw background"), GroupBox1);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) {
        box->setChecked(true);
        advanced->addWidget(box);
    }
    CheckBox2->setEnabled(false);
    left->addWidget(GroupBox1);
    left->addStretch();

    // The drawing area on black.
    PaintBox1 = new TRoomPaintBox(*this);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setWidget(PaintBox1);
    QPalette black = ScrollBox1->palette();
    black.setColor(QPalette::Window, Qt::black);
    ScrollBox1->setPalette(black);
    ScrollBox1->setBackgroundRole(QPalette::Window);

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(ScrollBox1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    Edit1 = new QMenu(tr("&Edit"));
    auto addEdit = [this](const QString& caption, const QKeySequence& key, auto slot) {
        QAction* action = Edit1->addAction(caption, this, slot);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setEnabled(false);
        addAction(action);
        return action;
    };
    Undo1 = addEdit(tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Undo1Click(); });
    Redo1 = addEdit(tr("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { Redo1Click(); });
    Tools1 = new QMenu(tr("&Tools"));
    SavetoCOSfile1 = Tools1->addAction(tr("&Save to COS file..."), this,
                                       &TMetaroomEditorForm::SavetoCOSfile1Click);

    connect(SpinEdit3, &QSpinBox::valueChanged, this, &TMetaroomEditorForm::SpinEdit3Change);
    connect(SpinEdit4, &QSpinBox::valueChanged, this, &TMetaroomEditorForm::SpinEdit4Change);
    connect(SpinEdit5, &QSpinBox::valueChanged, this, &TMetaroomEditorForm::SpinEdit5Change);
    connect(SpinEdit6, &QSpinBox::valueChanged, this, &TMetaroomEditorForm::SpinEdit6Change);
    connect(ComboBox1, &QComboBox::activated, this, &TMetaroomEditorForm::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TMetaroomEditorForm::ComboBox2Change);
    connect(ComboBox3, &QComboBox::activated, this, &TMetaroomEditorForm::ComboBox3Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &TMetaroomEditorForm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TMetaroomEditorForm::SpeedButton2Click);
    connect(CheckBox3, &QCheckBox::clicked, PaintBox1, qOverload<>(&QWidget::update));
    connect(ColorGrid1, &TColorGrid::Changed, PaintBox1, qOverload<>(&QWidget::update));
    resize(900, 560);
    Refresh();
}

TMetaroomEditorForm::~TMetaroomEditorForm() {
    // The menus live in the main window's bar while merged, not under this window.
    delete Edit1;
    delete Tools1;
}

void TMetaroomEditorForm::New() {
    TMDIChildForm::New();
    damagedFile_.clear();
    *metaRoom_ = TMetaRoom();
    editor_.Reset();
    Refresh();
    UpdateUndoItems();
}

bool TMetaroomEditorForm::Open(const QString& path) {
    TMDIChildForm::Open(path);
    TDiagnostics diagnostics;
    bool read = false;
    bool whole = metaRoom_->Load(ToNativePath(path), diagnostics, &read);
    damagedFile_ = whole ? QString() : path;
    editor_.Reset();
    Refresh();
    UpdateUndoItems();
    // Over the window as read, so the user sees what the messages speak of.
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
    // A damaged file still opens, with what could be read, for the user to
    // mend; a file that could not be read at all has nothing to show.
    return read;
}

bool TMetaroomEditorForm::Save() {
    if (FileName().isEmpty())
        return SaveAs();
    if (!MayWriteOverFile())
        return false;
    if (OverDamagedFile() &&
        Session().MessageSink().Show(ToAnsi(FileName()) + kAskSaveDamaged, TMessageIcon::Warning,
                                     TMessageButtons::YesNo) != TMessageAnswer::Yes)
        return false;
    TDiagnostics diagnostics;
    bool saved = metaRoom_->Save(ToNativePath(FileName()), diagnostics);
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
    if (!saved)
        return false;
    FileWritten();
    SetModified(false);
    // What the window holds is now the file it names, whole.
    damagedFile_.clear();
    return true;
}

// Save All asks nothing, so a damaged file is left as it is until its own
// Save was agreed to.
bool TMetaroomEditorForm::SaveUnasked() {
    if (OverDamagedFile()) {
        ShowMessage("Save All left " + ToAnsi(FileName()) +
                        " unsaved: it was damaged when it was opened. Save it on its own to "
                        "decide.",
                    TMessageIcon::Warning, Session().MessageSink());
        return false;
    }
    return Save();
}

// By any name of it: a save through a link writes where the link leads.
bool TMetaroomEditorForm::OverDamagedFile() const {
    return !damagedFile_.isEmpty() &&
           (FileName() == damagedFile_ ||
            IsSameFile(ToNativePath(FileName()), ToNativePath(damagedFile_)));
}

void TMetaroomEditorForm::NumberClamped(QSpinBox& field, const char* name, const QString& typed,
                                        int value) {
    ShowMessage("The " + std::string(name) + " must be a whole number from " +
                    std::to_string(field.minimum()) + " to " + std::to_string(field.maximum()) +
                    "; " + ToAnsi(typed) + " is set to " + std::to_string(value) + ".",
                TMessageIcon::Warning, Session().MessageSink());
}

void TMetaroomEditorForm::Refresh() {
    RebuildRoomList();
    for (QSpinBox* field : {SpinEdit3, SpinEdit4, SpinEdit5, SpinEdit6})
        field->blockSignals(true);
    SpinEdit3->setValue(metaRoom_->DefaultX);
    SpinEdit4->setValue(metaRoom_->DefaultY);
    SpinEdit5->setValue(int(std::min<uint32_t>(metaRoom_->Width, INT_MAX)));
    SpinEdit6->setValue(int(std::min<uint32_t>(metaRoom_->Height, INT_MAX)));
    for (QSpinBox* field : {SpinEdit3, SpinEdit4, SpinEdit5, SpinEdit6})
        field->blockSignals(false);
    SizePaintBox();
    int found = ListedBackground();
    ComboBox3->setCurrentIndex(found);
    picture_ = TBLKPicture();
    if (found >= 0)
        LoadBackground(ComboBox3->itemText(found));
    PaintBox1->update();
}

int TMetaroomEditorForm::ListedBackground() const {
    return ComboBox3->findText(FromAnsi(metaRoom_->Background), Qt::MatchFixedString);
}

void TMetaroomEditorForm::RebuildRoomList() {
    ComboBox1->clear();
    for (int i = 0; i < metaRoom_->RoomCount; ++i)
        ComboBox1->addItem(FromAnsi(RoomListText(*metaRoom_, i)));
    ShowSelection();
}

void TMetaroomEditorForm::ShowSelection() {
    int selected = editor_.Selected();
    ComboBox1->setCurrentIndex(selected);
    ComboBox2->setCurrentIndex(selected >= 0 ? metaRoom_->Rooms[selected].RoomType : -1);
}

void TMetaroomEditorForm::SizePaintBox() {
    PaintBox1->resize(int(std::min(metaRoom_->Width, kMaxAreaSide)),
                      int(std::min(metaRoom_->Height, kMaxAreaSide)));
}

void TMetaroomEditorForm::LoadBackground(const QString& name) {
    picture_ = TBLKPicture();
    TBLKFile background;
    TDiagnostics diagnostics;
    background.Load(BackgroundFile(Session().BackgroundsDirectory(), ToNativePath(name)),
                    diagnostics);
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
    if (background.Loaded)
        picture_ = TBLKPicture(background);
    else
        Session().DialogService().Beep();
}

void TMetaroomEditorForm::RoomsEdited(bool edited) {
    if (!edited)
        return;
    RebuildRoomList();
    PaintBox1->update();
    Changed();
}

void TMetaroomEditorForm::Changed() {
    SetModified(true);
    UpdateUndoItems();
}

void TMetaroomEditorForm::UpdateUndoItems() {
    Undo1->setEnabled(editor_.CanUndo());
    Redo1->setEnabled(editor_.CanRedo());
}

QRect TMetaroomEditorForm::RoomArea(int index, const QFontMetrics& metrics) const {
    return ::RoomArea(metaRoom_->Rooms[index],
                      metrics.size(Qt::TextSingleLine, QString::number(index)), 2);
}

void TMetaroomEditorForm::PaintRoom(QPainter& painter, int index,
                                    const QFontMetrics& metrics) const {
    const TRoom& room = metaRoom_->Rooms[index];
    painter.drawPolygon(RoomOutline(room));
    QPen outline = painter.pen();
    painter.setPen(ColorGrid1->ForegroundColor());
    // In floating point: a room near the edge of the 32-bit range would
    // overflow.
    painter.drawText(QPointF(room.LeftX, double(room.LeftCeilingY) + metrics.ascent()),
                     QString::number(index));
    painter.setPen(kCornerColor);
    for (QPoint corner : RoomOutline(room))
        painter.drawPoint(corner);
    painter.setPen(outline);
}

void TMetaroomEditorForm::PaintBox1Paint(QPainter& painter, const QRect& exposed) {
    if (!picture_.IsEmpty() && CheckBox3->isChecked())
        picture_.Paint(painter, exposed);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(kFrameColor);
    painter.drawRect(QRect(0, 0, int(std::min(metaRoom_->Width, kMaxAreaSide)),
                           int(std::min(metaRoom_->Height, kMaxAreaSide)))
                         .adjusted(0, 0, -1, -1));
    int selected = editor_.Selected();
    QFontMetrics metrics(PaintBox1->font());
    painter.setFont(PaintBox1->font());
    painter.setPen(ColorGrid1->ForegroundColor());
    for (int i = 0; i < metaRoom_->RoomCount; ++i)
        if (i != selected && RoomArea(i, metrics).intersects(exposed))
            PaintRoom(painter, i, metrics);
    if (selected >= 0) {
        painter.setPen(ColorGrid1->BackgroundColor());
        PaintRoom(painter, selected, metrics);
    }
}

void TMetaroomEditorForm::PaintBox1MouseDown(Qt::MouseButton button, QPoint at) {
    if (button == Qt::RightButton) {
        if (editor_.SelectAt(at)) {
            ShowSelection();
            PaintBox1->update();
        }
        return;
    }
    if (button == Qt::LeftButton && editor_.BeginDrag(at, CheckBox1->isChecked()))
        dragArea_ = RoomArea(editor_.DraggedRoom(), QFontMetrics(PaintBox1->font()));
}

void TMetaroomEditorForm::PaintBox1MouseMove(QPoint at) {
    if (editor_.Dragging()) {
        PaintBox1->setCursor(Qt::CrossCursor);
        if (!editor_.DragTo(at))
            return;
        Changed();
        QRect now = RoomArea(editor_.DraggedRoom(), QFontMetrics(PaintBox1->font()));
        PaintBox1->update(dragArea_.united(now));
        dragArea_ = now;
        return;
    }
    bool onCorner =
        CornerAt(*metaRoom_, at, editor_.Selected(), CheckBox1->isChecked()).has_value();
    PaintBox1->setCursor(onCorner ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TMetaroomEditorForm::PaintBox1MouseUp() {
    if (!editor_.Dragging())
        return;
    int room = editor_.DraggedRoom();
    editor_.EndDrag();
    ComboBox1->setItemText(room, FromAnsi(RoomListText(*metaRoom_, room)));
    UpdateUndoItems();
}

void TMetaroomEditorForm::ComboBox1Change(int index) {
    editor_.Select(index);
    ShowSelection();
    PaintBox1->update();
}

void TMetaroomEditorForm::ComboBox2Change(int index) {
    if (editor_.SetSelectedType(index))
        Changed();
}

void TMetaroomEditorForm::ComboBox3Change(int index) {
    const QString chosen = ComboBox3->itemText(index);
    // File names of this machine may hold what the file's 8-bit name cannot.
    if (!AgreedToLoseFieldCharacters(chosen, "Background File", "the metaroom data file", "Use it",
                                     Session().MessageSink())) {
        ComboBox3->setCurrentIndex(ListedBackground());
        return;
    }
    LoadBackground(chosen);
    std::string name = ToAnsi(chosen);
    PaintBox1->update();
    if (name != metaRoom_->Background) {
        metaRoom_->Background = name;
        SetModified(true);
    }
}

void TMetaroomEditorForm::SpinEdit3Change(int value) {
    metaRoom_->DefaultX = value;
    SetModified(true);
}

void TMetaroomEditorForm::SpinEdit4Change(int value) {
    metaRoom_->DefaultY = value;
    SetModified(true);
}

void TMetaroomEditorForm::SpinEdit5Change(int value) {
    metaRoom_->Width = static_cast<uint32_t>(value);
    SizePaintBox();
    SetModified(true);
}

void TMetaroomEditorForm::SpinEdit6Change(int value) {
    metaRoom_->Height = static_cast<uint32_t>(value);
    SizePaintBox();
    SetModified(true);
}

void TMetaroomEditorForm::SpeedButton1Click() {
    if (editor_.AddRoom())
        RoomsEdited(true);
    else
        ShowMessage("This metaroom holds " + std::to_string(kMaxRooms) +
                        " rooms already, all that a metaroom data file has room for.",
                    TMessageIcon::Information, Session().MessageSink());
}

void TMetaroomEditorForm::SpeedButton2Click() {
    RoomsEdited(editor_.RemoveSelected());
}

void TMetaroomEditorForm::Undo1Click() {
    RoomsEdited(editor_.Undo());
}

void TMetaroomEditorForm::Redo1Click() {
    RoomsEdited(editor_.Redo());
}

void TMetaroomEditorForm::SavetoCOSfile1Click() {
    const QString path = Session().DialogService().SaveFileName(this, SaveDialog1);
    if (path.isEmpty())
        return;
    // The metaroom would be gone once this window closes.
    if (IsSameFile(ToNativePath(path), ToNativePath(FileName()))) {
        ShowMessage("No script was written: \"" + ToAnsi(path) +
                        "\" is this window's metaroom data file.",
                    TMessageIcon::Error, Session().MessageSink());
        return;
    }
    QMessageBox question(QMessageBox::NoIcon, QStringLiteral("RoomForge for Creatures 3"),
                         tr("Do you want to generate the new world map code as well (see Quillo "
                            "if you're going to be using this) (YES), or are you intending this "
                            "map file to be an addon (NO)?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    bool newWorld = Session().DialogService().ExecDialog(question) == QMessageBox::Yes;
    // Without an entry chosen in the list the metaroom keeps the name it has.
    std::string background =
        ComboBox3->currentIndex() >= 0 ? ToAnsi(ComboBox3->currentText()) : metaRoom_->Background;
    TDiagnostics diagnostics;
    metaRoom_->SaveCos(ToNativePath(path), newWorld, background, diagnostics);
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
}
