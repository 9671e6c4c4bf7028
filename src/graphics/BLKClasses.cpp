#include "graphics/BLKClasses.h"

#include "base/ByteStream.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "graphics/KeptText.h"
#include "graphics/PixelWords.h"

#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>

namespace {

constexpr size_t kMaxTableCount = 0xFFFF;

// One entry of an S16 frame table or a BLK block table.
struct TPixelEntry {
    uint64_t offset; // from the start of the file
    uint16_t width;
    uint16_t height;
};

// Reads count table entries; a stored offset plus bias is the data's position.
bool ReadPixelTable(TByteReader& reader, size_t count, uint32_t bias,
                    std::vector<TPixelEntry>& table) {
    table.reserve(std::min(count, reader.Remaining() / 8));
    for (size_t i = 0; i < count; ++i) {
        TPixelEntry entry;
        entry.offset = uint64_t(reader.U32()) + bias;
        entry.width = reader.U16();
        entry.height = reader.U16();
        if (!reader.Ok())
            return false;
        table.push_back(entry);
    }
    return true;
}

void EncodePixels(const TPixels16& pixels, std::string& out) {
    if (pixels.empty())
        return;
    if (kLittleEndianHost) {
        out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 2);
        return;
    }
    for (uint16_t p : pixels) {
        out.push_back(static_cast<char>(p));
        out.push_back(static_cast<char>(p >> 8));
    }
}

// Sizes a new frame for each entry, its pixels left for the caller to fill
// from the entry's place. The pixel bytes of all entries together may not
// exceed the file, so a table of entries sharing one region cannot make the
// reader allocate more than the file justifies. Stops at the first fault with
// its description in fault; declared is the count the file gives, for the
// messages.
bool SizePixelFrames(uint64_t fileSize, const std::vector<TPixelEntry>& table, size_t declared,
                     bool is565, const char* noun, std::vector<TS16Frame>& frames,
                     std::string& fault, TDiagnostics& diagnostics) {
    uint64_t budget = fileSize;
    frames.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const TPixelEntry& entry = table[i];
        uint64_t size = uint64_t(entry.width) * entry.height * 2;
        auto which = [&] {
            return std::string(noun) + " " + std::to_string(i + 1) + " of " +
                   std::to_string(declared);
        };
        if (entry.offset > fileSize || size > fileSize - entry.offset) {
            fault = which() + " lies outside the file.";
            return false;
        }
        if (size > budget) {
            fault = which() + " claims more pixel data than the file holds.";
            return false;
        }
        budget -= size;
        TS16Frame frame;
        frame.Width = entry.width;
        frame.Height = entry.height;
        frame.Is565 = is565;
        try {
            frame.Pixels.resize(frame.PixelCount());
        } catch (const std::bad_alloc&) {
            diagnostics.Numbered(12, true);
            fault.clear();
            return false;
        }
        frames.push_back(std::move(frame));
    }
    return true;
}

// Fills the sized frames with the words at their entries' places, from the
// file's bytes in memory or from the open file; false, once it has said why,
// when the file cannot be read.
using TFillFrames =
    std::function<bool(const std::vector<TPixelEntry>& table, std::vector<TS16Frame>& frames)>;

TFillFrames FromBytes(std::string_view bytes) {
    return [bytes](const std::vector<TPixelEntry>& table, std::vector<TS16Frame>& frames) {
        for (size_t i = 0; i < frames.size(); ++i)
            CopyPixelWords(bytes.data() + table[i].offset, frames[i].Pixels.size(),
                           frames[i].Pixels.data());
        return true;
    };
}

// The frames whose words follow one another in the file are read by one
// call, straight into their pixels; failed is told why a read failed.
TFillFrames FromFile(TReadFile& file, std::function<void(const std::string&)> failed) {
    return [&file, failed](const std::vector<TPixelEntry>& table, std::vector<TS16Frame>& frames) {
        std::vector<TReadFile::TPiece> pieces;
        std::string error;
        for (size_t first = 0, i = 0; i < frames.size(); first = i) {
            pieces.clear();
            uint64_t next = table[first].offset;
            for (; i < frames.size() && table[i].offset == next; ++i) {
                TPixels16& pixels = frames[i].Pixels;
                pieces.push_back({reinterpret_cast<char*>(pixels.data()), 2 * pixels.size()});
                next += 2 * pixels.size();
            }
            if (!file.ReadAt(table[first].offset, pieces.data(), pieces.size(), error)) {
                failed(error);
                return false;
            }
        }
        for (TS16Frame& frame : frames)
            PixelWordsInHostOrder(frame.Pixels);
        return true;
    };
}

