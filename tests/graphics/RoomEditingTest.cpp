#include "graphics/RoomEditing.h"
#include "graphics/GraphicsFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// Two overlapping rooms and one apart; room 1 shares room 0's left floor
// corner position with its own left ceiling corner.
std::unique_ptr<TMetaRoom> ThreeRooms() {
    return FixtureMetaRoom(800, 600,
                           {{10, 110, 20, 25, 200, 210, 5},
                            {10, 150, 200, 200, 300, 320, 1},
                            {50, 90, 100, 100, 180, 180, 2}});
}

TEST(RoomGeometry, CornersOutlineAndMoves) {
    TRoom room{10, 110, 20, 25, 200, 210, 5};
    EXPECT_EQ(CornerPoint(room, TRoomCorner::LeftCeiling), QPoint(10, 20));
    EXPECT_EQ(CornerPoint(room, TRoomCorner::LeftFloor), QPoint(10, 200));
    EXPECT_EQ(CornerPoint(room, TRoomCorner::RightCeiling), QPoint(110, 25));
    EXPECT_EQ(CornerPoint(room, TRoomCorner::RightFloor), QPoint(110, 210));
    EXPECT_EQ(RoomOutline(room),
              QPolygon({QPoint(10, 20), QPoint(10, 200), QPoint(110, 210), QPoint(110, 25)}));

    struct TCase {
        TRoomCorner corner;
        TRoom expected;
    };
    const TCase cases[] = {
        {TRoomCorner::LeftCeiling, {1, 110, 2, 25, 200, 210, 5}},
        {TRoomCorner::LeftFloor, {1, 110, 20, 25, 2, 210, 5}},
        {TRoomCorner::RightCeiling, {10, 1, 20, 2, 200, 210, 5}},
        {TRoomCorner::RightFloor, {10, 1, 20, 25, 200, 2, 5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.corner));
        TRoom moved = room;
        MoveCorner(moved, c.corner, QPoint(1, 2));
        EXPECT_EQ(RoomOutline(moved), RoomOutline(c.expected));
        EXPECT_EQ(moved.RoomType, 5);
    }
}

TEST(RoomGeometry, RightClickHitsInsideOnlyAndPrefersTheLaterRoom) {
    auto m = ThreeRooms();
    struct TCase {
        QPoint at;
        int room;
    };
    const TCase cases[] = {
        {{60, 120}, 2},  // inside rooms 0 and 2: the later wins
        {{20, 50}, 0},   // room 0 only
        {{11, 21}, 0},   // just inside the corner
        {{10, 50}, -1},  // on the left wall: the inequalities are strict
        {{110, 50}, -1}, // on the right wall
        {{50, 20}, -1},  // on the left ceiling height
        {{50, 200}, -1}, // on the left floor height, and room 1's ceiling
        {{100, 205}, 1}, // below room 0's left floor: room 1, whatever its slope
        {{400, 400}, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(RoomAt(*m, c.at), c.room);
    }
}

TEST(RoomGeometry, CornerOrderWithAndWithoutTheSelection) {
    auto m = ThreeRooms();
    struct TCase {
        QPoint at;
        int selected;
        bool onlySelected;
        int room; // -1: no hit
        TRoomCorner corner;
    };
    const TCase cases[] = {
        // (10, 200) is room 0's left floor and room 1's left ceiling: left
        // ceilings of all rooms come first.
        {{10, 200}, -1, false, 1, TRoomCorner::LeftCeiling},
        {{10, 200}, 0, true, 0, TRoomCorner::LeftFloor},
        {{10, 200}, 1, true, 1, TRoomCorner::LeftCeiling},
        {{10, 200}, 2, true, -1, TRoomCorner::LeftCeiling},
        {{10, 200}, -1, true, -1, TRoomCorner::LeftCeiling},
        {{110, 210}, -1, false, 0, TRoomCorner::RightFloor},
        {{90, 100}, 0, false, 2, TRoomCorner::RightCeiling},
        {{11, 200}, -1, false, -1, TRoomCorner::LeftCeiling}, // one pixel beside
        {{10, 201}, 0, true, -1, TRoomCorner::LeftCeiling},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " sel " << c.selected
                                        << " only " << c.onlySelected);
        std::optional<TCornerHit> hit = CornerAt(*m, c.at, c.selected, c.onlySelected);
        ASSERT_EQ(hit.has_value(), c.room >= 0);
        if (hit) {
            EXPECT_EQ(hit->Room, c.room);
            EXPECT_EQ(hit->Corner, c.corner);
        }
    }
}

