// Creatures 1 sprites: SPR files of 8-bit palette indices, and the game's
// palette file that gives those indices their colours. The reader takes
// hostile bytes: it adds its problems to a list of diagnostics and keeps the
// frames read whole before a fault.
#pragma once

#include "base/Diagnostics.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kMaxSPRFrames = 2000;
// 256 colours of three bytes each, every byte 0 to 63.
inline constexpr size_t kPaletteBytes = 768;

class TSPRFrame {
public:
    uint16_t Width = 0;
    uint16_t Height = 0;
    std::vector<uint8_t> Pixels; // palette indices, Width x Height, rows top to bottom

    size_t PixelCount() const { return size_t(Width) * Height; }
};

class TSPRFile {
public:
    std::vector<TSPRFrame> Frames;

    size_t FrameCount() const { return Frames.size(); }

    // Returns whether the whole file was read.
    bool LoadFromFile(const std::string& fileName, TDiagnostics& diagnostics);
    // fileName only names the file in messages.
    bool LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                       const std::string& fileName = "SPR data");
};

// The 256 colours of a Creatures 1 palette file ("palette.dta"), widened from
// 6 to 8 bits a channel.
class TPalette {
public:
    std::array<QRgb, 256> Colours{};

    // A file that is not 768 bytes of values 0 to 63 is refused with an
    // error and leaves the colours unchanged.
    bool LoadFromFile(const std::string& fileName, TDiagnostics& diagnostics);
    bool LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                       const std::string& fileName = "palette data");
};

// The frame in the palette's colours; null for a frame without pixels.
QImage SPRFrameImage(const TSPRFrame& frame, const TPalette& palette);
