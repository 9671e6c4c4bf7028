#include "graphics/BLKConversion.h"
#include "graphics/ImageFiles.h"

#include "base/AnsiText.h"
#include "base/AsciiCase.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "graphics/BLKClasses.h"
#include "graphics/BMPPixels.h"
#include "graphics/SPRFile.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <filesystem>

const char* const kBLKDimensionsMessage =
    "The dimensions (width+height) of the bitmap used for creating a BLK file must be multiples "
    "of 128! Try using an \"Enlarge Canvas\" option in your graphics program.";

namespace {

bool Refuse(TDiagnostics& diagnostics, const std::string& text) {
    diagnostics.Error(text);
    return false;
}

bool WholeBlocks(int width, int height) {
    return width % kBlockSize == 0 && height % kBlockSize == 0;
}

// The image's blocks, cut column by column, written with the image's format.
bool WriteImageAsBLK(const TS16Frame& image, const std::string& blkFile,
                     TDiagnostics& diagnostics) {
    if (image.Width == 0 || image.Height == 0)
        return Refuse(diagnostics, "The image is " + std::to_string(image.Width) + " x " +
                                       std::to_string(image.Height) +
                                       " pixels: there is nothing to make a background of.");
    if (!WholeBlocks(image.Width, image.Height))
        return Refuse(diagnostics, kBLKDimensionsMessage);
    int blocksWide = image.Width / kBlockSize, blocksHigh = image.Height / kBlockSize;
    TS16File blocks = TS16File::CutIntoBlocks(image, blocksWide, blocksHigh);
    for (TS16Frame& block : blocks.Frames)
        block.Is565 = image.Is565;
    blocks.Is565 = image.Is565;
    return blocks.WriteAsBLK(blkFile, blocksWide, blocksHigh, diagnostics);
}

// Fills a block with the pixels of the picture's part given.
using TBlockCapture = std::function<void(TS16Frame& block, QRect part)>;

// Each block is captured on its own and each column of blocks written as it
// is done, so that a large picture never exists as a whole in 16 bits as
// well, and the disk is already busy with the first columns while the last
// are captured.
bool WritePictureAsBLK(QSize size, const TBlockCapture& capture, const std::string& blkFile,
                       bool as565, const std::function<void(int, int)>& progress,
                       TDiagnostics& diagnostics) {
    if (!WholeBlocks(size.width(), size.height()))
        return Refuse(diagnostics, kBLKDimensionsMessage);
    int blocksWide = size.width() / kBlockSize, blocksHigh = size.height() / kBlockSize;
    int total = blocksWide * blocksHigh;
    TBLKWriter writer(as565, blocksWide, blocksHigh,
                      std::vector<QSize>(size_t(total), QSize(kBlockSize, kBlockSize)));
    TAtomicFileWriter file(blkFile);
    TS16Frame block;
    for (int x = 0; x < blocksWide; ++x) {
        for (int y = 0; y < blocksHigh; ++y) {
            capture(block, QRect(x * kBlockSize, y * kBlockSize, kBlockSize, kBlockSize));
            writer.Append(block);
        }
        writer.MoveInto(file);
        file.StartWriteBack();
        if (progress)
            progress((x + 1) * blocksHigh, total);
    }
    std::string error;
    std::string rest = writer.Take(error);
    if (!error.empty())
        return Refuse(diagnostics, error);
    file.Write(rest); // a failure is told by Commit
    return file.Commit(error) || Refuse(diagnostics, error);
}

// Green keeps its sixth bit when 5-6-5 is wanted, so that a background
// exported and converted back keeps its pixels.
bool WriteBitmapAsBLK(const QImage& bitmap, const std::string& blkFile, bool as565,
                      const std::function<void(int, int)>& progress, TDiagnostics& diagnostics) {
    auto capture = [&](TS16Frame& block, QRect part) { block.Capture(bitmap, as565, part); };
    return WritePictureAsBLK(bitmap.size(), capture, blkFile, as565, progress, diagnostics);
}

// The blocks of a picture already in 16 bits.
bool WriteFrameAsBLK(const TS16Frame& picture, const std::string& blkFile, bool as565,
                     const std::function<void(int, int)>& progress, TDiagnostics& diagnostics) {
    auto capture = [&](TS16Frame& block, QRect part) {
        block.CopyBlock(picture, part.x(), part.y());
    };
    return WritePictureAsBLK(QSize(picture.Width, picture.Height), capture, blkFile, as565,
                             progress, diagnostics);
}

bool CreateFromBMP(const std::string& sourceFile, const std::string& blkFile,
                   const TBLKCreateOptions& options, TDiagnostics& diagnostics) {
    if (!FileExists(sourceFile))
        return Refuse(diagnostics, "Cannot open the image \"" + sourceFile + "\".");
    // A plain BMP's rows go straight from the file into 16-bit pixels; Qt's
    // reader, which makes a whole 32-bit image first, takes every other.
    TS16Frame picture;
    std::string problem;
    if (ReadPlainBMP(sourceFile, options.Produce565, picture, problem))
        return WriteFrameAsBLK(picture, blkFile, options.Produce565, options.Progress, diagnostics);
    if (!problem.empty())
        return Refuse(diagnostics, problem);
    // Reading from the file, rather than from its bytes in memory, spares a
    // copy of the whole file.
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(sourceFile)));
    // One conversion up front, rather than one for each block.
    QImage bitmap = reader.read().convertToFormat(QImage::Format_RGB32);
    if (bitmap.isNull())
        return Refuse(diagnostics, "Cannot read the image \"" + sourceFile +
                                       "\": " + ToAnsi(reader.errorString()) + ".");
    return WriteBitmapAsBLK(bitmap, blkFile, options.Produce565, options.Progress, diagnostics);
}

