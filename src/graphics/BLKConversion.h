// Turning source images into BLK backgrounds, and BLK backgrounds into image
// files: the work behind the background creation dialog and Export to BMP.
#pragma once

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
};

extern const char* const kBLKDimensionsMessage;
extern const char* const kBLKUnsupportedSourceMessage;

// Converts sourceFile into the BLK file blkFile. Every problem is shown
// through the message sink and nothing is written; true once the file is
// written.
bool CreateBLKFile(const std::string& sourceFile, const std::string& blkFile,
                   const TBLKCreateOptions& options);

// Saves the background as an image file whose format follows the file's
// extension (BMP when it has none); the file is replaced only once complete.
bool ExportBLKImage(const TBLKFile& background, const std::string& imageFile);
