// The room editor: one metaroom's placement, size, background and rooms,
// drawn over the background; room corners dragged with the mouse, with undo;
// saved as metaroom data or as the CAOS that builds the metaroom.
#pragma once

#include "graphics/BLKPicture.h"
#include "graphics/RoomEditing.h"
#include "graphics/RoomStuff.h"
#include "shell/ui/unitChildForm.h"

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFontMetrics;
class QGroupBox;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TColorGrid;
class TNumberField;
class TMetaroomEditorForm;

// The drawing area: paints the background and the rooms where exposed and
// hands its mouse to the editor window.
class TRoomPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TRoomPaintBox(TMetaroomEditorForm& form);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TMetaroomEditorForm& form_;
};

class TMetaroomEditorForm : public TMDIChildForm {
    Q_OBJECT
public:
    explicit TMetaroomEditorForm(TOrvoSession& session, QWidget* parent = nullptr);
    ~TMetaroomEditorForm() override;

    bool CanSave() const override { return true; }
    void New() override;
    // A damaged file opens with what could be read, after its messages; false
    // when the file could not be read at all.
    bool Open(const QString& path) override;
    // Asks before it writes over a file that was damaged when it was opened.
    bool Save() override;
    bool SaveUnasked() override;
    QList<QMenu*> MergedMenus() const override { return {Edit1, Tools1}; }

    const TMetaRoom& MetaRoom() const { return *metaRoom_; }
    const TRoomEditor& Editor() const { return editor_; }
    bool HasBackground() const { return !picture_.IsEmpty(); }

    TNumberField* SpinEdit3; // default X
    TNumberField* SpinEdit4; // default Y
    TNumberField* SpinEdit5; // width
    TNumberField* SpinEdit6; // height
    QComboBox* ComboBox3;    // background
    TColorGrid* ColorGrid1;
    QComboBox* ComboBox1;      // selected room
    QPushButton* SpeedButton1; // Add
    QPushButton* SpeedButton2; // Remove
    QComboBox* ComboBox2;      // room type
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1; // only edit selected room
    QCheckBox* CheckBox2; // large drag points
    QCheckBox* CheckBox3; // draw background
    QScrollArea* ScrollBox1;
    TRoomPaintBox* PaintBox1;
    QMenu* Edit1;
    QAction* Undo1;
    QAction* Redo1;
    QMenu* Tools1;
    QAction* SavetoCOSfile1;
    TSaveDialogOptions SaveDialog1; // the COS file

    void PaintBox1Paint(QPainter& painter, const QRect& exposed);
    void PaintBox1MouseDown(Qt::MouseButton button, QPoint at);
    void PaintBox1MouseMove(QPoint at);
    void PaintBox1MouseUp();
    void ComboBox1Change(int index);
    void ComboBox2Change(int index);
    void ComboBox3Change(int index);
    void SpinEdit3Change(int value);
    void SpinEdit4Change(int value);
    void SpinEdit5Change(int value);
    void SpinEdit6Change(int value);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SavetoCOSfile1Click();
    void Undo1Click();
    void Redo1Click();

private:
    // Whether Save would write over the file that opened damaged.
    bool OverDamagedFile() const;
    // Tells the user that a number typed into the field was set to value.
    void NumberClamped(QSpinBox& field, const char* name, const QString& typed, int value);
    void Refresh();
    // The row of the background list naming the metaroom's background; -1
    // when none does.
    int ListedBackground() const;
    void RebuildRoomList();
    void ShowSelection();
    void SizePaintBox();
    void LoadBackground(const QString& name);
    // An edit of the rooms: marks the document changed and updates the undo
    // items.
    void Changed();
    // After Add, Remove, Undo or Redo: the room list rebuilt and repainted
    // when the rooms changed.
    void RoomsEdited(bool edited);
    void UpdateUndoItems();
    // The area a room's outline, corner pixels and number cover.
    QRect RoomArea(int index, const QFontMetrics& metrics) const;
    void PaintRoom(QPainter& painter, int index, const QFontMetrics& metrics) const;

    std::unique_ptr<TMetaRoom> metaRoom_;
    TRoomEditor editor_;
    TBLKPicture picture_;
    QRect dragArea_;      // the dragged room's area before the last move
    QString damagedFile_; // the file as it was opened damaged; empty once whole
};

// Registers the room editor for "mdf" files as "Metaroom Files", reading
// the Creatures 3 backgrounds directory for the background lists.
void RegisterMetaroomEditor(TOrvoSession& session);
