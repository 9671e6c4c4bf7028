// A Creatures 3 metaroom: its placement, size, background and rooms, the
// metaroom data file (.mdf) that holds it, and the CAOS that builds it.
#pragma once

#include "base/Diagnostics.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxRooms = 1001;
// The fixed part of a metaroom data file, before the background name.
inline constexpr size_t kMetaRoomFixedBytes = 28056;

// A four-cornered room with vertical side walls; y grows downwards.
struct TRoom {
    int32_t LeftX = 0;
    int32_t RightX = 0;
    int32_t LeftCeilingY = 0;
    int32_t RightCeilingY = 0;
    int32_t LeftFloorY = 0;
    int32_t RightFloorY = 0;
    int32_t RoomType = 0;
};

// The room type box's texts, index = value.
extern const std::array<const char*, 11> kRoomTypeNames;

class TMetaRoom {
public:
    uint32_t Reserved = 0; // written back as held
    int32_t DefaultX = 0;
    int32_t DefaultY = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
    int32_t RoomCount = 0;
    // Slots past RoomCount are written as they stand.
    std::array<TRoom, kMaxRooms> Rooms{};
    std::string Background; // a BLK name without folder or extension
    // Whatever follows the background name. Nothing reads it, so it is
    // written back after the name as it was.
    std::string Tail;

    // A damaged file adds a warning; what was read before the fault is kept.
    // Returns whether the whole file was sound; read, when given, is set to
    // whether the file's bytes could be read at all.
    bool Load(const std::string& fileName, TDiagnostics& diagnostics, bool* read = nullptr);
    bool LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                       const std::string& fileName = "metaroom data");
    // Replaces the file only once it is written whole; adds an error on
    // failure.
    bool Save(const std::string& fileName, TDiagnostics& diagnostics) const;
    std::string Bytes() const;

    // Why a value of this metaroom cannot be one of the game's whole numbers
    // (-2147483648 to 2147483647): a width or height above them, or a room
    // corner whose place in the world, the default position plus its own,
    // lies outside them. Names the first such value; empty when there is
    // none. A file holding such values is damaged: a width or height is read
    // as 0, rooms are kept as they stand.
    std::string OutOfGameRange() const;

    // A new room at (15, 15)-(30, 30) of type 0; false when every slot is
    // taken.
    bool AddRoom();
    // Moves every later room one slot down; false for an index that is not a
    // room.
    bool RemoveRoom(int index);

    // The lines of the script that builds this metaroom, with the given
    // background name in its addm command.
    std::vector<std::string> CosLines(bool newWorld, const std::string& background) const;
    // Writes those lines, each ended by CR LF; adds an error on failure. A
    // background name with a control character, or a metaroom with a value
    // out of the game's range, is refused and nothing is written.
    bool SaveCos(const std::string& fileName, bool newWorld, const std::string& background,
                 TDiagnostics& diagnostics) const;
};

// The room list's entry for room index.
std::string RoomListText(const TMetaRoom& metaRoom, int index);
// Text as a CAOS string literal: quoted, with quotes and backslashes escaped.
std::string CaosStringLiteral(std::string_view text);