// Where the entry after the kept ones lies: a sprite frame counts from 0, a
// background block from 1.
TDiagnosticPlace FaultPlace(const std::string& noun, size_t kept) {
    TDiagnosticPlace where;
    if (noun == "frame")
        where.frame = static_cast<int>(kept);
    else
        where.block = static_cast<int>(kept) + 1;
    return where;
}

// Reads wanted table entries and their pixels into frames, reporting the
// first fault; noun names one entry in the messages.
bool ReadTableAndFrames(TByteReader& reader, uint64_t fileSize, const TFillFrames& fill,
                        size_t declared, size_t wanted, uint32_t offsetBias, bool is565,
                        const std::string& noun, const std::string& fileName,
                        std::vector<TS16Frame>& frames, TDiagnostics& diagnostics) {
    std::vector<TPixelEntry> table;
    bool whole = ReadPixelTable(reader, wanted, offsetBias, table);
    std::string fault;
    std::string plural = noun + "s";
    const bool sized =
        SizePixelFrames(fileSize, table, declared, is565, noun.c_str(), frames, fault, diagnostics);
    if (!fill(table, frames)) {
        frames.clear();
        return false;
    }
    if (!sized) {
        if (!fault.empty())
            diagnostics.Damaged(fileName, fault + KeptText(frames.size(), plural.c_str()),
                                FaultPlace(noun, frames.size()));
        return false;
    }
    if (!whole) {
        diagnostics.Damaged(fileName,
                            "its " + noun + " table ends early." +
                                KeptText(frames.size(), plural.c_str()),
                            FaultPlace(noun, frames.size()));
        return false;
    }
    return true;
}

// Each channel keeps its top 5 bits (6 for 5-6-5 green).
void ReduceRow565(const QRgb* row, int width, uint16_t* out) {
    for (int x = 0; x < width; ++x) {
        QRgb c = row[x];
        out[x] = static_cast<uint16_t>(((c >> 8) & kRedMask565) | ((c >> 5) & kGreenMask565) |
                                       ((c >> 3) & kBlueMask));
    }
}

void ReduceRow555(const QRgb* row, int width, uint16_t* out) {
    for (int x = 0; x < width; ++x) {
        QRgb c = row[x];
        out[x] = static_cast<uint16_t>(((c >> 9) & kRedMask555) | ((c >> 6) & kGreenMask555) |
                                       ((c >> 3) & kBlueMask));
    }
}

// Channels widen by repeating their top bits, as Qt widens 16-bit images.
void ExpandRow565(const uint16_t* in, int width, QRgb* out) {
    for (int x = 0; x < width; ++x) {
        uint32_t p = in[x], r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
        out[x] = 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    }
}

void ExpandRow555(const uint16_t* in, int width, QRgb* out) {
    for (int x = 0; x < width; ++x) {
        uint32_t p = in[x], r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
        out[x] = 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    }
}

constexpr size_t kS16HeaderBytes = 6;

constexpr size_t kBLKHeaderBytes = 10;

size_t S16TableEntries(std::string_view header) {
    return std::min<size_t>(TByteReader(header.data() + 4, 2).U16(), kMaxS16Frames);
}

// The table's entries that the grid has room for.
size_t BLKTableEntries(std::string_view header) {
    TByteReader reader(header.data() + 4, 6);
    size_t grid = reader.U16();
    grid *= reader.U16();
    return std::min<size_t>(reader.U16(), grid);
}

// The header of headerBytes and the table of 8-byte entries after it, as
// many as entries finds in the header: all of an open file that its reader
// looks at itself. The first read takes enough for most tables, so that one
// read is all it costs. A file too short for them gives what there is.
bool ReadHead(TReadFile& file, size_t headerBytes, size_t (*entries)(std::string_view header),
              std::string& head, std::string& error) {
    constexpr unsigned long long kFirstRead = 4096;
    head.resize(static_cast<size_t>(std::min(file.Size(), kFirstRead)));
    TReadFile::TPiece first = {&head[0], head.size()};
    if (!file.ReadAt(0, &first, 1, error))
        return false;
    if (head.size() < headerBytes)
        return true;
    const size_t wanted = static_cast<size_t>(
        std::min<unsigned long long>(file.Size(), headerBytes + 8 * entries(head)));
    if (wanted <= head.size()) {
        head.resize(wanted);
        return true;
    }
    const size_t had = head.size();
    head.resize(wanted);
    TReadFile::TPiece rest = {&head[had], wanted - had};
    return file.ReadAt(had, &rest, 1, error);
}

