// Loading and saving a PRAY package of about 50 MB (many FILE blocks and a
// large compressed AGNT block), against the bare work they cannot avoid: one
// file read plus zlib's uncompress of the AGNT data, and zlib's compress2 of
// the AGNT payload plus one file write. Targets: each ratio at most 1.1; peak
// memory while loading at most 2.5 times the file size.
#include "base/FileIO.h"
#include "packages/AgentClasses.h"
#include "support/RatioReporter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <random>
#include <zlib.h>

namespace {

std::atomic<size_t> gLiveBytes{0};
std::atomic<size_t> gPeakBytes{0};

constexpr int kFileBlocks = 48;
constexpr size_t kFileBlockBytes = size_t(1) << 20;
constexpr int kScripts = 400;

struct TBenchPackage {
    std::string folder, path, copyPath;
    std::string agentPayload; // the AGNT block's tags, uncompressed
    std::string agentStored;  // as compressed in the file
    std::string fileBytes;    // the whole file
};

// CAOS-like text with enough variety to compress about as real scripts do.
std::string ScriptText(std::mt19937& random, size_t lines) {
    static const char* const words[] = {"setv", "va00", "targ", "ownr", "doif", "endi", "anim",
                                        "pose", "wait", "snde", "mesg", "writ", "velo", "rand"};
    std::string text;
    for (size_t i = 0; i < lines; ++i) {
        for (int w = 0; w < 4; ++w) {
            text += words[random() % 14];
            text += ' ';
        }
        text += std::to_string(random() % 10000);
        text += "\r\n";
    }
    return text;
}

TPRAYFile MakePackage(std::mt19937& random) {
    TPRAYFile file;
    auto agent = std::make_unique<TStandardPRAYBlock>();
    agent->SetType("AGNT");
    agent->SetName("Benchmark agent");
    agent->SetCompressed(true);
    agent->AddIntegerTag("Script Count", kScripts);
    for (int i = 1; i <= kScripts; ++i)
        agent->AddStringTag("Script " + std::to_string(i), ScriptText(random, 800));
    file.Append(std::move(agent));
    for (int i = 0; i < kFileBlocks; ++i) {
        std::string data(kFileBlockBytes, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        std::unique_ptr<TPRAYBlock> block = CreatePRAYBlock("FILE");
        block->SetName("file" + std::to_string(i) + ".c16");
        block->Load(std::move(data));
        file.Append(std::move(block));
    }
    return file;
}

const TBenchPackage& Package() {
    static TBenchPackage package = [] {
        TBenchPackage p;
        p.folder = (std::filesystem::temp_directory_path() / "orvo-bench-packages").string();
        std::filesystem::create_directories(p.folder);
        p.path = p.folder + "/big.agent";
        p.copyPath = p.folder + "/copy.agent";
        std::mt19937 random(7);
        TPRAYFile file = MakePackage(random);
        std::string scratch;
        TDiagnostics diagnostics;
        p.agentPayload = std::string(file.Block(0).Serialize(scratch));
        if (!file.SaveToBytes(p.fileBytes, diagnostics))
            std::abort();
        size_t stored = static_cast<uint32_t>(file.Block(0).header.storedSize);
        p.agentStored = p.fileBytes.substr(4 + kPRAYHeaderSize, stored);
        std::string error;
        if (!WriteFileAtomically(p.path, p.fileBytes, error))
            std::abort();
        return p;
    }();
    return package;
}

void BM_Load(benchmark::State& state) {
    const TBenchPackage& p = Package();
    for (auto _ : state) {
        TPRAYFile file;
        TDiagnostics diagnostics;
        if (!file.LoadFromFile(p.path, diagnostics) || file.Count() != kFileBlocks + 1)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(file);
    }
}

// The peers get their buffers before the clock starts: only the read and the
// zlib call are timed.
void BM_LoadPeer(benchmark::State& state) {
    const TBenchPackage& p = Package();
    std::string bytes(p.fileBytes.size(), '\0'), out(p.agentPayload.size(), '\0');
    for (auto _ : state) {
        FILE* f = std::fopen(p.path.c_str(), "rb");
        if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            state.SkipWithError("read failed");
        if (f)
            std::fclose(f);
        uLongf length = out.size();
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(p.agentStored.data()),
                       p.agentStored.size()) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(bytes.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Save(benchmark::State& state) {
    const TBenchPackage& p = Package();
    TPRAYFile file;
    TDiagnostics diagnostics;
    file.LoadFromFile(p.path, diagnostics);
    for (auto _ : state)
        if (!file.SaveToFile(p.copyPath, diagnostics))
            state.SkipWithError("save failed");
}

void BM_SavePeer(benchmark::State& state) {
    const TBenchPackage& p = Package();
    std::string out(compressBound(p.agentPayload.size()), '\0'), error;
    for (auto _ : state) {
        uLongf length = out.size();
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                      reinterpret_cast<const Bytef*>(p.agentPayload.data()), p.agentPayload.size(),
                      9) != Z_OK)
            state.SkipWithError("compress2 failed");
        if (!WriteFileAtomically(p.copyPath, p.fileBytes, error))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LoadPeer)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(BM_SavePeer)->Unit(benchmark::kMillisecond)->MinTime(5);

void PrintLoadPeakMemory() {
    const TBenchPackage& p = Package();
    size_t before = gLiveBytes.load();
    gPeakBytes = before;
    {
        TPRAYFile file;
        TDiagnostics diagnostics;
        file.LoadFromFile(p.path, diagnostics);
    }
    double peak = static_cast<double>(gPeakBytes.load() - before);
    std::printf("peak memory while loading: %.1f MB for a %.1f MB file = %.2f times (target "
                "at most 2.5)\n",
                peak / 1e6, p.fileBytes.size() / 1e6, peak / p.fileBytes.size());
}

} // namespace

// Peak memory needs the global operators; GCC cannot see that these free()
// calls pair with the malloc() below.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    size_t live = gLiveBytes += malloc_usable_size(p);
    size_t peak = gPeakBytes.load();
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (p)
        gLiveBytes -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

int main(int argc, char** argv) {
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    const TBenchPackage& p = Package();
    std::printf(
        "package: %.1f MB, %d FILE blocks of 1 MB, AGNT payload %.1f MB stored as %.1f MB\n",
        p.fileBytes.size() / 1e6, kFileBlocks, p.agentPayload.size() / 1e6,
        p.agentStored.size() / 1e6);
    reporter.PrintRatio("load cost per bare read+uncompress (target at most 1.1)",
                        "BM_Load/min_time:3.000", "BM_LoadPeer/min_time:3.000");
    reporter.PrintRatio("save cost per bare compress2+write (target at most 1.1)",
                        "BM_Save/min_time:5.000", "BM_SavePeer/min_time:5.000");
    PrintLoadPeakMemory();
    std::filesystem::remove_all(p.folder);
    return 0;
}
