// A sprite of any of the games' three formats (S16, C16, SPR) as authors
// handle it: its frames, each frame as a picture with transparency, and the
// making of a sprite from pictures. Transparent is the pixel value 0 (S16 and
// C16) or the palette index 0 (SPR); in pictures it is alpha 0.
#pragma once

#include "graphics/BLKClasses.h"
#include "graphics/SPRFile.h"

#include <QImage>

#include <string>
#include <string_view>
#include <vector>

enum class TSpriteFormat { S16, C16, SPR };

// "S16", "C16", "SPR".
const char* SpriteFormatName(TSpriteFormat format);
// By the extension ".s16", ".c16" or ".spr" in any case; false otherwise.
bool SpriteFormatOfPath(const std::string& path, TSpriteFormat& format);

class TSprite {
public:
    TSpriteFormat Format = TSpriteFormat::S16;
    bool Is565 = false;
    std::vector<TS16Frame> Frames16; // S16 and C16
    std::vector<TSPRFrame> Frames8;  // SPR

    size_t FrameCount() const;
    QSize FrameSize(size_t frame) const;
    // "5-5-5", "5-6-5" or "8-bit".
    std::string PixelFormat() const;
    // The stored value of a pixel, or -1 outside the frame.
    int PixelValue(size_t frame, int x, int y) const;
    // The frame as a 32-bit picture with alpha 0 where it is transparent; the
    // palette colours SPR indices.
    QImage FrameImage(size_t frame, const TPalette& palette) const;
};

// Reads the sprite the path's extension names; problems are added to
// diagnostics, and the frames read whole before a fault are kept.
bool LoadSprite(const std::string& path, TSprite& sprite, TDiagnostics& diagnostics);
// The same from bytes already in memory, such as a package's file block;
// name only names them in messages.
bool LoadSpriteBytes(std::string_view bytes, TSpriteFormat format, const std::string& name,
                     TSprite& sprite, TDiagnostics& diagnostics);

// A sprite of the format from pictures, in order: alpha 0 becomes
// transparent, and an opaque colour that would be stored as the transparent
// value is nudged to the nearest visible one. SPR frames take the nearest
// palette colour other than index 0; a null picture gives an empty (0 x 0)
// frame. False, with problem set, for a picture too large for a frame.
bool SpriteFromImages(const std::vector<QImage>& images, TSpriteFormat format, bool is565,
                      const TPalette& palette, TSprite& sprite, std::string& problem);

// Writes the sprite in its format, atomically; false with problem set.
bool SaveSprite(const TSprite& sprite, const std::string& path, std::string& problem);

// A grey ramp for SPR files when the game's palette is not at hand.
TPalette GreyPalette();
