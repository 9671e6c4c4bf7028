// Small S16 and BLK files built byte by byte for the graphics tests.
#pragma once

#include "base/Diagnostics.h"
#include "graphics/BLKClasses.h"
#include "graphics/RoomStuff.h"
#include "support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

struct TFixtureFrame {
    uint16_t width;
    uint16_t height;
    TPixels16 pixels;
};

// A frame filled with one value.
TFixtureFrame SolidFrame(uint16_t width, uint16_t height, uint16_t value);
// count frames of one size, frame i filled with first + i * step.
std::vector<TFixtureFrame> SolidFrames(size_t count, uint16_t width, uint16_t height,
                                       uint16_t first, uint16_t step = 1);
// A frame of random pixels.
TFixtureFrame NoiseFrame(std::mt19937& random, uint16_t width, uint16_t height);

// Grids of random blocks for the tests of composing a background: a whole
// one, and damaged ones whose blocks are missing, smaller or larger than
// their cells, or reach down over the next cell.
struct TFixtureGrid {
    const char* name;
    uint16_t wide, high;
    std::vector<TFixtureFrame> blocks;
};
std::vector<TFixtureGrid> FixtureGrids(std::mt19937& random);

// Header, table (offsets as the format stores them) and pixels.
std::string S16Bytes(uint32_t format, const std::vector<TFixtureFrame>& frames);
std::string BLKBytes(uint32_t format, uint16_t blocksWide, uint16_t blocksHigh,
                     const std::vector<TFixtureFrame>& blocks);

struct TFixtureSPRFrame {
    uint16_t width;
    uint16_t height;
    std::vector<uint8_t> pixels;
};
TFixtureSPRFrame SolidSPRFrame(uint16_t width, uint16_t height, uint8_t index);
// Frame count, table of (offset, width, height), then the 8-bit pixels.
std::string SPRBytes(const std::vector<TFixtureSPRFrame>& frames);
// A palette file whose entry i is (i, 63 - i, i / 2) for i below 64, and
// (63, 0, i % 64) above.
std::string PaletteBytes();

// A metaroom of that size holding these rooms, in order.
std::unique_ptr<TMetaRoom> FixtureMetaRoom(uint32_t width, uint32_t height,
                                           const std::vector<TRoom>& rooms,
                                           const std::string& background = "", int32_t defaultX = 0,
                                           int32_t defaultY = 0);

// The bytes with one little-endian field replaced.
std::string WithU16At(std::string bytes, size_t at, uint16_t value);
std::string WithU32At(std::string bytes, size_t at, uint32_t value);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Whether the list or the sink holds exactly one message, and it contains
// part.
// Each diagnostic's severity, place and text, to compare two readings.
std::vector<std::string> DiagnosticLines(const TDiagnostics& diagnostics);

::testing::AssertionResult OneMessageContaining(const TDiagnostics& diagnostics,
                                                const std::string& part);
::testing::AssertionResult OneMessageContaining(const TRecordingMessageSink& sink,
                                                const std::string& part);
