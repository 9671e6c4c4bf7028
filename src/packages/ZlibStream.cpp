#include "packages/ZlibStream.h"

#include <zlib.h>

namespace {

// zlib counts in uInt; larger rooms are filled in slices of this size.
constexpr size_t kSlice = size_t(1) << 30;

uInt SliceOf(size_t left) {
    return static_cast<uInt>(left < kSlice ? left : kSlice);
}

class TInflateState {
public:
    TInflateState() { started_ = inflateInit(&stream_) == Z_OK; }
    ~TInflateState() {
        if (started_)
            inflateEnd(&stream_);
    }
    bool Started() const { return started_; }
    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
    bool started_ = false;
};

} // namespace

TInflateResult InflateStream(TInflateInput& input, size_t capacity, TInflateOutput& output) {
    TInflateState state;
    if (!state.Started())
        return TInflateResult::InitFailed;
    z_stream& stream = state.Stream();
    std::string_view pending; // stored bytes given but not yet handed to zlib
    size_t produced = 0;
    int status;
    for (;;) {
        if (stream.avail_in == 0 && pending.empty() && !input.AtEnd())
            pending = input.Next();
        if (stream.avail_in == 0 && !pending.empty()) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pending.data()));
            stream.avail_in = SliceOf(pending.size());
            pending.remove_prefix(stream.avail_in);
        }
        size_t roomSize = 0;
        stream.next_out = reinterpret_cast<Bytef*>(output.Room(capacity - produced, roomSize));
        stream.avail_out = SliceOf(roomSize);
        const uInt inGiven = stream.avail_in, outGiven = stream.avail_out;
        const bool last = pending.empty() && input.AtEnd();
        status = inflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        const size_t used = inGiven - stream.avail_in, made = outGiven - stream.avail_out;
        produced += made;
        output.Made(made);
        if (status != Z_OK && status != Z_BUF_ERROR)
            break;
        // Input was at hand (or none is left), so no progress means the room
        // is used up at the capacity or the stream is cut short.
        if (used == 0 && made == 0)
            break;
    }
    return status == Z_STREAM_END ? TInflateResult::Ok : TInflateResult::NotAtStreamEnd;
}
