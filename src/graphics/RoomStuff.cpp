#include "graphics/RoomStuff.h"

#include "base/ByteStream.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "base/ProductInfo.h"

#include <algorithm>
#include <climits>
#include <utility>

const std::array<const char*, 11> kRoomTypeNames = {
    "0 Atmosphere",       "1 Wooden Walkway", "2 Concrete Walkway", "3 Indoor Concrete",
    "4 Outdoor Concrete", "5 Normal Soil",    "6 Boggy Soil",       "7 Drained Soil",
    "8 Fresh Water",      "9 Salt Water",     "10 Ettin Den",
};

namespace {

// A background name is a file name; anything longer is not one.
constexpr size_t kMaxMetaRoomFileBytes = kMetaRoomFixedBytes + (1u << 20);

TRoom ReadRoom(TByteReader& reader) {
    TRoom room;
    room.LeftX = reader.I32();
    room.RightX = reader.I32();
    room.LeftCeilingY = reader.I32();
    room.RightCeilingY = reader.I32();
    room.LeftFloorY = reader.I32();
    room.RightFloorY = reader.I32();
    room.RoomType = reader.I32();
    return room;
}

void WriteRoom(TByteWriter& writer, const TRoom& room) {
    for (int32_t v : {room.LeftX, room.RightX, room.LeftCeilingY, room.RightCeilingY,
                      room.LeftFloorY, room.RightFloorY, room.RoomType})
        writer.I32(v);
}

// Offsets are added in 64 bits so that far-flung values print as their sum.
std::string Sum(int32_t a, int32_t b) {
    return std::to_string(int64_t(a) + b);
}

bool IsGameInteger(int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

constexpr const char* kGameIntegers = "the game's whole numbers (-2147483648 to 2147483647)";

// Why a width or height is beyond the game's whole numbers; empty when it is
// not.
std::string SideFault(const char* name, uint32_t value) {
    if (IsGameInteger(value))
        return {};
    return std::string("its ") + name + " " + std::to_string(value) + " is more than " +
           std::to_string(INT32_MAX);
}

// The first room corner whose place in the world, the default position plus
// its own, is beyond the game's whole numbers, and how many more there are;
// empty when there is none.
std::string RoomFault(const TMetaRoom& metaRoom) {
    std::string first;
    int more = -1;
    for (int i = 0; i < metaRoom.RoomCount; ++i) {
        const TRoom& r = metaRoom.Rooms[i];
        const std::pair<const char*, int64_t> places[] = {
            {"left x", int64_t(metaRoom.DefaultX) + r.LeftX},
            {"right x", int64_t(metaRoom.DefaultX) + r.RightX},
            {"left ceiling y", int64_t(metaRoom.DefaultY) + r.LeftCeilingY},
            {"right ceiling y", int64_t(metaRoom.DefaultY) + r.RightCeilingY},
            {"left floor y", int64_t(metaRoom.DefaultY) + r.LeftFloorY},
            {"right floor y", int64_t(metaRoom.DefaultY) + r.RightFloorY},
        };
        for (auto [name, place] : places) {
            if (IsGameInteger(place))
                continue;
            if (++more == 0)
                first = "room " + std::to_string(i) + "'s " + name + " comes to " +
                        std::to_string(place) + " in the world, outside " +
                        std::string(kGameIntegers);
        }
    }
    if (more > 0)
        first += ", and so do " + std::to_string(more) + " more corner values";
    return first;
}

} // namespace

bool TMetaRoom::Load(const std::string& fileName, TDiagnostics& diagnostics, bool* read) {
    std::string bytes, error;
    const bool gotBytes = ReadWholeFile(fileName, bytes, error, kMaxMetaRoomFileBytes);
    if (read)
        *read = gotBytes;
    if (!gotBytes) {
        *this = TMetaRoom();
        diagnostics.Warning(error);
        return false;
    }
    return LoadFromBytes(bytes, diagnostics, fileName);
}

bool TMetaRoom::LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                              const std::string& fileName) {
    *this = TMetaRoom();
    TByteReader reader(bytes);
    Reserved = reader.U32();
    DefaultX = reader.I32();
    DefaultY = reader.I32();
    Width = reader.U32();
    Height = reader.U32();
    int32_t count = reader.I32();
    // A short file reads as zeros from where it ends, which leaves the
    // fields past the end as a new metaroom has them.
    for (TRoom& room : Rooms)
        room = ReadRoom(reader);
    uint32_t nameLength = reader.U32();
    if (reader.Ok()) {
        Background = reader.Bytes(std::min<size_t>(nameLength, reader.Remaining()));
        Tail = reader.Bytes(reader.Remaining());
    }
    RoomCount = std::clamp(count, 0, kMaxRooms);
    bool sound = true;
    auto damaged = [&](const std::string& detail) {
        diagnostics.Damaged(fileName, detail);
        sound = false;
    };
    if (!reader.Ok() || nameLength > Background.size())
        damaged("it ends early; the fields before the end are kept.");
    else if (RoomCount != count)
        damaged("its room count " + std::to_string(count) + " is outside 0 to " +
                std::to_string(kMaxRooms) + ".");
    // Such a size is most likely a negative number stored unsigned; kept, it
    // would reach the game as a size of about four billion.
    for (auto [name, side] : {std::pair{"width", &Width}, std::pair{"height", &Height}}) {
        std::string fault = SideFault(name, *side);
        if (!fault.empty()) {
            damaged(fault + "; it is read as 0.");
            *side = 0;
        }
    }
    std::string roomFault = RoomFault(*this);
    if (!roomFault.empty())
        damaged(roomFault + ".");
    return sound;
}

