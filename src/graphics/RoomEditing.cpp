#include "graphics/RoomEditing.h"

#include <algorithm>

namespace {

constexpr TRoomCorner kCornerOrder[] = {TRoomCorner::LeftCeiling, TRoomCorner::LeftFloor,
                                        TRoomCorner::RightCeiling, TRoomCorner::RightFloor};

// Farther than any widget reaches.
constexpr int64_t kFar = int64_t(1) << 26;

bool IsLeft(TRoomCorner corner) {
    return corner == TRoomCorner::LeftCeiling || corner == TRoomCorner::LeftFloor;
}

bool IsCeiling(TRoomCorner corner) {
    return corner == TRoomCorner::LeftCeiling || corner == TRoomCorner::RightCeiling;
}

// The value held within low to high; keep when there is no such value.
int HeldWithin(int value, int64_t low, int64_t high, int keep) {
    return low <= high ? int(std::clamp<int64_t>(value, low, high)) : keep;
}

} // namespace

QPoint CornerPoint(const TRoom& room, TRoomCorner corner) {
    switch (corner) {
    case TRoomCorner::LeftCeiling:
        return QPoint(room.LeftX, room.LeftCeilingY);
    case TRoomCorner::LeftFloor:
        return QPoint(room.LeftX, room.LeftFloorY);
    case TRoomCorner::RightCeiling:
        return QPoint(room.RightX, room.RightCeilingY);
    case TRoomCorner::RightFloor:
        break;
    }
    return QPoint(room.RightX, room.RightFloorY);
}

void MoveCorner(TRoom& room, TRoomCorner corner, QPoint to) {
    (IsLeft(corner) ? room.LeftX : room.RightX) = to.x();
    switch (corner) {
    case TRoomCorner::LeftCeiling:
        room.LeftCeilingY = to.y();
        break;
    case TRoomCorner::LeftFloor:
        room.LeftFloorY = to.y();
        break;
    case TRoomCorner::RightCeiling:
        room.RightCeilingY = to.y();
        break;
    case TRoomCorner::RightFloor:
        room.RightFloorY = to.y();
        break;
    }
}

QPolygon RoomOutline(const TRoom& room) {
    return QPolygon(
        {CornerPoint(room, TRoomCorner::LeftCeiling), CornerPoint(room, TRoomCorner::LeftFloor),
         CornerPoint(room, TRoomCorner::RightFloor), CornerPoint(room, TRoomCorner::RightCeiling)});
}

QRect RoomArea(const TRoom& room, QSize label, int margin) {
    auto held = [](int64_t v) { return int(std::clamp(v, -kFar, kFar)); };
    const int64_t left = std::min(room.LeftX, room.RightX) - int64_t(margin);
    const int64_t right =
        std::max<int64_t>({room.LeftX, room.RightX, int64_t(room.LeftX) + label.width() - 1}) +
        margin;
    const int64_t top =
        std::min({room.LeftCeilingY, room.RightCeilingY, room.LeftFloorY, room.RightFloorY}) -
        int64_t(margin);
    const int64_t bottom =
        std::max<int64_t>({room.LeftCeilingY, room.RightCeilingY, room.LeftFloorY, room.RightFloorY,
                           int64_t(room.LeftCeilingY) + label.height() - 1}) +
        margin;
    return QRect(QPoint(held(left), held(top)), QPoint(held(right), held(bottom)));
}

QPoint DragTarget(const TMetaRoom& metaRoom, const TRoom& room, TRoomCorner corner, QPoint at) {
    // The drawing area's last column and row; a corner placed beyond them
    // could not be grabbed again.
    const int64_t lastX = std::min<int64_t>(metaRoom.Width, INT32_MAX) - 1;
    const int64_t lastY = std::min<int64_t>(metaRoom.Height, INT32_MAX) - 1;
    const bool left = IsLeft(corner), ceiling = IsCeiling(corner);
    const int64_t xLow = left ? 0 : std::max<int64_t>(0, int64_t(room.LeftX) + 1);
    const int64_t xHigh = left ? std::min<int64_t>(lastX, int64_t(room.RightX) - 1) : lastX;
    const int32_t otherEnd = ceiling ? (left ? room.LeftFloorY : room.RightFloorY)
                                     : (left ? room.LeftCeilingY : room.RightCeilingY);
    const int64_t yLow = ceiling ? 0 : std::max<int64_t>(0, otherEnd);
    const int64_t yHigh = ceiling ? std::min<int64_t>(lastY, otherEnd) : lastY;
    const QPoint now = CornerPoint(room, corner);
    return QPoint(HeldWithin(at.x(), xLow, xHigh, now.x()),
                  HeldWithin(at.y(), yLow, yHigh, now.y()));
}

int RoomAt(const TMetaRoom& metaRoom, QPoint at) {
    int hit = -1;
    for (int i = 0; i < metaRoom.RoomCount; ++i) {
        const TRoom& r = metaRoom.Rooms[i];
        if (r.LeftX < at.x() && at.x() < r.RightX && r.LeftCeilingY < at.y() &&
            at.y() < r.LeftFloorY)
            hit = i;
    }
    return hit;
}