bool LoadSprite(const std::string& sourceFile, TS16File& sprite, TDiagnostics& diagnostics) {
    sprite.LoadFromS16(sourceFile, diagnostics);
    if (sprite.Frames.empty())
        return Refuse(diagnostics, "\"" + sourceFile + "\" holds no frames to convert.");
    return true;
}

bool CreateFromS16Image(const std::string& sourceFile, const std::string& blkFile, bool as565,
                        TDiagnostics& diagnostics) {
    TS16File sprite;
    if (!LoadSprite(sourceFile, sprite, diagnostics))
        return false;
    sprite.Frames.resize(1);
    if (as565)
        sprite.ConvertTo565();
    return WriteImageAsBLK(sprite.Frames[0], blkFile, diagnostics);
}

bool CreateFromS16Blocks(const std::string& sourceFile, const std::string& blkFile, int blocksWide,
                         int blocksHigh, TDiagnostics& diagnostics) {
    TS16File sprite;
    if (!LoadSprite(sourceFile, sprite, diagnostics))
        return false;
    if (blocksWide <= 0 || blocksHigh <= 0 ||
        size_t(blocksWide) * blocksHigh != sprite.FrameCount())
        return Refuse(diagnostics,
                      "\"" + sourceFile + "\" has " + std::to_string(sprite.FrameCount()) +
                          " frames, but a background of " + std::to_string(blocksWide) + " x " +
                          std::to_string(blocksHigh) + " blocks needs " +
                          std::to_string(int64_t(blocksWide) * blocksHigh) + ".");
    for (size_t i = 0; i < sprite.FrameCount(); ++i) {
        const TS16Frame& frame = sprite.Frames[i];
        if (frame.Width != kBlockSize || frame.Height != kBlockSize)
            return Refuse(diagnostics, "Frame " + std::to_string(i + 1) + " of \"" + sourceFile +
                                           "\" is not 128 x 128.");
    }
    return sprite.WriteAsBLK(blkFile, blocksWide, blocksHigh, diagnostics);
}