// The mouse leaves the drawing area while a button is held, so a drag sees
// any point at all.
TEST(RoomGeometry, ADraggedCornerStaysOnTheAreaAndKeepsTheRoomTheRightWayOut) {
    auto m = FixtureMetaRoom(400, 300, {{10, 110, 20, 25, 200, 210, 5}});
    const TRoom& room = m->Rooms[0];
    struct TCase {
        TRoomCorner corner;
        QPoint at;
        QPoint to;
    };
    const TCase cases[] = {
        {TRoomCorner::LeftCeiling, {50, 60}, {50, 60}},
        {TRoomCorner::LeftCeiling, {-108, -44}, {0, 0}},
        {TRoomCorner::LeftCeiling, {INT_MIN, INT_MIN}, {0, 0}},
        // Short of the right wall, and not below its own floor.
        {TRoomCorner::LeftCeiling, {200, 250}, {109, 200}},
        {TRoomCorner::LeftCeiling, {INT_MAX, INT_MAX}, {109, 200}},
        {TRoomCorner::LeftFloor, {5, 10}, {5, 20}},
        {TRoomCorner::LeftFloor, {-1, 1000}, {0, 299}},
        {TRoomCorner::RightCeiling, {10, -5}, {11, 0}},
        {TRoomCorner::RightCeiling, {500, 260}, {399, 210}},
        {TRoomCorner::RightFloor, {INT_MIN, INT_MAX}, {11, 299}},
        {TRoomCorner::RightFloor, {399, 25}, {399, 25}}, // its wall may shrink to a point
        {TRoomCorner::RightFloor, {400, 24}, {399, 25}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.corner) << " to " << c.at.x() << "," << c.at.y());
        EXPECT_EQ(DragTarget(*m, room, c.corner, c.at), c.to);
    }

    // With no place to go along an axis the corner keeps its coordinate
    // there: an area of no width, a room whose other wall lies at the
    // area's left edge, a ceiling below the area.
    auto empty = FixtureMetaRoom(0, 300, {{10, 110, 20, 25, 200, 210, 5}});
    EXPECT_EQ(DragTarget(*empty, empty->Rooms[0], TRoomCorner::RightFloor, QPoint(-4, 250)),
              QPoint(110, 250));
    TRoom atEdge{5, 0, 400, 25, 450, 210, 0};
    EXPECT_EQ(DragTarget(*m, atEdge, TRoomCorner::LeftCeiling, QPoint(3, 30)), QPoint(5, 30));
    EXPECT_EQ(DragTarget(*m, atEdge, TRoomCorner::LeftFloor, QPoint(3, 30)), QPoint(5, 450));
}

TEST(RoomGeometry, TheAreaOfAFarFlungRoomIsHeldToWhatAWidgetShows) {
    struct TCase {
        const char* name;
        TRoom room;
        QRect area;
    };
    const int far = 1 << 26;
    const TCase cases[] = {
        {"plain", {10, 110, 20, 25, 200, 210, 5}, QRect(QPoint(8, 18), QPoint(112, 212))},
        {"label past the right wall",
         {10, 12, 20, 25, 30, 30, 0},
         QRect(QPoint(8, 18), QPoint(31, 35))},
        {"inside out", {110, 10, 210, 200, 25, 20, 0}, QRect(QPoint(8, 18), QPoint(131, 225))},
        {"at the top of the range",
         {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0},
         QRect(QPoint(far, far), QPoint(far, far))},
        {"across the range",
         {INT_MIN, INT_MAX, INT_MIN, 0, INT_MAX, 5, 0},
         QRect(QPoint(-far, -far), QPoint(far, far))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoomArea(c.room, QSize(20, 14), 2), c.area);
    }
}

