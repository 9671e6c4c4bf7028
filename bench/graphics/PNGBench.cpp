// Tracks "blk export" of a large background to PNG against the floor measured
// in the same run: the same pixels, already as RGB rows, encoded by libpng
// with unfiltered rows and one deflate at the default level, written straight
// to a file. The export is measured as the command does it (the BLK file read
// and decoded, the picture encoded and saved atomically) and as the whole
// orvo-cli process; Qt's own PNG writer is measured alongside. The targets are
// "export/floor" and "cli/floor" at most 1.1, with "size_export/floor" within
// 10% of 1.
#include "graphics/BLKClasses.h"
#include "graphics/BLKConversion.h"
#include "support/Process.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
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

// Gentle gradients with a little grain, as a painted background has, in a
// 5-6-5 BLK file made once.
const std::string& BLKPath() {
    static const std::string path = [] {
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
        std::string made = TempPath("orvo-bench-png.blk");
        TDiagnostics diagnostics;
        blocks.WriteAsBLK(made, kBlocksWide, kBlocksHigh, diagnostics);
        return made;
    }();
    return path;
}

// The background's pixels, read back from the file outside the timing.
const QImage& Background() {
    static const QImage image = [] {
        TDiagnostics diagnostics;
        TBLKFile background;
        background.Load(BLKPath(), diagnostics);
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

// What "orvo-cli blk export FILE.blk OUT.png" does once its arguments are read.
bool ExportAsTheCommand(const std::string& path) {
    TDiagnostics diagnostics;
    TBLKFile background;
    background.Load(BLKPath(), diagnostics);
    return background.Loaded && ExportBLKImage(background, path, diagnostics);
}

bool ExportWithTheCli(const std::string& path) {
    return RunToEnd({ORVO_CLI_PATH, "blk", "export", BLKPath(), path}) == 0;
}

bool WriteWithQt(const std::string& path) {
    return Background().save(QString::fromStdString(path), "PNG");
}

uintmax_t FileSize(const std::string& path) {
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// The four run in turn within each iteration, so that a busy machine slows
// them alike; a ratio is the median of the iterations' own ratios, so that
// one iteration slowed by another program does not decide it.
void BM_PNGExport(benchmark::State& state) {
    BackgroundRGB();
    using TClock = std::chrono::steady_clock;
    struct TWriter {
        const char* name;
        bool (*write)(const std::string&);
        std::string path;
        std::vector<double> seconds;
    } writers[] = {
        {"floor", WriteFloor, TempPath("orvo-bench-png-floor.png"), {}},
        {"export", ExportAsTheCommand, TempPath("orvo-bench-png-export.png"), {}},
        {"cli", ExportWithTheCli, TempPath("orvo-bench-png-cli.png"), {}},
        {"qt", WriteWithQt, TempPath("orvo-bench-png-qt.png"), {}},
    };
    for (auto _ : state)
        for (TWriter& writer : writers) {
            auto t0 = TClock::now();
            if (!writer.write(writer.path))
                state.SkipWithError(("cannot write " + writer.path).c_str());
            writer.seconds.push_back(std::chrono::duration<double>(TClock::now() - t0).count());
        }
    const TWriter &floor = writers[0], &exported = writers[1];
    auto ratio = [&](const TWriter& a, const TWriter& b) {
        std::vector<double> ratios;
        for (size_t i = 0; i < a.seconds.size(); ++i)
            ratios.push_back(a.seconds[i] / b.seconds[i]);
        return Median(ratios);
    };
    for (const TWriter& writer : writers)
        state.counters[std::string(writer.name) + "_ms"] = 1000 * Median(writer.seconds);
    state.counters["export/floor"] = ratio(exported, floor);
    state.counters["cli/floor"] = ratio(writers[2], floor);
    state.counters["export/qt"] = ratio(exported, writers[3]);
    if (uintmax_t floorSize = FileSize(floor.path))
        state.counters["size_export/floor"] =
            static_cast<double>(FileSize(exported.path)) / static_cast<double>(floorSize);
    if (FileSize(writers[2].path) != FileSize(exported.path))
        state.SkipWithError("the command wrote another picture than the export");
}
BENCHMARK(BM_PNGExport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
