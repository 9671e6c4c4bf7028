// Tracks decoding every frame of a C16 sprite against the memory-bound floor
// measured in the same run: one pass that reads the file's 16-bit words and
// writes each output pixel once. The ratio's target is at most 2.
#include "support/RatioReporter.h"

#include "base/ByteStream.h"
#include "graphics/SpriteFormats.h"

#include <cstring>
#include <random>

namespace {

// 40 frames of 256 x 256 with transparent margins and runs of colour, as the
// games' sprites have them.
const std::string& SpriteBytes() {
    static const std::string bytes = [] {
        std::mt19937 random(5);
        TC16File file;
        file.Is565 = true;
        for (int f = 0; f < 40; ++f) {
            TS16Frame frame;
            frame.Width = frame.Height = 256;
            frame.Is565 = true;
            frame.Pixels.resize(frame.PixelCount());
            for (size_t y = 0; y < 256; ++y)
                for (size_t x = 0; x < 256; ++x) {
                    bool inside = (x - 128) * (x - 128) + (y - 128) * (y - 128) < 100 * 100;
                    frame.Pixels[y * 256 + x] =
                        inside ? static_cast<uint16_t>(1 + random() % 0xFFFF) : 0;
                }
            file.Frames.push_back(std::move(frame));
        }
        std::string problem;
        return file.SaveToBytes(problem);
    }();
    return bytes;
}

void BM_DecodeC16(benchmark::State& state) {
    const std::string& bytes = SpriteBytes();
    for (auto _ : state) {
        TC16File file;
        std::string problem;
        file.LoadFromBytes(bytes, problem);
        benchmark::DoNotOptimize(file.Frames.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Every output pixel written once from the file's words, with no run logic.
void BM_FloorReadAndWritePixels(benchmark::State& state) {
    const std::string& bytes = SpriteBytes();
    const size_t pixels = 40 * 256 * 256;
    for (auto _ : state) {
        std::vector<uint16_t> out(pixels);
        const size_t words = std::min(bytes.size() / 2, pixels);
        std::memcpy(out.data(), bytes.data(), words * 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

} // namespace

BENCHMARK(BM_DecodeC16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadAndWritePixels)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    // Target: at most 2.
    reporter.PrintRatio("C16 decode against the floor", "BM_DecodeC16",
                        "BM_FloorReadAndWritePixels");
    return 0;
}