// The padded size of a classic background of the given rows: whole blocks.
QSize ClassicBackgroundSize(int rows) {
    auto whole = [](int pixels) { return (pixels + kBlockSize - 1) / kBlockSize * kBlockSize; };
    return QSize(whole(kClassicColumns * kClassicFrameWidth), whole(rows * kClassicFrameHeight));
}

// Frame i's top-left corner: column i div rows, row i mod rows.
QPoint ClassicFramePosition(size_t index, int rows) {
    return QPoint(int(index / rows) * kClassicFrameWidth, int(index % rows) * kClassicFrameHeight);
}

template <typename TFrame>
bool CheckClassicFrames(const std::vector<TFrame>& frames, int rows, const char* game,
                        const std::string& sourceFile, TDiagnostics& diagnostics) {
    size_t wanted = size_t(kClassicColumns) * rows;
    std::string layout = " background has " + std::to_string(wanted) + " frames of " +
                         std::to_string(kClassicFrameWidth) + " x " +
                         std::to_string(kClassicFrameHeight) + ".";
    if (frames.size() != wanted)
        return Refuse(diagnostics, "\"" + sourceFile + "\" has " + std::to_string(frames.size()) +
                                       " frames, but a " + game + layout);
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].Width != kClassicFrameWidth || frames[i].Height != kClassicFrameHeight ||
            frames[i].Pixels.size() != frames[i].PixelCount())
            return Refuse(diagnostics, "Frame " + std::to_string(i + 1) + " of \"" + sourceFile +
                                           "\" is not " + std::to_string(kClassicFrameWidth) +
                                           " x " + std::to_string(kClassicFrameHeight) + ": a " +
                                           game + layout);
    return true;
}

bool CreateFromC1Sprite(const std::string& sourceFile, const std::string& blkFile,
                        const TBLKCreateOptions& options, TDiagnostics& diagnostics) {
    std::string paletteFile =
        options.PaletteFile.empty() ? PaletteBesideSprite(sourceFile) : options.PaletteFile;
    if (paletteFile.empty())
        return Refuse(diagnostics,
                      "A Creatures 1 background needs the game's palette file, and there is no "
                      "\"palette.dta\" beside \"" +
                          sourceFile + "\". Name the palette file.");
    TPalette palette;
    if (!palette.LoadFromFile(paletteFile, diagnostics))
        return false;
    TSPRFile sprite;
    sprite.LoadFromFile(sourceFile, diagnostics);
    if (!CheckClassicFrames(sprite.Frames, kC1BackgroundRows, "Creatures 1", sourceFile,
                            diagnostics))
        return false;
    QSize size = ClassicBackgroundSize(kC1BackgroundRows);
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    for (size_t i = 0; i < sprite.FrameCount(); ++i) {
        const TSPRFrame& frame = sprite.Frames[i];
        QPoint at = ClassicFramePosition(i, kC1BackgroundRows);
        for (int y = 0; y < frame.Height; ++y) {
            const uint8_t* in = frame.Pixels.data() + size_t(y) * frame.Width;
            QRgb* out = reinterpret_cast<QRgb*>(bitmap.scanLine(at.y() + y)) + at.x();
            for (int x = 0; x < frame.Width; ++x)
                out[x] = palette.Colours[in[x]];
        }
    }
    sprite = TSPRFile();
    return WriteBitmapAsBLK(bitmap, blkFile, options.Produce565, options.Progress, diagnostics);
}

bool CreateFromC2Background(const std::string& sourceFile, const std::string& blkFile,
                            TDiagnostics& diagnostics) {
    TS16File sprite;
    sprite.LoadFromS16(sourceFile, diagnostics);
    if (!CheckClassicFrames(sprite.Frames, kC2BackgroundRows, "Creatures 2", sourceFile,
                            diagnostics))
        return false;
    QSize size = ClassicBackgroundSize(kC2BackgroundRows);
    TS16Frame image;
    image.Width = static_cast<uint16_t>(size.width());
    image.Height = static_cast<uint16_t>(size.height());
    image.Is565 = sprite.Is565;
    image.Pixels.assign(image.PixelCount(), 0); // black in either format
    for (size_t i = 0; i < sprite.FrameCount(); ++i) {
        const TS16Frame& frame = sprite.Frames[i];
        QPoint at = ClassicFramePosition(i, kC2BackgroundRows);
        for (int y = 0; y < frame.Height; ++y)
            std::copy_n(frame.Pixels.data() + size_t(y) * frame.Width, frame.Width,
                        image.Pixels.data() + size_t(at.y() + y) * image.Width + at.x());
    }
    sprite = TS16File();
    return WriteImageAsBLK(image, blkFile, diagnostics);
}

} // namespace

