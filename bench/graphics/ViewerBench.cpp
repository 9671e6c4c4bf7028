// The background viewer and the room editor, as a user sees them in a
// 1280 x 900 view:
// - opening a 40 x 20-block background (load and first paint) against its
//   peer in the same run, reading the file plus one 16-to-32-bit pass over
//   its pixels: the ratio must stay at most 2;
// - one scroll step and a full repaint of the view, for a 10 x 10 and a
//   60 x 40 background: under 4 ms each, within 20% of each other;
// - one move of a dragged corner and a full repaint of the view, in a
//   metaroom of 500 rooms over a 40 x 20 background: under 8 ms;
// - opening the largest sample sprite in the sprite viewer and showing its
//   grid of frames and the first frame: under 100 ms.
#include "base/FileIO.h"
#include "graphics/BLKClasses.h"
#include "graphics/RoomStuff.h"
#include "graphics/ui/SpriteViewer.h"
#include "graphics/ui/unitBLKViewer.h"
#include "graphics/ui/unitMapEditor.h"
#include "platform/RegistryTree.h"
#include "shell/OrvoSession.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

namespace {

using TClock = std::chrono::steady_clock;
const QSize kView(1280, 900);

std::string TempFolder() {
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / "orvo-bench-viewer";
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

// A background of noise, as a 5-6-5 BLK file named after its grid.
const std::string& NoiseBLK(int wide, int high) {
    static std::map<std::pair<int, int>, std::string> files;
    std::string& path = files[{wide, high}];
    if (!path.empty())
        return path;
    std::mt19937 random(wide * 100 + high);
    TS16File blocks;
    blocks.Is565 = true;
    for (int i = 0; i < wide * high; ++i) {
        TS16Frame block;
        block.Width = block.Height = kBlockSize;
        block.Is565 = true;
        block.Pixels.resize(block.PixelCount());
        for (uint16_t& p : block.Pixels)
            p = static_cast<uint16_t>(random());
        blocks.Frames.push_back(std::move(block));
    }
    path = TempFolder() + "noise" + std::to_string(wide) + "x" + std::to_string(high) + ".blk";
    TDiagnostics diagnostics;
    blocks.WriteAsBLK(path, wide, high, diagnostics);
    return path;
}

uint32_t Expand565(uint16_t p) {
    uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// The peer: the file's bytes read, every 16-bit pixel after the table made a
// 32-bit one.
void PeerReadAndExpand(const std::string& path, size_t blocks) {
    std::string bytes, error;
    ReadWholeFile(path, bytes, error);
    size_t start = 10 + 8 * blocks;
    size_t count = (bytes.size() - start) / 2;
    std::unique_ptr<uint32_t[]> out(new uint32_t[count]);
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data() + start);
    for (size_t i = 0; i < count; ++i)
        out[i] = Expand565(static_cast<uint16_t>(in[2 * i] | in[2 * i + 1] << 8));
    benchmark::DoNotOptimize(out.get());
}

// The windows' session, with empty stores.
TOrvoSession& BenchSession() {
    static TRegistryTree settings, games;
    static TOrvoSession session(settings, games, ORVO_DATA_DIR);
    return session;
}

// A shown viewer whose view is at least 1280 x 900.
std::unique_ptr<TBLKViewerForm> ShownViewer() {
    auto form = std::make_unique<TBLKViewerForm>(BenchSession());
    form->resize(kView + QSize(40, 60));
    form->show();
    QCoreApplication::processEvents();
    return form;
}

void BM_OpenBackground(benchmark::State& state) {
    const std::string& path = NoiseBLK(40, 20);
    auto form = ShownViewer();
    double oursSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        PeerReadAndExpand(path, 40 * 20);
        auto t1 = TClock::now();
        form->Open(QString::fromStdString(path));
        form->PaintBox1->repaint(QRect(QPoint(0, 0), kView));
        auto t2 = TClock::now();
        peerSeconds += std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000 * oursSeconds / n;
    state.counters["peer_ms"] = 1000 * peerSeconds / n;
    state.counters["ratio"] = oursSeconds / peerSeconds;
}
BENCHMARK(BM_OpenBackground)->Unit(benchmark::kMillisecond);

// Each step moves the view 64 pixels, right and down in turn (as a scroll bar
// or the arrow keys do), wrapping at the ends, and repaints the whole view.
void BM_ScrollStep(benchmark::State& state) {
    int wide = static_cast<int>(state.range(0)), high = static_cast<int>(state.range(1));
    auto form = ShownViewer();
    form->Open(QString::fromStdString(NoiseBLK(wide, high)));
    QScrollBar* across = form->ScrollBox1->horizontalScrollBar();
    QScrollBar* down = form->ScrollBox1->verticalScrollBar();
    QCoreApplication::processEvents();
    bool sideways = true;
    for (auto _ : state) {
        QScrollBar* bar = sideways ? across : down;
        bar->setValue(bar->value() + 64 > bar->maximum() ? 0 : bar->value() + 64);
        form->PaintBox1->repaint(QRect(QPoint(0, 0), kView));
        sideways = !sideways;
    }
}
BENCHMARK(BM_ScrollStep)->Args({10, 10})->Args({60, 40})->Unit(benchmark::kMillisecond);

// 500 rooms of 200 x 120 in a 25 x 20 grid over the background.
void BM_DragCorner(benchmark::State& state) {
    std::string folder = TempFolder();
    std::filesystem::copy_file(NoiseBLK(40, 20), folder + "drag.blk",
                               std::filesystem::copy_options::overwrite_existing);
    BenchSession().SetBackgroundsDirectory(folder);
    auto metaRoom = std::make_unique<TMetaRoom>();
    metaRoom->Width = 40 * kBlockSize;
    metaRoom->Height = 20 * kBlockSize;
    metaRoom->Background = "drag";
    for (int i = 0; i < 500; ++i) {
        int x = (i % 25) * 204 + 2, y = (i / 25) * 126 + 2;
        metaRoom->Rooms[i] = {x, x + 200, y, y + 10, y + 120, y + 110, i % 11};
    }
    metaRoom->RoomCount = 500;
    std::string mdf = folder + "drag.mdf";
    TDiagnostics diagnostics;
    metaRoom->Save(mdf, diagnostics);

    TMetaroomEditorForm form(BenchSession());
    form.resize(kView + QSize(260, 120));
    form.show();
    form.Open(QString::fromStdString(mdf));
    QCoreApplication::processEvents();
    // Room 60 sits in the view's middle; its right floor corner is dragged.
    form.PaintBox1MouseDown(Qt::RightButton, QPoint(10 * 204 + 50, 2 * 126 + 60));
    QPoint corner(10 * 204 + 202, 2 * 126 + 112);
    form.PaintBox1MouseDown(Qt::LeftButton, corner);
    if (!form.Editor().Dragging()) {
        state.SkipWithError("the corner was not taken");
        return;
    }
    QRect view(QPoint(0, 0), kView);
    int step = 0;
    for (auto _ : state) {
        form.PaintBox1MouseMove(corner + QPoint(step % 40, step % 30));
        form.PaintBox1->repaint(view);
        ++step;
    }
    form.PaintBox1MouseUp();
    form.SetModified(false);
    state.counters["rooms"] = form.MetaRoom().RoomCount;
    state.counters["background"] = form.HasBackground();
}
BENCHMARK(BM_DragCorner)->Unit(benchmark::kMillisecond);

// The largest of the sample sprites (.c16, .s16 and .spr), or empty.
std::string LargestSampleSprite() {
    std::string largest;
    uintmax_t largestSize = 0;
    std::error_code ignored;
    for (const char* kind : {"c16", "s16", "spr"}) {
        const auto folder = std::filesystem::path(ORVO_SAMPLES_DIR) / "samples" / kind;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
            uintmax_t size = entry.file_size(ignored);
            if (entry.is_regular_file(ignored) && size > largestSize) {
                largest = entry.path().string();
                largestSize = size;
            }
        }
    }
    return largest;
}

// A fresh viewer each time, as opening a file makes one: the file read and
// decoded, a thumbnail for each frame, and the grid and first frame painted.
void BM_OpenLargestSprite(benchmark::State& state) {
    const std::string path = LargestSampleSprite();
    if (path.empty()) {
        state.SkipWithError("no sample sprites");
        return;
    }
    size_t frames = 0;
    for (auto _ : state) {
        TSpriteViewerForm form(BenchSession());
        form.resize(kView);
        form.show();
        if (!form.Open(QString::fromStdString(path))) {
            state.SkipWithError("the sprite did not open");
            return;
        }
        QCoreApplication::processEvents(); // the grid's layout is posted
        form.repaint();
        frames = static_cast<size_t>(form.FrameList1->count());
    }
    state.SetLabel(std::filesystem::path(path).filename().string());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_OpenLargestSprite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    reporter.PrintRatio("scroll step, 60 x 40 against 10 x 10", "BM_ScrollStep/60/40",
                        "BM_ScrollStep/10/10");
    return 0;
}
