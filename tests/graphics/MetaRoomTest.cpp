#include "base/ByteStream.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/RoomStuff.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

namespace {

std::unique_ptr<TMetaRoom> ExampleMetaRoom() {
    return FixtureMetaRoom(800, 600, {{10, 110, 20, 25, 200, 210, 5}}, "c3_splash", 1000, 2000);
}

const std::vector<std::string> kHeaderLines = {
    "* Generated using RoomForge for Creatures 3 ... https://orvo.example.org ... :p",
    "* neighbours not supported, ignoring",
    "* room type code not being generated",
};

std::vector<std::string> WithHeader(std::vector<std::string> body) {
    body.insert(body.begin(), kHeaderLines.begin(), kHeaderLines.end());
    return body;
}

TEST(MetaRoomCos, AddonGetsTheMetaroomAndTwoLinesPerRoom) {
    EXPECT_EQ(ExampleMetaRoom()->CosLines(false, "c3_splash"),
              WithHeader({"setv va00 addm 1000 2000 800 600 \"c3_splash\"",
                          "setv va01 addr va00 1010 1110 2020 2025 2200 2210", "rtyp va01 5"}));
}

TEST(MetaRoomCos, NewWorldWrapsTheMetaroomInMapLines) {
    EXPECT_EQ(ExampleMetaRoom()->CosLines(true, "other"),
              WithHeader({"mapk", "brmi 0 0", "mapd 10000 10000",
                          "setv va00 addm 1000 2000 800 600 \"other\"",
                          "setv va01 addr va00 1010 1110 2020 2025 2200 2210", "rtyp va01 5",
                          "meta 0 -1 -1 0"}));
}

TEST(MetaRoomCos, BackgroundNameCannotEndTheString) {
    std::string line = ExampleMetaRoom()->CosLines(false, "a\" kill ownr \\")[3];
    EXPECT_EQ(line, "setv va00 addm 1000 2000 800 600 \"a\\\" kill ownr \\\\\"");
}

TEST(MetaRoomCos, ControlCharactersInTheNameAreRefusedAndNothingIsWritten) {
    TTempDir dir;
    WriteFileBytes(dir.File("out.cos"), "old");
    for (std::string name :
         {std::string("bg\"\r\nkill norn\r\n*"), std::string("a\nb"), std::string("tab\there"),
          std::string("del\x7f"), std::string("nul", 4)}) {
        SCOPED_TRACE(name);
        TDiagnostics diagnostics;
        EXPECT_FALSE(ExampleMetaRoom()->SaveCos(dir.File("out.cos"), false, name, diagnostics));
        EXPECT_TRUE(OneMessageContaining(diagnostics, "control character"));
        EXPECT_EQ(ReadFileBytes(dir.File("out.cos")), "old");
    }
    TDiagnostics diagnostics;
    EXPECT_TRUE(
        ExampleMetaRoom()->SaveCos(dir.File("out.cos"), false, "caf\xe9 \x80", diagnostics));
    EXPECT_TRUE(diagnostics.Empty());
}

TEST(MetaRoomCos, SumsDoNotWrap) {
    auto m = ExampleMetaRoom();
    m->DefaultX = INT32_MAX;
    m->Rooms[0].LeftX = 1;
    EXPECT_EQ(m->CosLines(false, "x")[4].rfind("setv va01 addr va00 2147483648 ", 0), 0u);
}

TEST(MetaRoomCos, FileEndsEveryLineWithCRLF) {
    TDiagnostics diagnostics;
    TTempDir dir;
    ASSERT_TRUE(ExampleMetaRoom()->SaveCos(dir.File("out.cos"), false, "c3_splash", diagnostics));
    std::string text = ReadFileBytes(dir.File("out.cos"));
    EXPECT_EQ(text.substr(text.size() - 13), "rtyp va01 5\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 6);
}

TEST(MetaRoomFile, EmptyMetaroomIsTheFixedSizePlusTheName) {
    TMetaRoom empty;
    EXPECT_EQ(empty.Bytes().size(), 28056u);
    EXPECT_EQ(empty.Bytes(), std::string(28056, '\0'));
    empty.Background = "abc";
    EXPECT_EQ(empty.Bytes().size(), 28059u);
}

TEST(MetaRoomFile, FieldsSitAtTheirOffsetsAndLoadBack) {
    TDiagnostics diagnostics;
    TTempDir dir;
    auto m = ExampleMetaRoom();
    m->Reserved = 77;
    m->Rooms[1000].RoomType = 9; // a slot past the count is kept as it stands
    ASSERT_TRUE(m->Save(dir.File("a.mdf"), diagnostics));
    std::string bytes = ReadFileBytes(dir.File("a.mdf"));
    TByteReader r(bytes);
    EXPECT_EQ(r.U32(), 77u);
    EXPECT_EQ(r.I32(), 1000);
    r.Seek(20);
    EXPECT_EQ(r.I32(), 1);
    EXPECT_EQ(r.I32(), 10);
    r.Seek(24 + 28 * 1000 + 24);
    EXPECT_EQ(r.I32(), 9);
    EXPECT_EQ(r.U32(), 9u);
    EXPECT_EQ(r.Bytes(9), "c3_splash");
    EXPECT_TRUE(r.AtEnd());

    auto back = std::make_unique<TMetaRoom>();
    ASSERT_TRUE(back->Load(dir.File("a.mdf"), diagnostics));
    EXPECT_EQ(back->Bytes(), bytes);
    EXPECT_EQ(back->Background, "c3_splash");
    EXPECT_TRUE(diagnostics.Empty());
}

// Nothing reads past the background name, yet a save must not drop it.
TEST(MetaRoomFile, BytesAfterTheNameAreWrittenBackAfterIt) {
    const std::string tail("\0after the name\xFF", 17);
    const std::string bytes = ExampleMetaRoom()->Bytes() + tail;
    TDiagnostics diagnostics;
    auto m = std::make_unique<TMetaRoom>();
    EXPECT_TRUE(m->LoadFromBytes(bytes, diagnostics));
    EXPECT_TRUE(diagnostics.Empty());
    EXPECT_EQ(m->Background, "c3_splash");
    EXPECT_EQ(m->Bytes(), bytes);
    m->Background = "other";
    const std::string renamed = m->Bytes();
    EXPECT_EQ(renamed.substr(kMetaRoomFixedBytes), "other" + tail);
}

struct THostileMdf {
    const char* name;
    std::string bytes;
    int32_t roomCount;
    const char* background;
    const char* messagePart;
};

TEST(MetaRoomFile, HostileFilesKeepWhatWasRead) {
    std::string good = ExampleMetaRoom()->Bytes();
    std::vector<THostileMdf> cases = {
        {"name length beyond the file", WithU32At(good, 28052, 0xFFFFFFFF), 1, "c3_splash",
         "ends early"},
        {"cut inside the rooms", good.substr(0, 100), 1, "", "ends early"},
        {"negative room count", WithU32At(good, 20, 0xFFFFFFFF), 0, "c3_splash", "-1"},
        {"room count past the slots", WithU32At(good, 20, 5000), 1001, "c3_splash", "5000"},
        {"empty", "", 0, "", "ends early"},
    };
    for (const THostileMdf& c : cases) {
        SCOPED_TRACE(c.name);
        TDiagnostics diagnostics;
        auto m = std::make_unique<TMetaRoom>();
        EXPECT_FALSE(m->LoadFromBytes(c.bytes, diagnostics));
        EXPECT_EQ(m->RoomCount, c.roomCount);
        EXPECT_EQ(m->Background, c.background);
        if (c.bytes.size() >= 24) {
            EXPECT_EQ(m->DefaultX, 1000);
        }
        EXPECT_TRUE(OneMessageContaining(diagnostics, c.messagePart));
    }
}

// Sizes the game cannot hold (most often a negative number stored unsigned)
// and rooms that lie beyond its whole numbers once placed in the world.
TEST(MetaRoomFile, ValuesBeyondTheGamesNumbersAreDamage) {
    std::string good = ExampleMetaRoom()->Bytes();
    const size_t room0 = 24;
    struct TCase {
        const char* name;
        std::string bytes;
        uint32_t width, height;
        std::vector<std::string> messageParts;
    };
    const TCase cases[] = {
        {"width -100",
         WithU32At(good, 12, uint32_t(-100)),
         0,
         600,
         {"its width 4294967196 is more than 2147483647; it is read as 0."}},
        {"height just past the top",
         WithU32At(good, 16, 0x80000000u),
         800,
         0,
         {"its height 2147483648 is more than 2147483647; it is read as 0."}},
        {"both",
         WithU32At(WithU32At(good, 12, 0xFFFFFFFFu), 16, 0xFFFFFFFEu),
         0,
         0,
         {"width 4294967295", "height 4294967294"}},
        {"a room past the right of the world",
         WithU32At(good, room0 + 4, INT32_MAX),
         800,
         600,
         {"room 0's right x comes to 2147484647 in the world, outside the game's whole numbers "
          "(-2147483648 to 2147483647)."}},
        {"a room above the world",
         WithU32At(WithU32At(good, room0 + 8, uint32_t(INT32_MIN)), 8, uint32_t(-2000)),
         800,
         600,
         {"room 0's left ceiling y comes to -2147485648"}},
        {"several corners counted after the first",
         WithU32At(WithU32At(WithU32At(good, room0 + 16, INT32_MAX), room0 + 20, INT32_MAX), 4,
                   INT32_MAX),
         800,
         600,
         {"room 0's left x comes to 2147483657 in the world, outside the game's whole numbers "
          "(-2147483648 to 2147483647), and so do 3 more corner values."}},
        {"width and a room",
         WithU32At(WithU32At(good, 12, uint32_t(-1)), room0, INT32_MAX),
         0,
         600,
         {"its width 4294967295", "room 0's left x comes to 2147484647"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDiagnostics diagnostics;
        auto m = std::make_unique<TMetaRoom>();
        EXPECT_FALSE(m->LoadFromBytes(c.bytes, diagnostics, "w.mdf"));
        EXPECT_EQ(m->Width, c.width);
        EXPECT_EQ(m->Height, c.height);
        EXPECT_EQ(m->RoomCount, 1);
        EXPECT_EQ(m->Background, "c3_splash");
        ASSERT_EQ(diagnostics.Count(), c.messageParts.size());
        for (size_t i = 0; i < c.messageParts.size(); ++i) {
            const TDiagnostic& d = diagnostics.Items()[i];
            EXPECT_EQ(d.severity, TSeverity::Warning);
            EXPECT_EQ(d.text.rfind("\"w.mdf\" is damaged: ", 0), 0u) << d.text;
            EXPECT_NE(d.text.find(c.messageParts[i]), std::string::npos) << d.text;
        }
        // Rooms are kept as they stand, to be mended in the editor.
        TByteReader stored(c.bytes);
        stored.Seek(room0);
        EXPECT_EQ(m->Rooms[0].LeftX, stored.I32());
        EXPECT_EQ(m->Rooms[0].RightX, stored.I32());
    }
}

// The ends of what the game and the format take are read whole and written
// back byte for byte.
TEST(MetaRoomFile, ValuesAtTheEndsOfTheRangeRoundTrip) {
    const std::vector<std::unique_ptr<TMetaRoom>> metaRooms = [] {
        std::vector<std::unique_ptr<TMetaRoom>> list;
        list.push_back(FixtureMetaRoom(INT32_MAX, INT32_MAX, {{0, INT32_MAX, 0, 0, 0, 1, 10}}));
        list.push_back(FixtureMetaRoom(0, 0, {{INT32_MAX, INT32_MIN, 0, 5, -7, 3, 0}}, "x"));
        list.push_back(FixtureMetaRoom(1, 1, {{-5, 5, INT32_MIN + 10, 0, 0, 0, -1}}, "", 5, -10));
        list.push_back(FixtureMetaRoom(100, 100, {{INT32_MIN, 0, INT32_MAX, 0, 0, 0, 0}}, "",
                                       INT32_MAX, INT32_MIN));
        return list;
    }();
    for (size_t i = 0; i < metaRooms.size(); ++i) {
        SCOPED_TRACE(i);
        metaRooms[i]->Rooms[700] = TRoom{INT32_MIN, INT32_MIN, 1, 2, 3, 4, 5}; // past the count
        std::string bytes = metaRooms[i]->Bytes();
        TDiagnostics diagnostics;
        auto back = std::make_unique<TMetaRoom>();
        EXPECT_TRUE(back->LoadFromBytes(bytes, diagnostics));
        EXPECT_TRUE(diagnostics.Empty());
        EXPECT_EQ(back->Bytes(), bytes);
        EXPECT_EQ(back->OutOfGameRange(), "");
    }
}

TEST(MetaRoomCos, ValuesTheGameCannotHoldAreRefusedAndNothingIsWritten) {
    TTempDir dir;
    struct TCase {
        const char* name;
        std::function<void(TMetaRoom&)> change;
        const char* messagePart;
    };
    const TCase cases[] = {
        {"width", [](TMetaRoom& m) { m.Width = uint32_t(-100); },
         "The metaroom cannot be built in the game: its width 4294967196 is more than "
         "2147483647. No script is written."},
        {"height", [](TMetaRoom& m) { m.Height = 0x80000000u; }, "its height 2147483648"},
        {"a room's right x", [](TMetaRoom& m) { m.DefaultX = INT32_MAX - 109; },
         "room 0's right x comes to 2147483648 in the world"},
        {"a later room",
         [](TMetaRoom& m) {
             m.DefaultY = -2000;
             m.Rooms[1].LeftFloorY = INT32_MIN;
             m.RoomCount = 2;
         },
         "room 1's left floor y comes to -2147485648"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.File("out.cos"), "old");
        auto m = ExampleMetaRoom();
        c.change(*m);
        TDiagnostics diagnostics;
        EXPECT_FALSE(m->SaveCos(dir.File("out.cos"), false, "c3_splash", diagnostics));
        EXPECT_TRUE(OneMessageContaining(diagnostics, c.messagePart));
        EXPECT_EQ(ReadFileBytes(dir.File("out.cos")), "old");
    }
    // At the very ends of the range the script is written.
    auto m = ExampleMetaRoom();
    m->Width = INT32_MAX;
    m->DefaultX = INT32_MAX - 110;
    m->DefaultY = INT32_MIN;
    m->Rooms[0].LeftCeilingY = 0;
    TDiagnostics diagnostics;
    ASSERT_TRUE(m->SaveCos(dir.File("out.cos"), false, "c3_splash", diagnostics));
    EXPECT_EQ(SplitLines(ReadFileBytes(dir.File("out.cos")))[4],
              "setv va01 addr va00 2147483547 2147483647 -2147483648 -2147483623 -2147483448 "
              "-2147483438");
}

TEST(MetaRoomFile, MissingFileIsReportedAndLeavesAnEmptyMetaroom) {
    TTempDir dir;
    TDiagnostics diagnostics;
    auto m = ExampleMetaRoom();
    bool read = true;
    EXPECT_FALSE(m->Load(dir.File("none.mdf"), diagnostics, &read));
    EXPECT_FALSE(read);
    EXPECT_EQ(m->RoomCount, 0);
    EXPECT_EQ(diagnostics.Count(), 1u);

    // A damaged file is read, though not whole.
    WriteFileBytes(dir.File("short.mdf"), "abc");
    EXPECT_FALSE(m->Load(dir.File("short.mdf"), diagnostics, &read));
    EXPECT_TRUE(read);
}

TEST(MetaRoomRooms, AddGivesTheStartingShapeUntilEverySlotIsTaken) {
    auto m = std::make_unique<TMetaRoom>();
    ASSERT_TRUE(m->AddRoom());
    const TRoom& r = m->Rooms[0];
    EXPECT_EQ(std::vector<int32_t>({r.LeftX, r.RightX, r.LeftCeilingY, r.RightCeilingY,
                                    r.LeftFloorY, r.RightFloorY, r.RoomType}),
              std::vector<int32_t>({15, 30, 15, 15, 30, 30, 0}));
    while (m->RoomCount < kMaxRooms)
        ASSERT_TRUE(m->AddRoom());
    EXPECT_FALSE(m->AddRoom());
    EXPECT_EQ(m->RoomCount, kMaxRooms);
}

TEST(MetaRoomRooms, RemoveMovesLaterRoomsDown) {
    auto m = std::make_unique<TMetaRoom>();
    for (int i = 0; i < 3; ++i) {
        m->AddRoom();
        m->Rooms[i].LeftX = 100 + i;
    }
    EXPECT_FALSE(m->RemoveRoom(3));
    EXPECT_FALSE(m->RemoveRoom(-1));
    ASSERT_TRUE(m->RemoveRoom(0));
    EXPECT_EQ(m->RoomCount, 2);
    EXPECT_EQ(m->Rooms[0].LeftX, 101);
    EXPECT_EQ(m->Rooms[1].LeftX, 102);
    EXPECT_EQ(RoomListText(*m, 1), "Room #1 - X: 102, Y: 15");
}

} // namespace
