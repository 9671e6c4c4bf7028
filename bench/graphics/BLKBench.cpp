// Tracks loading and composing a BLK background, and creating one from a BMP,
// each against its peer measured in the same run: reading the file's bytes
// plus one pass converting its pixels. The counter "ratio" is ours / peer;
// the target is at most 2.
#include "base/FileIO.h"
#include "graphics/BLKClasses.h"
#include "graphics/BLKConversion.h"

#include <benchmark/benchmark.h>

#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

namespace {

using TClock = std::chrono::steady_clock;

void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// A 10 x 10 background of noise, as a 5-6-5 BLK file.
const std::string& LargeBLK() {
    static const std::string path = [] {
        TDiagnostics diagnostics;
        std::mt19937 random(7);
        TS16Frame image;
        image.Width = image.Height = 10 * kBlockSize;
        image.Pixels.resize(image.PixelCount());
        for (uint16_t& p : image.Pixels)
            p = static_cast<uint16_t>(random());
        TS16File blocks = TS16File::CutIntoBlocks(image, 10, 10);
        blocks.Is565 = true;
        std::string file = TempPath("orvo-bench-large.blk");
        blocks.WriteAsBLK(file, 10, 10, diagnostics);
        return file;
    }();
    return path;
}

// A 4096 x 2048 picture of noise as a 24-bit BMP file.
const std::string& LargeBMP() {
    static const std::string path = [] {
        std::mt19937 random(11);
        QImage image(4096, 2048, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
        std::string file = TempPath("orvo-bench-large.bmp");
        image.save(QString::fromStdString(file), "BMP");
        return file;
    }();
    return path;
}

uint32_t Expand565(uint16_t p) {
    uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Reads the BLK's bytes and turns every 16-bit pixel after the table into a
// 32-bit one.
void PeerReadAndExpand(const std::string& path) {
    std::string bytes, error;
    ReadWholeFile(path, bytes, error);
    size_t start = 10 + 8 * 100;
    size_t count = (bytes.size() - start) / 2;
    std::unique_ptr<uint32_t[]> out(new uint32_t[count]); // left unset, as QImage leaves it
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data() + start);
    for (size_t i = 0; i < count; ++i)
        out[i] = Expand565(static_cast<uint16_t>(in[2 * i] | in[2 * i + 1] << 8));
    benchmark::DoNotOptimize(out.get());
}

// Reads the BMP's bytes and turns every 24-bit pixel into a 16-bit one.
void PeerReadAndReduce(const std::string& path) {
    std::string bytes, error;
    ReadWholeFile(path, bytes, error);
    size_t start = 54;
    size_t count = (bytes.size() - start) / 3;
    std::unique_ptr<uint16_t[]> out(new uint16_t[count]);
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data() + start);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<uint16_t>((in[3 * i + 2] >> 3) << 11 | (in[3 * i + 1] >> 2) << 5 |
                                       in[3 * i] >> 3);
    benchmark::DoNotOptimize(out.get());
}

void LoadAndCompose(const std::string& path) {
    TDiagnostics diagnostics;
    TBLKFile background;
    background.Load(path, diagnostics);
    QImage image = background.ToImage();
    benchmark::DoNotOptimize(image.constBits());
}

// Qt's decoding alone: creation reads a plain BMP such as this one without
// it, and every other kind of picture through it.
void DecodeBMP(const std::string& path) {
    QImage image(QString::fromStdString(path));
    benchmark::DoNotOptimize(image.constBits());
}

void CreateFromBMP(const std::string& path) {
    TDiagnostics diagnostics;
    TBLKCreateOptions options;
    options.Produce565 = true;
    CreateBLKFile(path, TempPath("orvo-bench-created.blk"), options, diagnostics);
}

template <typename Ours, typename Peer>
void CompareWithPeer(benchmark::State& state, const std::string& path, Ours ours, Peer peer) {
    double oursSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        // Each timed run starts with the freed memory handed back, so that
        // neither finds pages the other has already faulted in.
        ReturnFreedMemory();
        auto t0 = TClock::now();
        peer(path);
        auto t1 = TClock::now();
        ReturnFreedMemory();
        auto t2 = TClock::now();
        ours(path);
        auto t3 = TClock::now();
        peerSeconds += std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000 * oursSeconds / n;
    state.counters["peer_ms"] = 1000 * peerSeconds / n;
    state.counters["ratio"] = oursSeconds / peerSeconds;
}

void BM_LoadAndComposeBLK(benchmark::State& state) {
    CompareWithPeer(state, LargeBLK(), LoadAndCompose, PeerReadAndExpand);
}
BENCHMARK(BM_LoadAndComposeBLK)->Unit(benchmark::kMillisecond);

void BM_CreateBLKFromBMP(benchmark::State& state) {
    CompareWithPeer(state, LargeBMP(), CreateFromBMP, PeerReadAndReduce);
}
BENCHMARK(BM_CreateBLKFromBMP)->Unit(benchmark::kMillisecond);

void BM_QtDecodeBMPOnly(benchmark::State& state) {
    CompareWithPeer(state, LargeBMP(), DecodeBMP, PeerReadAndReduce);
}
BENCHMARK(BM_QtDecodeBMPOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
