#include "graphics/BLKConversion.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "base/unitErrorHandler.h"
#include "graphics/BLKClasses.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

const char* const kBLKDimensionsMessage =
    "The dimensions (width+height) of the bitmap used for creating a BLK file must be multiples "
    "of 128! Try using an \"Enlarge Canvas\" option in your graphics program.";
const char* const kBLKUnsupportedSourceMessage =
    "Sorry, Orvo doesn't support converting this source image type to BLK right now. However, "
    "support may be available in the next release.";

namespace {

bool Refuse(const std::string& text) {
    ShowMessage(text, TMessageIcon::Error);
    return false;
}

bool WholeBlocks(int width, int height) {
    return width % kBlockSize == 0 && height % kBlockSize == 0;
}

// The image's blocks, cut column by column, written with the image's format.
bool WriteImageAsBLK(const TS16Frame& image, const std::string& blkFile) {
    if (!WholeBlocks(image.Width, image.Height))
        return Refuse(kBLKDimensionsMessage);
    int blocksWide = image.Width / kBlockSize, blocksHigh = image.Height / kBlockSize;
    TS16File blocks = TS16File::CutIntoBlocks(image, blocksWide, blocksHigh);
    for (TS16Frame& block : blocks.Frames)
        block.Is565 = image.Is565;
    blocks.Is565 = image.Is565;
    return blocks.WriteAsBLK(blkFile, blocksWide, blocksHigh);
}

bool CreateFromBMP(const std::string& sourceFile, const std::string& blkFile, bool as565) {
    if (!FileExists(sourceFile))
        return Refuse("Cannot open the image \"" + sourceFile + "\".");
    // Reading from the file, rather than from its bytes in memory, spares a
    // copy of the whole file.
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(sourceFile)));
    // One conversion up front, rather than one for each block.
    QImage bitmap = reader.read().convertToFormat(QImage::Format_RGB32);
    if (bitmap.isNull())
        return Refuse("Cannot read the image \"" + sourceFile +
                      "\": " + ToAnsi(reader.errorString()) + ".");
    if (!WholeBlocks(bitmap.width(), bitmap.height()))
        return Refuse(kBLKDimensionsMessage);
    // Each block is captured on its own and written at once, so that a large
    // picture never exists as a whole in 16 bits as well. Green keeps its
    // sixth bit when 5-6-5 is wanted, so that a background exported and
    // converted back keeps its pixels.
    int blocksWide = bitmap.width() / kBlockSize, blocksHigh = bitmap.height() / kBlockSize;
    TBLKWriter writer(
        as565, blocksWide, blocksHigh,
        std::vector<QSize>(size_t(blocksWide) * blocksHigh, QSize(kBlockSize, kBlockSize)));
    TS16Frame block;
    for (int x = 0; x < blocksWide; ++x)
        for (int y = 0; y < blocksHigh; ++y) {
            block.Capture(bitmap, as565,
                          QRect(x * kBlockSize, y * kBlockSize, kBlockSize, kBlockSize));
            writer.Append(block);
        }
    bitmap = QImage();
    std::string error;
    std::string bytes = writer.Take(error);
    if (!error.empty() || !WriteFileAtomically(blkFile, bytes, error))
        return Refuse(error);
    return true;
}

bool LoadSprite(const std::string& sourceFile, TS16File& sprite) {
    sprite.LoadFromS16(sourceFile);
    if (sprite.Frames.empty())
        return Refuse("\"" + sourceFile + "\" holds no frames to convert.");
    return true;
}

bool CreateFromS16Image(const std::string& sourceFile, const std::string& blkFile, bool as565) {
    TS16File sprite;
    if (!LoadSprite(sourceFile, sprite))
        return false;
    sprite.Frames.resize(1);
    if (as565)
        sprite.ConvertTo565();
    return WriteImageAsBLK(sprite.Frames[0], blkFile);
}

bool CreateFromS16Blocks(const std::string& sourceFile, const std::string& blkFile, int blocksWide,
                         int blocksHigh) {
    TS16File sprite;
    if (!LoadSprite(sourceFile, sprite))
        return false;
    if (blocksWide <= 0 || blocksHigh <= 0 ||
        size_t(blocksWide) * blocksHigh != sprite.FrameCount())
        return Refuse("\"" + sourceFile + "\" has " + std::to_string(sprite.FrameCount()) +
                      " frames, but a background of " + std::to_string(blocksWide) + " x " +
                      std::to_string(blocksHigh) + " blocks needs " +
                      std::to_string(int64_t(blocksWide) * blocksHigh) + ".");
    for (size_t i = 0; i < sprite.FrameCount(); ++i) {
        const TS16Frame& frame = sprite.Frames[i];
        if (frame.Width != kBlockSize || frame.Height != kBlockSize)
            return Refuse("Frame " + std::to_string(i + 1) + " of \"" + sourceFile +
                          "\" is not 128 x 128.");
    }
    return sprite.WriteAsBLK(blkFile, blocksWide, blocksHigh);
}

} // namespace

bool CreateBLKFile(const std::string& sourceFile, const std::string& blkFile,
                   const TBLKCreateOptions& options) {
    switch (options.Source) {
    case TBLKSourceType::BMPImage:
        return CreateFromBMP(sourceFile, blkFile, options.Produce565);
    case TBLKSourceType::S16Image:
        return CreateFromS16Image(sourceFile, blkFile, options.Produce565);
    case TBLKSourceType::S16Blocks:
        return CreateFromS16Blocks(sourceFile, blkFile, options.BlocksWide, options.BlocksHigh);
    case TBLKSourceType::C2Background:
    case TBLKSourceType::C1Sprite:
        break;
    }
    return Refuse(kBLKUnsupportedSourceMessage);
}

bool ExportBLKImage(const TBLKFile& background, const std::string& imageFile) {
    QImage image = background.ToImage();
    if (image.isNull())
        return Refuse("There is no background to export.");
    QString suffix = QFileInfo(FromAnsi(imageFile)).suffix().toLower();
    QByteArray format = suffix.isEmpty() ? QByteArray("bmp") : suffix.toLatin1();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format.constData()))
        return Refuse("Cannot save a picture as \"" + ToAnsi(suffix) + "\"; use .bmp or .png.");
    std::string error;
    if (!WriteFileAtomically(imageFile, std::string_view(data.constData(), data.size()), error))
        return Refuse(error);
    return true;
}
