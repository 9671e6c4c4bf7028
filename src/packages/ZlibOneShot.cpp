#include "packages/ZlibOneShot.h"

#include <algorithm>
#include <zlib.h>

namespace {

// Real blocks rarely pack tighter than 32 to 1; beyond that the buffer grows.
constexpr size_t kFirstRatio = 32;
constexpr size_t kFirstRoom = size_t(64) << 10;

class TWholeInput : public TInflateInput {
public:
    explicit TWholeInput(std::string_view bytes) : bytes_(bytes) {}
    std::string_view Next() override {
        given_ = true;
        return bytes_;
    }
    bool AtEnd() const override { return given_; }

private:
    std::string_view bytes_;
    bool given_ = false;
};

// The buffer grows with what the stream really yields, so a size claim alone
// commits no memory.
class TGrowingOutput : public TInflateOutput {
public:
    TGrowingOutput(std::string& out, size_t capacity, size_t firstSize)
        : out_(out), capacity_(capacity), firstSize_(firstSize) {}
    char* Room(size_t most, size_t& size) override {
        if (produced_ == out_.size() && out_.size() < capacity_)
            out_.resize(std::min(capacity_, out_.empty() ? firstSize_ : out_.size() * 2));
        size = std::min(most, out_.size() - produced_);
        return out_.data() + produced_;
    }
    void Made(size_t count) override { produced_ += count; }
    size_t Produced() const { return produced_; }

private:
    std::string& out_;
    size_t capacity_, firstSize_, produced_ = 0;
};

} // namespace

TInflateResult InflateWhole(std::string_view compressed, size_t capacity, std::string& out) {
    out.clear();
    TWholeInput input(compressed);
    TGrowingOutput output(out, capacity, compressed.size() * kFirstRatio + kFirstRoom);
    TInflateResult result = InflateStream(input, capacity, output);
    out.resize(output.Produced());
    return result;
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
