// "orvo-cli pray extract" of packages of about 50 MB made from the real
// sample files, against the floor (ExtractFloor.h) timed in turn with it in
// each iteration, so that a busy machine slows both alike: as whole processes
// (the floor a program of its own) and in this process (what the command does
// once its arguments are read). One package holds a dozen blocks of about
// 4 MB, the other each sample file as a block of its own, many times over;
// half the blocks are compressed. Then the command's peak memory against its
// bound, the package's size plus twice its largest unpacked block.
// Targets: cli/floor and extract/floor at most 1.1, peak/bound at most 1.
#include "ExtractFloor.h"
#include "base/FileIO.h"
#include "packages/AgentClasses.h"
#include "packages/PackageExtract.h"
#include "support/Process.h"
#include "support/RatioReporter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Unpacked data that makes packages of about 50 MB as their blocks compress.
constexpr size_t kLargeBlocksData = size_t(76) << 20;
constexpr size_t kSampleFilesData = size_t(55) << 20;
constexpr size_t kLargeBlockBytes = size_t(4) << 20;
// Each sample-file extraction writes and flushes some 2000 files.
constexpr int kLargeBlocksRuns = 7, kSampleFilesRuns = 5;

struct TContent {
    std::string name, bytes;
};

// Every sample file, and the FILE blocks of the sample packages.
std::vector<TContent> SampleContents() {
    std::vector<TContent> contents;
    for (const char* kind : {"agent", "blk", "c16", "s16", "spr", "cob", "catalogue"}) {
        std::vector<fs::path> paths;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(ORVO_SAMPLES_DIR) / "samples" / kind))
            paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            TDiagnostics diagnostics;
            TPRAYFile package;
            if (std::string(kind) != "agent") {
                TContent content{path.filename().string(), {}};
                std::string error;
                if (ReadWholeFile(path.string(), content.bytes, error))
                    contents.push_back(std::move(content));
                continue;
            }
            package.LoadFromFile(path.string(), diagnostics);
            for (int i = 0; i < package.Count(); ++i)
                if (auto* raw = dynamic_cast<const TNullPRAYBlock*>(&package.Block(i)))
                    contents.push_back({raw->Name(), raw->Data()});
        }
    }
    return contents;
}

void AddFileBlock(TPRAYFile& package, const std::string& name, std::string data, bool compressed) {
    std::unique_ptr<TPRAYBlock> block = CreatePRAYBlock("FILE");
    block->SetName(name);
    block->SetCompressed(compressed);
    block->Load(std::move(data));
    package.Append(std::move(block));
}

// The tagged blocks of the sample packages come first, as an agent's do.
void AddSampleAgents(TPRAYFile& package) {
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(ORVO_SAMPLES_DIR) / "samples" / "agent")) {
        TPRAYFile sample;
        TDiagnostics diagnostics;
        sample.LoadFromFile(entry.path().string(), diagnostics);
        for (int i = 0; i < sample.Count(); ++i)
            if (auto* tagged = dynamic_cast<const TStandardPRAYBlock*>(&sample.Block(i))) {
                auto copy = std::make_unique<TStandardPRAYBlock>(*tagged);
                copy->SetCompressed(true);
                package.Append(std::move(copy));
            }
    }
}

// Blocks of about 4 MB, each the sample contents end to end from another one.
void AddLargeBlocks(TPRAYFile& package, const std::vector<TContent>& contents) {
    for (size_t block = 0, total = 0; total < kLargeBlocksData; ++block) {
        std::string data;
        for (size_t i = block; data.size() < kLargeBlockBytes; ++i)
            data += contents[i % contents.size()].bytes;
        total += data.size();
        char name[32];
        std::snprintf(name, sizeof name, "part%02zu.bin", block);
        AddFileBlock(package, name, std::move(data), block % 2 == 0);
    }
}

// Each sample file a block of its own, round after round.
void AddSampleFiles(TPRAYFile& package, const std::vector<TContent>& contents) {
    for (size_t i = 0, total = 0; total < kSampleFilesData; ++i) {
        const TContent& content = contents[i % contents.size()];
        total += content.bytes.size();
        AddFileBlock(package, std::to_string(i / contents.size()) + "-" + content.name,
                     content.bytes, i % 2 == 0);
    }
}

struct TBenchPackage {
    std::string path;
    uint64_t bytes = 0, largestBlock = 0;
    int fileBlocks = 0;
};