// Reads an S16 file whose header and frame table are in head, of fileSize
// bytes in all; fill copies the frames' words from their places.
bool LoadS16(TS16File& s16, std::string_view head, uint64_t fileSize, const TFillFrames& fill,
             TDiagnostics& diagnostics, const std::string& fileName) {
    s16.Frames.clear();
    s16.Is565 = false;
    TByteReader reader(head);
    uint32_t format = reader.U32();
    size_t count = reader.U16();
    if (!reader.Ok()) {
        diagnostics.Damaged(fileName, "it is too short to be an S16 file.");
        return false;
    }
    s16.Is565 = format == 1;
    if (!ReadTableAndFrames(reader, fileSize, fill, count, std::min(count, kMaxS16Frames), 0,
                            s16.Is565, "frame", fileName, s16.Frames, diagnostics))
        return false;
    if (count > kMaxS16Frames) {
        diagnostics.Damaged(fileName, "it has " + std::to_string(count) +
                                          " frames; only the first " +
                                          std::to_string(kMaxS16Frames) + " are read.");
        return false;
    }
    return true;
}

// Reads a background whose header and block table are in head, of fileSize
// bytes in all; fill copies the blocks' words from their places.
bool LoadBLK(TBLKFile& background, std::string_view head, uint64_t fileSize,
             const TFillFrames& fill, TDiagnostics& diagnostics, const std::string& fileName) {
    background.Clear();
    TByteReader reader(head);
    uint32_t format = reader.U32();
    int blocksWide = reader.U16();
    int blocksHigh = reader.U16();
    size_t count = reader.U16();
    if (!reader.Ok()) {
        diagnostics.Damaged(fileName, "it is too short to be a BLK file.");
        return false;
    }
    size_t gridBlocks = size_t(blocksWide) * blocksHigh;
    if (gridBlocks > kMaxBLKBlocks) {
        diagnostics.Damaged(fileName,
                            "its grid of " + std::to_string(blocksWide) + " x " +
                                std::to_string(blocksHigh) + " blocks is larger than the " +
                                std::to_string(kMaxBLKBlocks) + " blocks a background holds.");
        return false;
    }
    background.Is565 = format == 1;
    background.BlocksWide = blocksWide;
    background.BlocksHigh = blocksHigh;
    background.Width = blocksWide * kBlockSize;
    background.Height = blocksHigh * kBlockSize;
    background.Loaded = true;

    // Blocks beyond the grid would lie outside the background.
    if (!ReadTableAndFrames(reader, fileSize, fill, count, std::min(count, gridBlocks), 4,
                            background.Is565, "block", fileName, background.Blocks, diagnostics))
        return false;
    if (count > gridBlocks) {
        diagnostics.Damaged(fileName, "it has " + std::to_string(count) +
                                          " blocks but its grid has room for " +
                                          std::to_string(gridBlocks) + "; the rest are left out.");
        return false;
    }
    if (count < gridBlocks) {
        diagnostics.Damaged(fileName, "it has " + std::to_string(count) +
                                          " blocks but its grid of " + std::to_string(blocksWide) +
                                          " x " + std::to_string(blocksHigh) + " needs " +
                                          std::to_string(gridBlocks) + "; the rest are black.");
        return false;
    }
    return true;
}

} // namespace

bool TS16Frame::Capture(const QImage& image, bool as565, QRect part) {
    if (part.isNull())
        part = image.rect();
    if (image.isNull() || !image.rect().contains(part) || part.width() > 0xFFFF ||
        part.height() > 0xFFFF)
        return false;
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    CaptureRows(static_cast<uint16_t>(part.width()), static_cast<uint16_t>(part.height()), as565,
                [&](int y) {
                    return reinterpret_cast<const QRgb*>(rgb.constScanLine(part.y() + y)) +
                           part.x();
                });
    return true;
}

bool TS16Frame::CaptureRows(uint16_t width, uint16_t height, bool as565,
                            const std::function<const QRgb*(int)>& rows) {
    Width = width;
    Height = height;
    Is565 = as565;
    Pixels.resize(PixelCount());
    for (int y = 0; y < Height; ++y) {
        const QRgb* row = rows(y);
        if (!row)
            return false;
        uint16_t* out = Pixels.data() + size_t(y) * Width;
        as565 ? ReduceRow565(row, Width, out) : ReduceRow555(row, Width, out);
    }
    return true;
}

void TS16Frame::CopyBlock(const TS16Frame& image, int x, int y) {
    Width = kBlockSize;
    Height = kBlockSize;
    Pixels.resize(PixelCount());
    for (int r = 0; r < kBlockSize; ++r)
        std::copy_n(image.Pixels.data() + size_t(y + r) * image.Width + x, kBlockSize,
                    Pixels.data() + size_t(r) * kBlockSize);
}

