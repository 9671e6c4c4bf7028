#include "packages/ZlibOneShot.h"

#include <algorithm>
#include <zlib.h>

namespace {

// zlib counts in uInt; larger buffers are fed in slices of this size.
constexpr size_t kSlice = size_t(1) << 30;
// Real blocks rarely pack tighter than 32 to 1; beyond that the buffer grows.
constexpr size_t kFirstRatio = 32;
constexpr size_t kFirstRoom = size_t(64) << 10;

uInt SliceOf(size_t left) {
    return static_cast<uInt>(left < kSlice ? left : kSlice);
}

} // namespace

TInflateResult InflateWhole(std::string_view compressed, size_t capacity, std::string& out) {
    out.clear();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return TInflateResult::InitFailed;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    // The buffer grows with what the stream really yields, so a size claim
    // alone commits no memory.
    out.resize(std::min(capacity, compressed.size() * kFirstRatio + kFirstRoom));
    size_t inLeft = compressed.size(), produced = 0;
    int status;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_in = SliceOf(inLeft);
        stream.avail_out = SliceOf(out.size() - produced);
        uInt inGiven = stream.avail_in, outGiven = stream.avail_out;
        status = inflate(&stream, Z_FINISH);
        size_t used = inGiven - stream.avail_in, made = outGiven - stream.avail_out;
        inLeft -= used;
        produced += made;
        if (status != Z_OK && status != Z_BUF_ERROR)
            break;
        if (produced == out.size()) {
            if (produced == capacity)
                break;
            out.resize(std::min(capacity, out.size() * 2));
        } else if (used == 0 && made == 0) {
            break; // the input ran out first: the stream is cut short
        }
    }
    inflateEnd(&stream);
    out.resize(produced);
    return status == Z_STREAM_END ? TInflateResult::Ok : TInflateResult::NotAtStreamEnd;
}

bool CompressWhole(std::string_view bytes, std::string& out) {
    out.clear();
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    out.resize(length);
    int status = compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                           reinterpret_cast<const Bytef*>(bytes.data()),
                           static_cast<uLong>(bytes.size()), 9);
    if (status != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(length);
    return true;
}