std::string TMetaRoom::Bytes() const {
    TByteWriter writer;
    writer.Reserve(kMetaRoomFixedBytes + Background.size() + Tail.size());
    writer.U32(Reserved);
    writer.I32(DefaultX);
    writer.I32(DefaultY);
    writer.U32(Width);
    writer.U32(Height);
    writer.I32(RoomCount);
    for (const TRoom& room : Rooms)
        WriteRoom(writer, room);
    writer.U32(static_cast<uint32_t>(Background.size()));
    writer.Bytes(Background);
    writer.Bytes(Tail);
    return writer.Take();
}

bool TMetaRoom::Save(const std::string& fileName, TDiagnostics& diagnostics) const {
    std::string error;
    if (WriteFileAtomically(fileName, Bytes(), error))
        return true;
    diagnostics.Error(error);
    return false;
}

std::string TMetaRoom::OutOfGameRange() const {
    for (auto [name, side] : {std::pair{"width", Width}, std::pair{"height", Height}}) {
        std::string fault = SideFault(name, side);
        if (!fault.empty())
            return fault;
    }
    return RoomFault(*this);
}

bool TMetaRoom::AddRoom() {
    if (RoomCount >= kMaxRooms)
        return false;
    TRoom room;
    room.LeftX = 15;
    room.RightX = 30;
    room.LeftCeilingY = 15;
    room.RightCeilingY = 15;
    room.LeftFloorY = 30;
    room.RightFloorY = 30;
    Rooms[RoomCount++] = room;
    return true;
}

bool TMetaRoom::RemoveRoom(int index) {
    if (index < 0 || index >= RoomCount)
        return false;
    std::copy(Rooms.begin() + index + 1, Rooms.begin() + RoomCount, Rooms.begin() + index);
    --RoomCount;
    return true;
}

std::vector<std::string> TMetaRoom::CosLines(bool newWorld, const std::string& background) const {
    std::vector<std::string> lines = {
        std::string("* Generated using RoomForge for Creatures 3 ... ") + kMakerWebAddress +
            " ... :p",
        "* neighbours not supported, ignoring",
        "* room type code not being generated",
    };
    if (newWorld)
        lines.insert(lines.end(), {"mapk", "brmi 0 0", "mapd 10000 10000"});
    lines.push_back("setv va00 addm " + std::to_string(DefaultX) + " " + std::to_string(DefaultY) +
                    " " + std::to_string(Width) + " " + std::to_string(Height) + " " +
                    CaosStringLiteral(background));
    for (int i = 0; i < RoomCount; ++i) {
        const TRoom& r = Rooms[i];
        lines.push_back("setv va01 addr va00 " + Sum(DefaultX, r.LeftX) + " " +
                        Sum(DefaultX, r.RightX) + " " + Sum(DefaultY, r.LeftCeilingY) + " " +
                        Sum(DefaultY, r.RightCeilingY) + " " + Sum(DefaultY, r.LeftFloorY) + " " +
                        Sum(DefaultY, r.RightFloorY));
        lines.push_back("rtyp va01 " + std::to_string(r.RoomType));
    }
    if (newWorld)
        lines.push_back("meta 0 -1 -1 0");
    return lines;
}

bool TMetaRoom::SaveCos(const std::string& fileName, bool newWorld, const std::string& background,
                        TDiagnostics& diagnostics) const {
    // A line break in a stranger's background name would end the string and
    // put a command of its own into the script the user injects.
    auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    if (std::any_of(background.begin(), background.end(), control)) {
        diagnostics.Error("The background name holds a control character (such as a line break), "
                          "which cannot stand in a CAOS string. No script is written.");
        return false;
    }
    // The game would read such a number as some other one.
    std::string fault = OutOfGameRange();
    if (!fault.empty()) {
        diagnostics.Error("The metaroom cannot be built in the game: " + fault +
                          ". No script is written.");
        return false;
    }
    std::string error;
    if (WriteFileAtomically(fileName, JoinLinesCRLF(CosLines(newWorld, background)), error))
        return true;
    diagnostics.Error(error);
    return false;
}

std::string RoomListText(const TMetaRoom& metaRoom, int index) {
    if (index < 0 || index >= kMaxRooms)
        return {};
    const TRoom& room = metaRoom.Rooms[index];
    return "Room #" + std::to_string(index) + " - X: " + std::to_string(room.LeftX) +
           ", Y: " + std::to_string(room.LeftCeilingY);
}

std::string CaosStringLiteral(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}
