// Tracks exporting a large BLK background as PNG against the floor measured
// in the same run: the same pixels, already as RGB rows, encoded by libpng
// with unfiltered rows and one deflate at the default level, written straight
// to a file. Qt's own PNG writer is measured alongside. The target is
// "ours/floor" at most 1.1, with "size_ours/floor" within 10% of 1.
#include "graphics/BLKClasses.h"
#include "graphics/ImageFiles.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

namespace {

constexpr int kBlocksWide = 40, kBlocksHigh = 20;

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// Gentle gradients with a little grain, as a painted background has, read
// back through a 5-6-5 BLK file as the export does.
const QImage& Background() {
    static const QImage image = [] {
        std::mt19937 random(5);
        TS16Frame frame;
        frame.Width = kBlocksWide * kBlockSize;
        frame.Height = kBlocksHigh * kBlockSize;
        frame.Pixels.resize(frame.PixelCount());
        for (int y = 0; y < frame.Height; ++y)
            for (int x = 0; x < frame.Width; ++x) {
                int grain = static_cast<int>(random() % 3);
                int r = (x / 160 + grain) & 0x1F, g = (y / 40 + (x + y) / 200) & 0x3F,
                    b = ((x ^ y) / 300 + grain) & 0x1F;
                frame.Pixels[size_t(y) * frame.Width + x] =
                    static_cast<uint16_t>(r << 11 | g << 5 | b);
            }
        TS16File blocks = TS16File::CutIntoBlocks(frame, kBlocksWide, kBlocksHigh);
        blocks.Is565 = true;
        std::string path = TempPath("orvo-bench-png.blk");
        TDiagnostics diagnostics;
        blocks.WriteAsBLK(path, kBlocksWide, kBlocksHigh, diagnostics);
        TBLKFile background;
        background.Load(path, diagnostics);
        return background.ToImage();
    }();
    return image;
}

// The background's pixels as packed R G B rows, made outside the timing.
const std::vector<uint8_t>& BackgroundRGB() {
    static const std::vector<uint8_t> rgb = [] {
        const QImage& image = Background();
        std::vector<uint8_t> out;
        out.reserve(size_t(image.width()) * image.height() * 3);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                out.push_back(static_cast<uint8_t>(qRed(row[x])));
                out.push_back(static_cast<uint8_t>(qGreen(row[x])));
                out.push_back(static_cast<uint8_t>(qBlue(row[x])));
            }
        }
        return out;
    }();
    return rgb;
}

bool WriteFloor(const std::string& path) {
    const QImage& image = Background();
    const std::vector<uint8_t>& rgb = BackgroundRGB();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
    png_write_info(png, info);
    size_t stride = size_t(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, rgb.data() + y * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

const std::string& FloorPath() {
    static const std::string path = TempPath("orvo-bench-png-floor.png");
    return path;
}
const std::string& OursPath() {
    static const std::string path = TempPath("orvo-bench-png-ours.png");
    return path;
}

bool WriteOurs(const std::string& path) {
    std::string problem;
    return SaveImageFile(Background(), path, problem);
}

bool WriteWithQt(const std::string& path) {
    return Background().save(QString::fromStdString(path), "PNG");
}

// The three run in turn within each iteration, so that a busy machine slows
// them alike.
void BM_PNGExport(benchmark::State& state) {
    BackgroundRGB();
    using TClock = std::chrono::steady_clock;
    const std::string qtPath = TempPath("orvo-bench-png-qt.png");
    double floorSeconds = 0, oursSeconds = 0, qtSeconds = 0;
    auto timed = [&state](bool (*write)(const std::string&), const std::string& path,
                          double& seconds) {
        auto t0 = TClock::now();
        if (!write(path))
            state.SkipWithError(("cannot write " + path).c_str());
        seconds += std::chrono::duration<double>(TClock::now() - t0).count();
    };
    for (auto _ : state) {
        timed(WriteFloor, FloorPath(), floorSeconds);
        timed(WriteOurs, OursPath(), oursSeconds);
        timed(WriteWithQt, qtPath, qtSeconds);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1000 * floorSeconds / n;
    state.counters["ours_ms"] = 1000 * oursSeconds / n;
    state.counters["qt_ms"] = 1000 * qtSeconds / n;
    state.counters["ours/floor"] = oursSeconds / floorSeconds;
    state.counters["ours/qt"] = oursSeconds / qtSeconds;
    std::error_code error;
    auto ours = std::filesystem::file_size(OursPath(), error);
    auto floor = error ? 0 : std::filesystem::file_size(FloorPath(), error);
    if (!error && floor > 0)
        state.counters["size_ours/floor"] = static_cast<double>(ours) / static_cast<double>(floor);
}
BENCHMARK(BM_PNGExport)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

BENCHMARK_MAIN();