// Built in a child of its own, so that none of the building's memory stays
// with this process, whose size a forked child starts from.
TBenchPackage MakePackage(const std::string& path,
                          void (*addBlocks)(TPRAYFile&, const std::vector<TContent>&)) {
    pid_t pid = ::fork();
    if (pid == 0) {
        TPRAYFile package;
        AddSampleAgents(package);
        addBlocks(package, SampleContents());
        TDiagnostics diagnostics;
        ::_exit(package.SaveToFile(path, diagnostics) ? 0 : 1);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    TBenchPackage made{path};
    std::vector<TPRAYBlockHeader> headers;
    TDiagnostics diagnostics;
    if (status != 0 || !ReadPRAYHeaders(path, headers, diagnostics)) {
        std::fprintf(stderr, "cannot make %s\n", path.c_str());
        std::exit(1);
    }
    made.bytes = fs::file_size(path);
    for (const TPRAYBlockHeader& header : headers) {
        const bool compressed = header.flags & kPRAYCompressedFlag;
        made.largestBlock = std::max<uint64_t>(
            made.largestBlock, compressed ? header.uncompressedSize : uint32_t(header.storedSize));
        made.fileBlocks += std::string(header.type.data(), 4) == "FILE";
    }
    return made;
}

fs::path Folder() {
    return fs::temp_directory_path() / "orvo-bench-pray-extract";
}

const TBenchPackage& LargeBlocks() {
    static const TBenchPackage package =
        MakePackage((Folder() / "large-blocks.agents").string(), AddLargeBlocks);
    return package;
}

const TBenchPackage& SampleFiles() {
    static const TBenchPackage package =
        MakePackage((Folder() / "sample-files.agents").string(), AddSampleFiles);
    return package;
}

std::string OutFolder(const char* name) {
    return (Folder() / name).string();
}

// Each iteration extracts over the files of the last, as the floor does, so
// the command is told to replace them rather than compare them first.
bool CliExtract(const std::string& package, const std::string& folder) {
    return RunToEnd({ORVO_CLI_PATH, "pray", "extract", package, "--out", folder, "--overwrite"}) ==
           0;
}
bool FloorProcess(const std::string& package, const std::string& folder) {
    return RunToEnd({ORVO_EXTRACT_FLOOR_PATH, package, folder, "durable"}) == 0;
}
bool PlainFloorProcess(const std::string& package, const std::string& folder) {
    return RunToEnd({ORVO_EXTRACT_FLOOR_PATH, package, folder, "plain"}) == 0;
}
bool InProcessExtract(const std::string& package, const std::string& folder) {
    TPackageExtraction extraction(folder, TPackageExtraction::kEveryBlock);
    TDiagnostics diagnostics;
    bool read = ReadPRAYBlocks(package, 0, extraction, diagnostics);
    return extraction.Finish() && read;
}
bool InProcessFloor(const std::string& package, const std::string& folder) {
    return ExtractFloor(package, folder, true);
}

// The names and sizes of what a folder holds.
std::vector<std::pair<std::string, uintmax_t>> Listing(const std::string& folder) {
    std::vector<std::pair<std::string, uintmax_t>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.emplace_back(entry.path().filename().string(), entry.file_size());
    std::sort(files.begin(), files.end());
    return files;
}

struct TWay {
    const char* name;
    bool (*extract)(const std::string& package, const std::string& folder);
    std::string folder;
    std::vector<double> seconds;
};

// The ways run in turn within each iteration, each after the disk has caught
// up with the last; the first is the floor. A
// ratio is the median of the iterations' own ratios, so that one iteration
// slowed by another program does not decide it.
void RunInTurn(benchmark::State& state, const TBenchPackage& package, std::vector<TWay> ways) {
    using TClock = std::chrono::steady_clock;
    for (auto _ : state)
        for (TWay& way : ways) {
            auto t0 = TClock::now();
            if (!way.extract(package.path, way.folder))
                state.SkipWithError((std::string(way.name) + " failed").c_str());
            way.seconds.push_back(std::chrono::duration<double>(TClock::now() - t0).count());
            // Untimed: what one way left for the disk to write is not laid on
            // the flushes of the next.
            ::sync();
        }
    const TWay& floor = ways[0];
    for (const TWay& way : ways) {
        state.counters[std::string(way.name) + "_ms"] = 1000 * Median(way.seconds);
        if (&way == &floor)
            continue;
        std::vector<double> ratios;
        for (size_t i = 0; i < way.seconds.size(); ++i)
            ratios.push_back(way.seconds[i] / floor.seconds[i]);
        state.counters[std::string(way.name) + "/" + floor.name] = Median(ratios);
        if (Listing(way.folder) != Listing(floor.folder))
            state.SkipWithError(
                (std::string(way.name) + " wrote other files than the floor").c_str());
    }
    state.SetBytesProcessed(int64_t(package.bytes) * state.iterations());
}

void BM_ExtractProcess(benchmark::State& state, const TBenchPackage& (*package)()) {
    RunInTurn(state, package(),
              {{"floor", FloorProcess, OutFolder("floor"), {}},
               {"cli", CliExtract, OutFolder("cli"), {}},
               {"plain", PlainFloorProcess, OutFolder("plain"), {}}});
}

void BM_ExtractInProcess(benchmark::State& state, const TBenchPackage& (*package)()) {
    RunInTurn(state, package(),
              {{"floor", InProcessFloor, OutFolder("floor-here"), {}},
               {"extract", InProcessExtract, OutFolder("extract-here"), {}}});
}

BENCHMARK_CAPTURE(BM_ExtractProcess, large_blocks, LargeBlocks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kLargeBlocksRuns);
BENCHMARK_CAPTURE(BM_ExtractInProcess, large_blocks, LargeBlocks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kLargeBlocksRuns);
BENCHMARK_CAPTURE(BM_ExtractProcess, sample_files, SampleFiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSampleFilesRuns);
BENCHMARK_CAPTURE(BM_ExtractInProcess, sample_files, SampleFiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSampleFilesRuns);

struct TPeaks {
    long cli = 0, floor = 0, self = 0;
};

// Measured before the benchmarks run, while this process is small.
TPeaks MeasurePeaks(const TBenchPackage& package) {
    const std::string folder = OutFolder("memory");
    TPeaks peaks;
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    peaks.self = self.ru_maxrss * 1024L;
    peaks.cli = PeakMemoryOf(
        {ORVO_CLI_PATH, "pray", "extract", package.path, "--out", folder, "--overwrite"});
    peaks.floor = PeakMemoryOf({ORVO_EXTRACT_FLOOR_PATH, package.path, folder, "durable"});
    return peaks;
}

void PrintPeaks(const char* label, const TBenchPackage& package, const TPeaks& peaks) {
    const double bound = double(package.bytes + 2 * package.largestBlock);
    std::printf("%s: %.1f MB, %d FILE blocks, largest block %.2f MB unpacked\n", label,
                package.bytes / 1e6, package.fileBlocks, package.largestBlock / 1e6);
    std::printf("  peak memory of orvo-cli pray extract %.1f MB, bound (file + 2 x largest block) "
                "%.1f MB: peak/bound = %.3f (target at most 1); the floor program's peak %.1f MB, "
                "this process's %.1f MB\n",
                peaks.cli / 1e6, bound / 1e6, peaks.cli / bound, peaks.floor / 1e6,
                peaks.self / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    if (!fs::exists(fs::path(ORVO_SAMPLES_DIR) / "samples" / "agent")) {
        std::printf("no sample files at %s; nothing measured\n", ORVO_SAMPLES_DIR);
        return 0;
    }
    fs::create_directories(Folder());
    const TPeaks large = MeasurePeaks(LargeBlocks()), files = MeasurePeaks(SampleFiles());
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    const std::pair<const char*, int> shapes[] = {{"large_blocks", kLargeBlocksRuns},
                                                  {"sample_files", kSampleFilesRuns}};
    for (const auto& [shape, runs] : shapes) {
        const std::string suffix = std::string("/") + shape + "/iterations:" + std::to_string(runs);
        reporter.PrintCounter("whole process against the floor (target at most 1.1)",
                              "BM_ExtractProcess" + suffix, "cli/floor");
        reporter.PrintCounter("the floor's plain writes against its durable ones",
                              "BM_ExtractProcess" + suffix, "plain/floor");
        reporter.PrintCounter("in process against the floor (target at most 1.1)",
                              "BM_ExtractInProcess" + suffix, "extract/floor");
    }
    PrintPeaks("package of large blocks", LargeBlocks(), large);
    PrintPeaks("package of sample files", SampleFiles(), files);
    fs::remove_all(Folder());
    return 0;
}