std::optional<TCornerHit> CornerAt(const TMetaRoom& metaRoom, QPoint at, int selected,
                                   bool onlySelected) {
    if (onlySelected) {
        if (selected < 0 || selected >= metaRoom.RoomCount)
            return std::nullopt;
        for (TRoomCorner corner : kCornerOrder)
            if (CornerPoint(metaRoom.Rooms[selected], corner) == at)
                return TCornerHit{selected, corner};
        return std::nullopt;
    }
    for (TRoomCorner corner : kCornerOrder)
        for (int i = 0; i < metaRoom.RoomCount; ++i)
            if (CornerPoint(metaRoom.Rooms[i], corner) == at)
                return TCornerHit{i, corner};
    return std::nullopt;
}

// The whole room table, so that slots past the count come back as they were.
struct TRoomEditor::TState {
    int32_t RoomCount = 0;
    std::array<TRoom, kMaxRooms> Rooms{};
    int Selected = -1;
};

TRoomEditor::TRoomEditor(TMetaRoom& metaRoom) : metaRoom_(metaRoom) {}

TRoomEditor::~TRoomEditor() = default;

void TRoomEditor::Select(int room) {
    selected_ = room >= 0 && room < metaRoom_.RoomCount ? room : -1;
}

void TRoomEditor::Reset() {
    selected_ = -1;
    drag_.reset();
    dragStart_.reset();
    undo_.clear();
    redo_.clear();
}

bool TRoomEditor::SelectAt(QPoint at) {
    int hit = RoomAt(metaRoom_, at);
    if (hit < 0)
        return false;
    selected_ = hit;
    return true;
}

bool TRoomEditor::BeginDrag(QPoint at, bool onlySelected) {
    drag_ = CornerAt(metaRoom_, at, selected_, onlySelected);
    if (drag_)
        dragStart_ = Snapshot();
    return drag_.has_value();
}

bool TRoomEditor::DragTo(QPoint at) {
    if (!drag_)
        return false;
    TRoom& room = metaRoom_.Rooms[drag_->Room];
    const QPoint to = DragTarget(metaRoom_, room, drag_->Corner, at);
    if (CornerPoint(room, drag_->Corner) == to)
        return false;
    MoveCorner(room, drag_->Corner, to);
    return true;
}

void TRoomEditor::EndDrag() {
    if (dragStart_ && !SameRooms(*dragStart_))
        Record(std::move(dragStart_));
    dragStart_.reset();
    drag_.reset();
}

bool TRoomEditor::AddRoom() {
    auto before = Snapshot();
    if (!metaRoom_.AddRoom())
        return false;
    Record(std::move(before));
    selected_ = -1;
    return true;
}

bool TRoomEditor::RemoveSelected() {
    auto before = Snapshot();
    if (!metaRoom_.RemoveRoom(selected_))
        return false;
    Record(std::move(before));
    selected_ = -1;
    return true;
}

bool TRoomEditor::SetSelectedType(int32_t type) {
    if (selected_ < 0 || selected_ >= metaRoom_.RoomCount ||
        metaRoom_.Rooms[selected_].RoomType == type)
        return false;
    Record(Snapshot());
    metaRoom_.Rooms[selected_].RoomType = type;
    return true;
}

bool TRoomEditor::Undo() {
    return Step(undo_, redo_);
}

bool TRoomEditor::Redo() {
    return Step(redo_, undo_);
}

bool TRoomEditor::Step(std::vector<std::unique_ptr<TState>>& from,
                       std::vector<std::unique_ptr<TState>>& to) {
    if (from.empty() || drag_)
        return false;
    to.push_back(Snapshot());
    Restore(*from.back());
    from.pop_back();
    return true;
}

std::unique_ptr<TRoomEditor::TState> TRoomEditor::Snapshot() const {
    auto state = std::make_unique<TState>();
    state->RoomCount = metaRoom_.RoomCount;
    state->Rooms = metaRoom_.Rooms;
    state->Selected = selected_;
    return state;
}

void TRoomEditor::Restore(const TState& state) {
    metaRoom_.RoomCount = state.RoomCount;
    metaRoom_.Rooms = state.Rooms;
    Select(state.Selected);
}

bool TRoomEditor::SameRooms(const TState& state) const {
    auto same = [](const TRoom& a, const TRoom& b) {
        return a.LeftX == b.LeftX && a.RightX == b.RightX && a.LeftCeilingY == b.LeftCeilingY &&
               a.RightCeilingY == b.RightCeilingY && a.LeftFloorY == b.LeftFloorY &&
               a.RightFloorY == b.RightFloorY && a.RoomType == b.RoomType;
    };
    return state.RoomCount == metaRoom_.RoomCount &&
           std::equal(state.Rooms.begin(), state.Rooms.end(), metaRoom_.Rooms.begin(), same);
}

void TRoomEditor::Record(std::unique_ptr<TState> before) {
    undo_.push_back(std::move(before));
    if (undo_.size() > kHistoryDepth)
        undo_.erase(undo_.begin());
    redo_.clear();
}