QImage TS16Frame::AsImage() const {
    if (!HasPixels() || Pixels.empty())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(Pixels.data()), Width, Height, Width * 2,
                  PixelImageFormat(Is565));
}

bool TS16File::LoadFromS16(const std::string& fileName, TDiagnostics& diagnostics,
                           size_t maxBytes) {
    *this = TS16File();
    TReadFile file;
    std::string head, error;
    if (!file.Open(fileName, maxBytes, error) ||
        !ReadHead(file, kS16HeaderBytes, S16TableEntries, head, error)) {
        diagnostics.Error(error);
        return false;
    }
    auto failed = [&diagnostics](const std::string& why) { diagnostics.Error(why); };
    return LoadS16(*this, head, file.Size(), FromFile(file, failed), diagnostics, fileName);
}

bool TS16File::LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                             const std::string& fileName) {
    return LoadS16(*this, bytes, bytes.size(), FromBytes(bytes), diagnostics, fileName);
}

void TS16File::ConvertTo565() {
    for (TS16Frame& frame : Frames) {
        if (frame.Is565)
            continue;
        for (uint16_t& p : frame.Pixels)
            p = Pixel555To565(p);
        frame.Is565 = true;
    }
    Is565 = true;
}

void TS16File::ReleasePixels() {
    for (TS16Frame& frame : Frames)
        TPixels16().swap(frame.Pixels);
}

TS16File TS16File::CutIntoBlocks(const TS16Frame& image, int blocksWide, int blocksHigh) {
    TS16File blocks;
    if (blocksWide < 0 || blocksHigh < 0 || !image.HasPixels() ||
        int64_t(blocksWide) * kBlockSize > image.Width ||
        int64_t(blocksHigh) * kBlockSize > image.Height)
        return blocks;
    blocks.Frames.reserve(size_t(blocksWide) * blocksHigh);
    for (int x = 0; x < blocksWide; ++x) {
        for (int y = 0; y < blocksHigh; ++y) {
            TS16Frame block;
            block.CopyBlock(image, x * kBlockSize, y * kBlockSize);
            blocks.Frames.push_back(std::move(block));
        }
    }
    return blocks;
}

std::string TS16File::BLKBytes(int blocksWide, int blocksHigh, std::string& error) const {
    std::vector<QSize> sizes;
    sizes.reserve(Frames.size());
    for (const TS16Frame& frame : Frames)
        sizes.emplace_back(frame.Width, frame.Height);
    TBLKWriter writer(Is565, blocksWide, blocksHigh, sizes);
    for (const TS16Frame& frame : Frames)
        writer.Append(frame);
    return writer.Take(error);
}

bool TS16File::WriteAsBLK(const std::string& fileName, int blocksWide, int blocksHigh,
                          TDiagnostics& diagnostics) const {
    std::string error;
    std::string bytes = BLKBytes(blocksWide, blocksHigh, error);
    if (error.empty() && WriteFileAtomically(fileName, bytes, error))
        return true;
    diagnostics.Error(error);
    return false;
}

TBLKWriter::TBLKWriter(bool is565, int blocksWide, int blocksHigh, const std::vector<QSize>& sizes)
    : sizes_(sizes) {
    if (sizes.size() > kMaxTableCount || blocksWide < 0 || blocksHigh < 0 || blocksWide > 0xFFFF ||
        blocksHigh > 0xFFFF) {
        error_ = "A BLK file holds at most 65535 blocks and 65535 blocks a side.";
        return;
    }
    uint64_t total = 10 + 8 * uint64_t(sizes.size());
    for (QSize size : sizes)
        total += uint64_t(size.width()) * size.height() * 2;
    if (total > 0xFFFFFFFFu) {
        error_ = "The blocks are too large for one BLK file.";
        return;
    }
    TByteWriter header;
    header.Reserve(total);
    header.U32(is565 ? 1 : 0);
    header.U16(static_cast<uint16_t>(blocksWide));
    header.U16(static_cast<uint16_t>(blocksHigh));
    header.U16(static_cast<uint16_t>(sizes.size()));
    // Stored offsets are the blocks' positions minus 4.
    uint32_t offset = static_cast<uint32_t>(8 * sizes.size() + 6);
    for (QSize size : sizes) {
        header.U32(offset);
        header.U16(static_cast<uint16_t>(size.width()));
        header.U16(static_cast<uint16_t>(size.height()));
        offset += static_cast<uint32_t>(size.width() * size.height() * 2);
    }
    bytes_ = header.Take();
}

