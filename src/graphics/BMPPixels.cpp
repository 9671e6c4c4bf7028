#include "graphics/BMPPixels.h"

#include "base/ByteStream.h"
#include "base/FileIO.h"
#include "graphics/BLKClasses.h"

#include <QImageReader>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40, kV4HeaderBytes = 108, kV5HeaderBytes = 124;
constexpr uint32_t kUncompressed = 0, kBitFields = 3;

struct THeader {
    uint32_t pixelsAt = 0, infoBytes = 0, compression = 0;
    int32_t width = 0, height = 0;
    uint16_t planes = 0, bits = 0;
};

bool ReadHeader(TReadFile& file, THeader& header) {
    std::string head(kFileHeaderBytes + kInfoHeaderBytes, '\0');
    const TReadFile::TPiece piece = {&head[0], head.size()};
    std::string error;
    if (file.Size() < head.size() || !file.ReadAt(0, &piece, 1, error) || head[0] != 'B' ||
        head[1] != 'M')
        return false;
    TByteReader in(head);
    in.Skip(10);
    header.pixelsAt = in.U32();
    header.infoBytes = in.U32();
    header.width = in.I32();
    header.height = in.I32();
    header.planes = in.U16();
    header.bits = in.U16();
    header.compression = in.U32();
    return in.Ok();
}

bool KnownHeader(const THeader& h) {
    return h.infoBytes == kInfoHeaderBytes || h.infoBytes == kV4HeaderBytes ||
           h.infoBytes == kV5HeaderBytes;
}

// Rows of whole pixels, one after another, that the file must hold in full.
bool Uncompressed(const THeader& h) {
    bool knownBits =
        h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    return KnownHeader(h) && h.planes == 1 && knownBits &&
           (h.compression == kUncompressed || h.compression == kBitFields) && h.width > 0 &&
           h.height != 0 && h.height != INT_MIN;
}

// Pixels this reader takes as they are; the masks of the larger headers
// count only for other compressions.
bool Taken(const THeader& h) {
    return Uncompressed(h) && (h.bits == 24 || h.bits == 32) && h.compression == kUncompressed &&
           h.pixelsAt >= kFileHeaderBytes + h.infoBytes && h.width <= 0xFFFF &&
           std::abs(int64_t(h.height)) <= 0xFFFF;
}

// Whether Qt would make the picture's 32-bit image: it refuses any larger
// than its allocation limit.
bool WithinImageLimit(uint64_t width, uint64_t height) {
    uint64_t limit = uint64_t(QImageReader::allocationLimit()) << 20;
    return limit == 0 || width * height * 4 <= limit;
}

template <int kBytes> void ExpandPixels(const uint8_t* in, int count, QRgb* out) {
    for (int i = 0; i < count; ++i, in += kBytes)
        out[i] = qRgb(in[2], in[1], in[0]);
}

// The file's rows read a band at a time, so that only a band of them is
// held, and handed out as 32-bit pixels top to bottom.
class TBandedRows {
public:
    TBandedRows(TReadFile& file, const THeader& header, size_t stride)
        : file_(file), pixelsAt_(header.pixelsAt), stride_(stride), width_(header.width),
          height_(static_cast<int>(std::abs(int64_t(header.height)))),
          bytesPerPixel_(header.bits / 8), bottomUp_(header.height > 0),
          bandRows_(static_cast<int>(std::clamp<size_t>(kBandBytes / stride, 1, size_t(height_)))),
          band_(new uint8_t[size_t(bandRows_) * stride]), row_(size_t(width_)) {}

    // Row y, top to bottom, or null with problem set when it cannot be read.
    const QRgb* Row(int y, std::string& problem) {
        int inFile = bottomUp_ ? height_ - 1 - y : y;
        if (inFile < bandStart_ || inFile >= bandStart_ + bandRows_) {
            // The band goes on in the order the rows are wanted.
            bandStart_ = bottomUp_ ? std::max(0, inFile - bandRows_ + 1)
                                   : std::min(inFile, height_ - bandRows_);
            const TReadFile::TPiece piece = {reinterpret_cast<char*>(band_.get()),
                                             size_t(bandRows_) * stride_};
            if (!file_.ReadAt(pixelsAt_ + uint64_t(bandStart_) * stride_, &piece, 1, problem))
                return nullptr;
        }
        const uint8_t* in = band_.get() + size_t(inFile - bandStart_) * stride_;
        bytesPerPixel_ == 3 ? ExpandPixels<3>(in, width_, row_.data())
                            : ExpandPixels<4>(in, width_, row_.data());
        return row_.data();
    }

private:
    static constexpr size_t kBandBytes = size_t(1) << 20;

    TReadFile& file_;
    uint64_t pixelsAt_;
    size_t stride_;
    int width_, height_, bytesPerPixel_;
    bool bottomUp_;
    int bandRows_, bandStart_ = INT_MIN / 2;
    std::unique_ptr<uint8_t[]> band_;
    std::vector<QRgb> row_;
};

} // namespace

bool ReadPlainBMP(const std::string& path, bool as565, TS16Frame& picture, std::string& problem) {
    picture = TS16Frame();
    TReadFile file;
    THeader header;
    std::string error;
    if (!file.Open(path, kDefaultMaxFileBytes, error) || !ReadHeader(file, header) ||
        !Uncompressed(header))
        return false;
    uint64_t rows = header.height < 0 ? -int64_t(header.height) : header.height;
    uint64_t stride = (uint64_t(header.width) * header.bits + 31) / 32 * 4;
    uint64_t room = file.Size() > header.pixelsAt ? file.Size() - header.pixelsAt : 0;
    if (rows > room / stride) {
        problem = "Cannot read the image \"" + path + "\": the file ends before its pixels do.";
        return false;
    }
    if (!Taken(header) || !WithinImageLimit(header.width, rows))
        return false;
    TBandedRows band(file, header, size_t(stride));
    if (picture.CaptureRows(static_cast<uint16_t>(header.width), static_cast<uint16_t>(rows), as565,
                            [&](int y) { return band.Row(y, problem); }))
        return true;
    picture = TS16Frame();
    return false;
}
