// Tracks opening and decoding every frame of S16 and C16 sprites, from the
// file, against the memory-bound floor timed in alternation with it in the
// same iterations: read the file into a buffer, then write each output pixel
// once from its words. Each case's ratio is printed; the target is at most
// 1.2. Cases: a large sprite of 40 frames of 256 x 256, and every real sample
// of the format one after the other (small files, where the per-file work
// shows).
#include "support/RatioReporter.h"

#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "graphics/SpriteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace {

using TClock = std::chrono::steady_clock;

struct TSpriteCase {
    std::vector<std::string> paths;
    std::vector<size_t> pixels; // each file's output pixels
};

size_t PixelsOf(const std::string& path) {
    TSprite sprite;
    TDiagnostics diagnostics;
    LoadSprite(path, sprite, diagnostics);
    size_t pixels = 0;
    for (const TS16Frame& frame : sprite.Frames16)
        pixels += frame.PixelCount();
    return pixels;
}

// 40 frames of 256 x 256 with transparent margins and runs of colour, as the
// games' sprites have them, in the format.
TSpriteCase LargeSprite(TSpriteFormat format) {
    std::mt19937 random(5);
    TSprite sprite;
    sprite.Format = format;
    sprite.Is565 = true;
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
        sprite.Frames16.push_back(std::move(frame));
    }
    std::string name = std::string("orvo-bench-large.") + SpriteFormatName(format), problem;
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    SaveSprite(sprite, path, problem);
    return {{path}, {PixelsOf(path)}};
}

TSpriteCase Samples(const char* extension) {
    TSpriteCase samples;
    std::error_code ignored;
    const std::string folder = std::string(ORVO_SAMPLES_DIR) + "/samples/" + extension;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        samples.paths.push_back(entry.path().string());
    std::sort(samples.paths.begin(), samples.paths.end());
    for (const std::string& path : samples.paths)
        samples.pixels.push_back(PixelsOf(path));
    return samples;
}

// The floor for one file: its bytes read into a buffer of their size, then
// every output pixel written once, from the file's words while they last.
void ReadAndWritePixels(const std::string& path, size_t pixels) {
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    std::unique_ptr<char[]> bytes(new char[size]);
    size_t got = 0;
    for (ssize_t n = 1; got < size && n > 0; got += size_t(n))
        n = ::read(fd, bytes.get() + got, size - got);
    ::close(fd);
    std::unique_ptr<uint16_t[]> out(new uint16_t[pixels]);
    const size_t words = std::min(got / 2, pixels);
    std::memcpy(out.get(), bytes.get(), words * 2);
    std::fill(out.get() + words, out.get() + pixels, uint16_t(0));
    benchmark::DoNotOptimize(out.get());
}

// Alternates the floor and the decoding of each file of the case, so that
// both meet the same load on a shared machine. The ratio is the median of the
// iterations' own, so that an iteration slowed by another program does not
// decide it.
void RunCase(benchmark::State& state, const TSpriteCase& sprites) {
    if (sprites.paths.empty()) {
        state.SkipWithError("no sprite files");
        return;
    }
    double decodeSeconds = 0, floorSeconds = 0;
    std::vector<double> ratios;
    int64_t bytes = 0;
    for (auto _ : state) {
        double decode = 0, floor = 0;
        for (size_t i = 0; i < sprites.paths.size(); ++i) {
            auto t0 = TClock::now();
            ReadAndWritePixels(sprites.paths[i], sprites.pixels[i]);
            auto t1 = TClock::now();
            TSprite sprite;
            TDiagnostics diagnostics;
            LoadSprite(sprites.paths[i], sprite, diagnostics);
            benchmark::DoNotOptimize(sprite.Frames16.data());
            auto t2 = TClock::now();
            floor += std::chrono::duration<double>(t1 - t0).count();
            decode += std::chrono::duration<double>(t2 - t1).count();
            bytes += int64_t(sprites.pixels[i]) * 2;
        }
        ratios.push_back(decode / floor);
        decodeSeconds += decode;
        floorSeconds += floor;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["decode_us"] = 1e6 * decodeSeconds / n;
    state.counters["floor_us"] = 1e6 * floorSeconds / n;
    state.counters["ratio"] = Median(ratios);
    state.SetBytesProcessed(bytes);
}

void BM_DecodeS16Large(benchmark::State& state) {
    static const TSpriteCase sprite = LargeSprite(TSpriteFormat::S16);
    RunCase(state, sprite);
}

void BM_DecodeC16Large(benchmark::State& state) {
    static const TSpriteCase sprite = LargeSprite(TSpriteFormat::C16);
    RunCase(state, sprite);
}

void BM_DecodeS16Samples(benchmark::State& state) {
    static const TSpriteCase samples = Samples("s16");
    RunCase(state, samples);
}

void BM_DecodeC16Samples(benchmark::State& state) {
    static const TSpriteCase samples = Samples("c16");
    RunCase(state, samples);
}

} // namespace

BENCHMARK(BM_DecodeS16Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeC16Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeS16Samples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeC16Samples)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    // Target: at most 1.2 each.
    for (const char* name :
         {"BM_DecodeS16Large", "BM_DecodeC16Large", "BM_DecodeS16Samples", "BM_DecodeC16Samples"})
        reporter.PrintCounter("decode against the floor", name, "ratio");
    return 0;
}
