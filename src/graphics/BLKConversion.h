// Turning source images into BLK backgrounds, and BLK backgrounds into image
// files: the work behind the background creation dialog and Export to BMP.
#pragma once

#include "base/Diagnostics.h"

#include <functional>
#include <string>

class TBLKFile;

// The creation dialog's source types, by their index in its list.
enum class TBLKSourceType {
    BMPImage = 0,
    S16Image = 1,
    S16Blocks = 2,
    C2Background = 3,
    C1Sprite = 4,
};

struct TBLKCreateOptions {
    TBLKSourceType Source = TBLKSourceType::BMPImage;
    bool Produce565 = false;
    // Only for a set of blocks: the grid the blocks fill.
    int BlocksWide = 0;
    int BlocksHigh = 0;
    // Only for a Creatures 1 sprite: the game's palette file; empty for the
    // "palette.dta" beside the sprite.
    std::string PaletteFile;
    // Told the blocks done and the blocks in all as a large image converts.
    std::function<void(int done, int total)> Progress;
};

// A Creatures 1 background is an SPR file of 464 frames, a Creatures 2 one
// an S16 file of 928; both of 144 x 150 frames in 58 columns, each column's
// frames top to bottom.
inline constexpr int kClassicFrameWidth = 144;
inline constexpr int kClassicFrameHeight = 150;
inline constexpr int kClassicColumns = 58;
inline constexpr int kC1BackgroundRows = 8;
inline constexpr int kC2BackgroundRows = 16;

extern const char* const kBLKDimensionsMessage;

// The palette file used for a Creatures 1 sprite when none is named: a file
// "palette.dta" in the sprite's folder, found without regard to case; empty
// when there is none.
std::string PaletteBesideSprite(const std::string& spriteFile);

// Converts sourceFile into the BLK file blkFile. Every problem is added to
// diagnostics; a refusal writes nothing. True once the file is written, even
// from a damaged source whose sound part was used (its warnings tell).
bool CreateBLKFile(const std::string& sourceFile, const std::string& blkFile,
                   const TBLKCreateOptions& options, TDiagnostics& diagnostics);

// Saves the background as an image file whose format follows the file's
// extension (BMP when it has none); the file is replaced only once complete.
bool ExportBLKImage(const TBLKFile& background, const std::string& imageFile,
                    TDiagnostics& diagnostics);
// The bytes that would write, for a writer that compares them with the file
// there first.
bool EncodeBLKImage(const TBLKFile& background, const std::string& imageFile, std::string& bytes,
                    TDiagnostics& diagnostics);