void TBLKWriter::Append(const TS16Frame& block) {
    if (!error_.empty())
        return;
    if (appended_ >= sizes_.size() || !block.HasPixels() ||
        sizes_[appended_] != QSize(block.Width, block.Height)) {
        error_ = "A block to be written has no pixels or not the size its table entry gives.";
        return;
    }
    EncodePixels(block.Pixels, bytes_);
    ++appended_;
}

bool TBLKWriter::MoveInto(TAtomicFileWriter& file) {
    bool written = file.Write(bytes_);
    bytes_.clear(); // keeps its room for the next blocks
    return written;
}

std::string TBLKWriter::Take(std::string& error) {
    if (error_.empty() && appended_ != sizes_.size())
        error_ = "Fewer blocks were written than the table holds.";
    error = error_;
    return error_.empty() ? std::move(bytes_) : std::string();
}

bool TBLKFile::Load(const std::string& fileName, TDiagnostics& diagnostics) {
    Clear();
    std::error_code ignored;
    if (!std::filesystem::exists(fileName, ignored)) {
        diagnostics.Numbered(20, true);
        return false;
    }
    TReadFile file;
    std::string head, error;
    if (!file.Open(fileName, kDefaultMaxFileBytes, error) ||
        !ReadHead(file, kBLKHeaderBytes, BLKTableEntries, head, error)) {
        diagnostics.Numbered(8, true);
        return false;
    }
    auto failed = [&diagnostics](const std::string&) { diagnostics.Numbered(8, true); };
    return LoadBLK(*this, head, file.Size(), FromFile(file, failed), diagnostics, fileName);
}

bool TBLKFile::LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                             const std::string& fileName) {
    return LoadBLK(*this, bytes, bytes.size(), FromBytes(bytes), diagnostics, fileName);
}

void TBLKFile::Clear() {
    *this = TBLKFile();
}

QPoint TBLKFile::BlockPosition(size_t index, int blocksHigh) {
    if (blocksHigh <= 0)
        return QPoint(0, 0);
    return QPoint(static_cast<int>(index / blocksHigh) * kBlockSize,
                  static_cast<int>(index % blocksHigh) * kBlockSize);
}

void TBLKFile::Draw(QPainter& painter) const {
    if (!Loaded)
        return;
    painter.setClipping(false);
    for (size_t i = 0; i < Blocks.size(); ++i) {
        QImage block = Blocks[i].AsImage();
        if (!block.isNull())
            painter.drawImage(BlockPosition(i, BlocksHigh), block);
    }
}

QImage TBLKFile::ToImage() const {
    if (!Loaded || Width == 0 || Height == 0)
        return QImage();
    QImage image(Width, Height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    TBLKRows rows(*this);
    for (int y = 0; y < Height; ++y)
        rows.Compose(y, reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

TBLKRows::TBLKRows(const TBLKFile& background) : background_(background) {
    const TBLKFile& b = background;
    covered_ = b.Blocks.size() == size_t(b.BlocksWide) * b.BlocksHigh &&
               b.Width == b.BlocksWide * kBlockSize && b.Height == b.BlocksHigh * kBlockSize;
    for (const TS16Frame& block : b.Blocks)
        covered_ = covered_ && block.Width == kBlockSize && block.Height == kBlockSize &&
                   block.HasPixels();
}

// Converting straight into the row is several times faster than painting
// each block; it gives the same pixels as Draw.
void TBLKRows::Compose(int y, QRgb* out) const {
    const TBLKFile& b = background_;
    auto expand = b.Is565 ? ExpandRow565 : ExpandRow555;
    if (covered_) {
        const size_t cellRow = size_t(y / kBlockSize), offset = size_t(y % kBlockSize) * kBlockSize;
        for (int column = 0; column < b.BlocksWide; ++column)
            expand(b.Blocks[size_t(column) * b.BlocksHigh + cellRow].Pixels.data() + offset,
                   kBlockSize, out + size_t(column) * kBlockSize);
        return;
    }
    std::fill_n(out, b.Width, QRgb(0xFF000000u));
    for (size_t i = 0; i < b.Blocks.size(); ++i) {
        const TS16Frame& block = b.Blocks[i];
        const QPoint at = TBLKFile::BlockPosition(i, b.BlocksHigh);
        const int r = y - at.y();
        if (!block.HasPixels() || r < 0 || r >= block.Height || at.x() >= b.Width)
            continue;
        expand(block.Pixels.data() + size_t(r) * block.Width,
               std::min<int>(block.Width, b.Width - at.x()), out + at.x());
    }
}