TEST(RoomEditor, DraggingMovesTheCornerAndUndoesAsOneStep) {
    auto m = ThreeRooms();
    TRoomEditor editor(*m);
    EXPECT_FALSE(editor.BeginDrag(QPoint(10, 20), true)); // nothing selected
    editor.Select(0);
    ASSERT_TRUE(editor.BeginDrag(QPoint(110, 25), true));
    EXPECT_EQ(editor.DraggedRoom(), 0);
    EXPECT_TRUE(editor.DragTo(QPoint(120, 30)));
    EXPECT_TRUE(editor.DragTo(QPoint(130, 40)));
    EXPECT_FALSE(editor.DragTo(QPoint(130, 40)));
    EXPECT_FALSE(editor.Undo()); // not while dragging
    editor.EndDrag();
    EXPECT_FALSE(editor.Dragging());
    EXPECT_EQ(m->Rooms[0].RightX, 130);
    EXPECT_EQ(m->Rooms[0].RightCeilingY, 40);
    EXPECT_EQ(m->Rooms[0].RightFloorY, 210);

    // Dragged past the area's corner, the room stays on it.
    ASSERT_TRUE(editor.BeginDrag(QPoint(130, 40), true));
    EXPECT_TRUE(editor.DragTo(QPoint(-300, -300)));
    EXPECT_EQ(CornerPoint(m->Rooms[0], TRoomCorner::RightCeiling), QPoint(11, 0));
    EXPECT_TRUE(editor.DragTo(QPoint(130, 40)));
    editor.EndDrag();

    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(m->Rooms[0].RightX, 110);
    EXPECT_EQ(m->Rooms[0].RightCeilingY, 25);
    EXPECT_EQ(editor.Selected(), 0);
    EXPECT_FALSE(editor.CanUndo());
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(m->Rooms[0].RightX, 130);
    EXPECT_FALSE(editor.CanRedo());

    // A drag that ends where it began is no step.
    ASSERT_TRUE(editor.BeginDrag(QPoint(130, 40), true));
    editor.DragTo(QPoint(131, 40));
    editor.DragTo(QPoint(130, 40));
    editor.EndDrag();
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(m->Rooms[0].RightX, 110);
    EXPECT_FALSE(editor.CanUndo());
}

TEST(RoomEditor, AddRemoveAndTypeChangesUndoInTurn) {
    auto m = ThreeRooms();
    TRoomEditor editor(*m);
    EXPECT_FALSE(editor.SetSelectedType(3)); // nothing selected
    ASSERT_TRUE(editor.SelectAt(QPoint(60, 120)));
    EXPECT_EQ(editor.Selected(), 2);
    EXPECT_FALSE(editor.SelectAt(QPoint(400, 400)));
    EXPECT_EQ(editor.Selected(), 2);
    EXPECT_TRUE(editor.SetSelectedType(9));
    EXPECT_FALSE(editor.SetSelectedType(9)); // no change, no step
    editor.Select(0);
    ASSERT_TRUE(editor.RemoveSelected());
    EXPECT_EQ(editor.Selected(), -1);
    EXPECT_FALSE(editor.RemoveSelected());
    ASSERT_TRUE(editor.AddRoom());
    EXPECT_EQ(m->RoomCount, 3);
    EXPECT_EQ(m->Rooms[2].LeftX, 15);
    EXPECT_EQ(m->Rooms[0].LeftCeilingY, 200); // room 1 moved down

    ASSERT_TRUE(editor.Undo()); // the Add
    EXPECT_EQ(m->RoomCount, 2);
    ASSERT_TRUE(editor.Undo()); // the Remove
    EXPECT_EQ(m->RoomCount, 3);
    EXPECT_EQ(m->Rooms[0].LeftCeilingY, 20);
    EXPECT_EQ(editor.Selected(), 0);
    ASSERT_TRUE(editor.Undo()); // the type
    EXPECT_EQ(m->Rooms[2].RoomType, 2);
    EXPECT_FALSE(editor.Undo());
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(m->Rooms[2].RoomType, 9);

    // A new edit forgets what could be redone.
    ASSERT_TRUE(editor.AddRoom());
    EXPECT_FALSE(editor.CanRedo());
    editor.Reset();
    EXPECT_FALSE(editor.CanUndo());
}

TEST(RoomEditor, HistoryKeepsTheLatestEditsAndAFullTableAddsNothing) {
    auto m = std::make_unique<TMetaRoom>();
    TRoomEditor editor(*m);
    for (size_t i = 0; i < TRoomEditor::kHistoryDepth + 5; ++i)
        ASSERT_TRUE(editor.AddRoom());
    size_t undone = 0;
    while (editor.Undo())
        ++undone;
    EXPECT_EQ(undone, TRoomEditor::kHistoryDepth);
    EXPECT_EQ(m->RoomCount, 5);

    m->RoomCount = kMaxRooms;
    editor.Reset();
    EXPECT_FALSE(editor.AddRoom());
    EXPECT_FALSE(editor.CanUndo());
}

} // namespace
