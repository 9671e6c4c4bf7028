#include "graphics/PNGEncoding.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace {

// libdeflate at zlib's default level makes files of about zlib's size in
// half its time; it compresses a whole buffer at once, so the rows are
// gathered first.
constexpr int kCompressionLevel = 6;
// The compressed rows go out in IDAT chunks of at most this many bytes.
constexpr size_t kChunkBytes = size_t(1) << 20;

void PutU32(std::string& out, uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// A chunk's length, type, data and the CRC of its type and data.
void PutChunk(std::string& out, const char* type, const unsigned char* data, size_t size) {
    PutU32(out, static_cast<uint32_t>(size));
    const size_t typed = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), size);
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(out.data() + typed), static_cast<uInt>(size + 4));
    PutU32(out, static_cast<uint32_t>(crc));
}

// The picture as PNG scanlines: each row a filter byte of 0 (none) and its
// pixels as R G B, with A after them when alpha. Null when the rows would
// not fit in memory.
std::unique_ptr<unsigned char[]> Scanlines(int width, int height, bool alpha,
                                           const TPixelRows& rows, size_t& size) {
    const size_t channels = alpha ? 4 : 3;
    const size_t stride = 1 + size_t(width) * channels;
    if (size_t(height) > SIZE_MAX / stride)
        return nullptr;
    size = stride * size_t(height);
    std::unique_ptr<unsigned char[]> lines(new (std::nothrow) unsigned char[size]);
    if (!lines)
        return nullptr;
    unsigned char* out = lines.get();
    for (int y = 0; y < height; ++y) {
        const QRgb* row = rows(y);
        *out++ = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row[x];
            *out++ = static_cast<unsigned char>(qRed(pixel));
            *out++ = static_cast<unsigned char>(qGreen(pixel));
            *out++ = static_cast<unsigned char>(qBlue(pixel));
            if (alpha)
                *out++ = static_cast<unsigned char>(qAlpha(pixel));
        }
    }
    return lines;
}

// The scanlines as one zlib stream; false when memory runs out.
bool Compress(const unsigned char* lines, size_t size, std::string& stream) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kCompressionLevel);
    if (!compressor)
        return false;
    bool done = false;
    try {
        stream.resize(libdeflate_zlib_compress_bound(compressor, size));
        const size_t used =
            libdeflate_zlib_compress(compressor, lines, size, &stream[0], stream.size());
        stream.resize(used);
        done = used != 0;
    } catch (const std::bad_alloc&) {
    }
    libdeflate_free_compressor(compressor);
    return done;
}

bool WriteRows(int width, int height, bool alpha, const TPixelRows& rows, std::string& bytes) {
    std::string stream;
    {
        size_t size = 0;
        const std::unique_ptr<unsigned char[]> lines = Scanlines(width, height, alpha, rows, size);
        if (!lines || !Compress(lines.get(), size, stream))
            return false;
    } // the scanlines go before the file is put together
    try {
        bytes.reserve(8 + 25 + stream.size() + 12 * (stream.size() / kChunkBytes + 2));
        bytes.append("\x89PNG\r\n\x1a\n", 8);
        std::string header;
        PutU32(header, static_cast<uint32_t>(width));
        PutU32(header, static_cast<uint32_t>(height));
        // 8 bits a channel, RGB or RGBA, deflate, adaptive filtering (each
        // row says none), no interlace
        const char rest[5] = {8, char(alpha ? 6 : 2), 0, 0, 0};
        header.append(rest, 5);
        PutChunk(bytes, "IHDR", reinterpret_cast<const unsigned char*>(header.data()),
                 header.size());
        const auto* data = reinterpret_cast<const unsigned char*>(stream.data());
        for (size_t at = 0; at < stream.size(); at += kChunkBytes)
            PutChunk(bytes, "IDAT", data + at, std::min(kChunkBytes, stream.size() - at));
        PutChunk(bytes, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

bool EncodePNGRows(int width, int height, bool alpha, const TPixelRows& rows, std::string& bytes,
                   std::string& problem) {
    bytes.clear();
    if (width <= 0 || height <= 0) {
        problem = "There is no picture to write.";
        return false;
    }
    if (!WriteRows(width, height, alpha, rows, bytes)) {
        problem = "There is not enough memory to write the picture.";
        bytes.clear();
        return false;
    }
    return true;
}

bool EncodePNG(const QImage& image, std::string& bytes, std::string& problem) {
    if (image.isNull()) {
        problem = "There is no picture to write.";
        return false;
    }
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage pixels = image.format() == format ? image : image.convertToFormat(format);
    if (pixels.isNull()) {
        problem = "There is not enough memory to write the picture.";
        return false;
    }
    return EncodePNGRows(
        pixels.width(), pixels.height(), alpha,
        [&pixels](int y) { return reinterpret_cast<const QRgb*>(pixels.constScanLine(y)); }, bytes,
        problem);
}
