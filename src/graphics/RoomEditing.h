// The room editor's rules, free of widgets: which room a right click selects,
// which corner a left press grabs, how a drag moves it, and the undo history
// of the room edits.
#pragma once

#include "graphics/RoomStuff.h"

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

// In the order a press tests them.
enum class TRoomCorner { LeftCeiling, LeftFloor, RightCeiling, RightFloor };

QPoint CornerPoint(const TRoom& room, TRoomCorner corner);
// A left corner sets left x and its own y, a right corner right x and its own
// y; the other values stay.
void MoveCorner(TRoom& room, TRoomCorner corner, QPoint to);
// Left ceiling, left floor, right floor, right ceiling.
QPolygon RoomOutline(const TRoom& room);
// The area the room's outline and its number cover (a box of label's size at
// the left ceiling corner), grown by margin on every side. Held to what a
// widget can show, so that a far-flung room from a file does not overflow.
QRect RoomArea(const TRoom& room, QSize label, int margin);

// Where a dragged corner goes for the mouse at the point: the nearest place
// on the metaroom's drawing area whose x keeps the corner's side wall short
// of the other one and whose y keeps it on its own end of its wall, so a room
// is never turned inside out. Along an axis that has no such place the
// corner keeps its coordinate.
QPoint DragTarget(const TMetaRoom& metaRoom, const TRoom& room, TRoomCorner corner, QPoint at);

// The last room whose left x < x < right x and left ceiling y < y < left
// floor y; -1 when there is none.
int RoomAt(const TMetaRoom& metaRoom, QPoint at);

struct TCornerHit {
    int Room = -1;
    TRoomCorner Corner = TRoomCorner::LeftCeiling;
};

// The corner exactly at the point. onlySelected: the selected room's corners
// in corner order (none without a selection); otherwise the left ceiling
// corners of every room in order, then the left floor corners, and so on.
std::optional<TCornerHit> CornerAt(const TMetaRoom& metaRoom, QPoint at, int selected,
                                   bool onlySelected);

// Edits one metaroom's rooms as the editor's mouse and buttons ask, keeping
// the selection, the corner being dragged and the undo history.
class TRoomEditor {
public:
    explicit TRoomEditor(TMetaRoom& metaRoom);
    ~TRoomEditor();

    const TMetaRoom& MetaRoom() const { return metaRoom_; }
    // -1 when no room is selected.
    int Selected() const { return selected_; }
    void Select(int room);
    // Forgets the selection, the drag and the history, as after loading.
    void Reset();

    // Right button: selects the room under the point; false when none is.
    bool SelectAt(QPoint at);
    // Left button: starts dragging the corner under the point; false when
    // there is none.
    bool BeginDrag(QPoint at, bool onlySelected);
    bool Dragging() const { return drag_.has_value(); }
    // The room being dragged; -1 when not dragging.
    int DraggedRoom() const { return drag_ ? drag_->Room : -1; }
    // Moves the dragged corner towards the point, as DragTarget allows; true
    // when the room changed.
    bool DragTo(QPoint at);
    // Ends the drag; a drag that changed the room becomes one undo step.
    void EndDrag();

    // Add and Remove leave no room selected, as the room list is rebuilt.
    bool AddRoom();
    bool RemoveSelected();
    // Sets the selected room's type; false without a selection or change.
    bool SetSelectedType(int32_t type);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();

    // At most this many edits can be undone.
    static constexpr size_t kHistoryDepth = 100;

private:
    struct TState;
    std::unique_ptr<TState> Snapshot() const;
    void Restore(const TState& state);
    bool SameRooms(const TState& state) const;
    void Record(std::unique_ptr<TState> before);
    // Restores the latest state of from, keeping the present one in to.
    bool Step(std::vector<std::unique_ptr<TState>>& from, std::vector<std::unique_ptr<TState>>& to);

    TMetaRoom& metaRoom_;
    int selected_ = -1;
    std::optional<TCornerHit> drag_;
    std::unique_ptr<TState> dragStart_;
    std::vector<std::unique_ptr<TState>> undo_;
    std::vector<std::unique_ptr<TState>> redo_;
};
