#include "packages/ZlibOneShot.h"

#include <zlib.h>

namespace {

// zlib counts in uInt; larger buffers are fed in slices of this size.
constexpr size_t kSlice = size_t(1) << 30;

uInt SliceOf(size_t left) {
    return static_cast<uInt>(left < kSlice ? left : kSlice);
}

} // namespace

TInflateResult InflateWhole(std::string_view compressed, size_t capacity, std::string& out) {
    out.clear();
    out.resize(capacity);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        out.clear();
        return TInflateResult::InitFailed;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    size_t inLeft = compressed.size(), outLeft = capacity;
    int status;
    for (;;) {
        stream.avail_in = SliceOf(inLeft);
        stream.avail_out = SliceOf(outLeft);
        uInt inGiven = stream.avail_in, outGiven = stream.avail_out;
        status = inflate(&stream, Z_FINISH);
        size_t used = inGiven - stream.avail_in, made = outGiven - stream.avail_out;
        inLeft -= used;
        outLeft -= made;
        // Only a slice boundary of a buffer beyond 1 GB warrants another call.
        bool sliceEnded =
            (stream.avail_in == 0 && inLeft > 0) || (stream.avail_out == 0 && outLeft > 0);
        if ((status != Z_OK && status != Z_BUF_ERROR) || !sliceEnded || (used == 0 && made == 0))
            break;
    }
    inflateEnd(&stream);
    out.resize(capacity - outLeft);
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