std::string PaletteBesideSprite(const std::string& spriteFile) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::path(spriteFile).parent_path();
    for (const fs::directory_entry& entry :
         fs::directory_iterator(folder.empty() ? fs::path(".") : folder, error))
        if (EqualIgnoringAsciiCase(entry.path().filename().string(), "palette.dta") &&
            entry.is_regular_file(error))
            return entry.path().string();
    return {};
}

namespace {

// True, with an error added, when the background would replace a file the
// conversion reads (by any name or link).
bool WritesOverItsInput(const std::string& sourceFile, const std::string& blkFile,
                        const TBLKCreateOptions& options, TDiagnostics& diagnostics) {
    std::vector<std::pair<const char*, std::string>> inputs = {{"source image", sourceFile}};
    if (options.Source == TBLKSourceType::C1Sprite)
        inputs.emplace_back("palette", options.PaletteFile.empty() ? PaletteBesideSprite(sourceFile)
                                                                   : options.PaletteFile);
    for (const auto& [what, input] : inputs) {
        if (!input.empty() && IsSameFile(input, blkFile)) {
            Refuse(diagnostics, "Nothing was written: \"" + blkFile + "\" is the " + what + " \"" +
                                    input + "\". Name the background another file.");
            return true;
        }
    }
    return false;
}

} // namespace

bool CreateBLKFile(const std::string& sourceFile, const std::string& blkFile,
                   const TBLKCreateOptions& options, TDiagnostics& diagnostics) {
    if (WritesOverItsInput(sourceFile, blkFile, options, diagnostics))
        return false;
    switch (options.Source) {
    case TBLKSourceType::BMPImage:
        return CreateFromBMP(sourceFile, blkFile, options, diagnostics);
    case TBLKSourceType::S16Image:
        return CreateFromS16Image(sourceFile, blkFile, options.Produce565, diagnostics);
    case TBLKSourceType::S16Blocks:
        return CreateFromS16Blocks(sourceFile, blkFile, options.BlocksWide, options.BlocksHigh,
                                   diagnostics);
    case TBLKSourceType::C2Background:
        return CreateFromC2Background(sourceFile, blkFile, diagnostics);
    case TBLKSourceType::C1Sprite:
        return CreateFromC1Sprite(sourceFile, blkFile, options, diagnostics);
    }
    return Refuse(diagnostics, "Unknown source image type.");
}

bool EncodeBLKImage(const TBLKFile& background, const std::string& imageFile, std::string& bytes,
                    TDiagnostics& diagnostics) {
    if (!background.Loaded || background.Width <= 0 || background.Height <= 0)
        return Refuse(diagnostics, "There is no background to export.");
    TBLKRows rows(background);
    std::vector<QRgb> row(size_t(background.Width));
    auto composed = [&](int y) {
        rows.Compose(y, row.data());
        return static_cast<const QRgb*>(row.data());
    };
    std::string problem;
    return EncodeImageRows(background.Width, background.Height, composed, imageFile, bytes,
                           problem) ||
           Refuse(diagnostics, problem);
}

bool ExportBLKImage(const TBLKFile& background, const std::string& imageFile,
                    TDiagnostics& diagnostics) {
    std::string bytes, problem;
    if (!EncodeBLKImage(background, imageFile, bytes, diagnostics))
        return false;
    return WriteFileAtomically(imageFile, bytes, problem) || Refuse(diagnostics, problem);
}
