// The games' 16-bit picture files: S16 sprites (a list of frames) and BLK
// backgrounds (a grid of 128 x 128 blocks), with 5-5-5 or 5-6-5 pixels.
// Readers take hostile bytes: they add their problems to a list of diagnostics
// and keep whatever was read whole before the fault.
#pragma once

#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "graphics/PixelWords.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

inline constexpr int kBlockSize = 128;
inline constexpr size_t kMaxS16Frames = 2000;
// A Creatures 2 background converted to BLK has 66 x 19 blocks.
inline constexpr size_t kMaxBLKBlocks = 4096;

// Channel masks of the two pixel formats.
inline constexpr uint16_t kRedMask555 = 0x7C00, kGreenMask555 = 0x03E0;
inline constexpr uint16_t kRedMask565 = 0xF800, kGreenMask565 = 0x07E0, kBlueMask = 0x001F;

// One 5-5-5 pixel as 5-6-5: red and green move up a bit, the new lowest green
// bit is 0.
inline uint16_t Pixel555To565(uint16_t p) {
    return static_cast<uint16_t>(((p >> 5) << 6) | (p & kBlueMask));
}

// The Qt image format whose channel masks are those of the pixels.
inline QImage::Format PixelImageFormat(bool is565) {
    return is565 ? QImage::Format_RGB16 : QImage::Format_RGB555;
}

class TS16Frame {
public:
    uint16_t Width = 0;
    uint16_t Height = 0;
    TPixels16 Pixels; // Width x Height, rows top to bottom; resize leaves them unset
    bool Is565 = false;

    size_t PixelCount() const { return size_t(Width) * Height; }
    bool HasPixels() const { return Pixels.size() == PixelCount(); }

    // Takes the size and pixels of the image, or of the part of it given,
    // reduced to 5 bits a channel (6 bits of green when as565), rows top to
    // bottom. False, with the frame left unchanged, for a null image or a
    // part an S16 frame cannot hold (over 65535 wide or high, or not inside
    // the image).
    bool Capture(const QImage& image, bool as565 = false, QRect part = QRect());
    // The same from width x height pixels of whatever kind: rows(y) gives
    // row y's 32-bit pixels, top to bottom, valid until the next call. False,
    // with the pixels unfinished, once rows gives null.
    bool CaptureRows(uint16_t width, uint16_t height, bool as565,
                     const std::function<const QRgb*(int)>& rows);
    // The 128 x 128 block whose top-left pixel is (x, y) of the image, which
    // the caller keeps inside it; the format flag is left as it is.
    void CopyBlock(const TS16Frame& image, int x, int y);
    // The frame's pixels as a Qt image sharing the buffer; valid while the
    // frame's pixels stay untouched.
    QImage AsImage() const;
};

class TS16File {
public:
    std::vector<TS16Frame> Frames; // frame i of the file is Frames[i - 1]
    bool Is565 = false;

    size_t FrameCount() const { return Frames.size(); }

    // Reads an S16 file. On a fault adds a diagnostic and keeps the frames
    // read whole before it; returns whether the whole file was read.
    // The frames' words are read from the file straight into their pixels.
    bool LoadFromS16(const std::string& fileName, TDiagnostics& diagnostics,
                     size_t maxBytes = kDefaultMaxFileBytes);
    // fileName only names the file in messages.
    bool LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                       const std::string& fileName = "S16 data");

    void ConvertTo565();
    void ReleasePixels();

    // The blocksWide x blocksHigh blocks of 128 x 128 at the image's top-left,
    // column by column, each column top to bottom. The result's format flags
    // are 5-5-5; the caller copies the source's. Empty when the image is
    // smaller than the blocks or has no pixels.
    static TS16File CutIntoBlocks(const TS16Frame& image, int blocksWide, int blocksHigh);

    // The BLK file of these frames as blocks: stored offsets are minus 4.
    // Empty, with error set, when a frame has no pixels or the counts exceed
    // what the format holds.
    std::string BLKBytes(int blocksWide, int blocksHigh, std::string& error) const;
    // Writes the BLK file atomically; false, with an error added, on failure.
    bool WriteAsBLK(const std::string& fileName, int blocksWide, int blocksHigh,
                    TDiagnostics& diagnostics) const;
};

// Builds a BLK file block by block: the table is written first from the
// blocks' sizes, then each block's pixels as it is appended, so that a
// background can be written without holding all its blocks at once.
class TBLKWriter {
public:
    // sizes: each block's width and height, in file order.
    TBLKWriter(bool is565, int blocksWide, int blocksHigh, const std::vector<QSize>& sizes);
    // Appends the next block, which must have the size given for it.
    void Append(const TS16Frame& block);
    // Writes the bytes built so far to the file and lets them go, so that a
    // large background need not be held whole; Take then gives the rest.
    // False once the file has failed.
    bool MoveInto(TAtomicFileWriter& file);
    // The whole file; empty, with error set, when the counts exceed the format
    // or the blocks appended do not match the sizes.
    std::string Take(std::string& error);

private:
    std::string bytes_;
    std::vector<QSize> sizes_;
    size_t appended_ = 0;
    std::string error_;
};

class TBLKFile {
public:
    bool Loaded = false;
    bool Is565 = false;
    int Width = 0;  // pixels: BlocksWide x 128
    int Height = 0; // pixels: BlocksHigh x 128
    int BlocksWide = 0;
    int BlocksHigh = 0;
    std::vector<TS16Frame> Blocks; // a block is a frame of the file's format

    size_t BlockCount() const { return Blocks.size(); }

    // Numbered message 20 for a missing file, 8 for one that cannot be
    // opened; other faults get a message of their own.
    bool Load(const std::string& fileName, TDiagnostics& diagnostics);
    // Loaded is set once the header is sound, even when later blocks are
    // damaged; the result tells whether the whole file was read.
    bool LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                       const std::string& fileName = "BLK data");
    void Clear();

    // Block i sits at column i div BlocksHigh, row i mod BlocksHigh.
    static QPoint BlockPosition(size_t index, int blocksHigh);
    // Draws every block at its grid position; nothing when not loaded.
    void Draw(QPainter& painter) const;
    // The whole background as a 32-bit image; null when not loaded.
    QImage ToImage() const;
};

// Composes a loaded background one row of pixels at a time, so that a large
// one can be written without holding it whole as a 32-bit image too.
class TBLKRows {
public:
    explicit TBLKRows(const TBLKFile& background);
    // Row y (0 <= y < Height) as ToImage has it: Width pixels, black where
    // no block lies, later blocks over earlier ones.
    void Compose(int y, QRgb* out) const;

private:
    const TBLKFile& background_;
    bool covered_; // every cell holds a whole block, so no row needs black
};
