// The whole-script structure check of the longest sample script against the
// line-by-line check of the same script (target: at most 1.5 times its
// cost), and completion's candidate list for one caret (target: under 1 ms).
#include "base/FileIO.h"
#include "caos/BlockStructure.h"
#include "caos/Completion.h"
#include "caos/ScriptCheck.h"
#include "support/RatioReporter.h"

#include <filesystem>

namespace {

struct TScript {
    std::string name;
    std::vector<std::string> lines;
};

const TScript& LongestScript() {
    static const TScript script = [] {
        TScript longest;
        const std::string folder = std::string(ORVO_SAMPLES_DIR) + "/caos-samples";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::string text, problem;
            if (entry.path().extension() != ".cos" ||
                !ReadWholeFile(entry.path().string(), text, problem))
                continue;
            std::vector<std::string> lines = SplitLines(text);
            if (lines.size() > longest.lines.size())
                longest = {entry.path().filename().string(), std::move(lines)};
        }
        return longest;
    }();
    return script;
}

const TSyntaxData& DSData() {
    static const TSyntaxData* data = [] {
        auto* d = new TSyntaxData;
        std::string text, error;
        ReadWholeFile(std::string(ORVO_DATA_DIR) + "/Docking Station/syntaxdata.txt", text, error);
        d->LoadFromText(text);
        return d;
    }();
    return *data;
}

void LineCheck(benchmark::State& state) {
    const TScript& script = LongestScript();
    if (script.lines.empty())
        state.SkipWithError("no sample scripts");
    TStderrMessageSink messages;
    for (auto _ : state)
        benchmark::DoNotOptimize(SyntaxCheckScript(script.lines, DSData(), messages));
}
BENCHMARK(LineCheck)->Unit(benchmark::kMillisecond);

void StructureCheck(benchmark::State& state) {
    const TScript& script = LongestScript();
    if (script.lines.empty())
        state.SkipWithError("no sample scripts");
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckBlockStructure(script.lines, DSData()));
}
BENCHMARK(StructureCheck)->Unit(benchmark::kMillisecond);

// The widest lists: a statement start with nothing typed, and a parameter
// that takes any value.
void CompletionAtStatementStart(benchmark::State& state) {
    const std::string line = "  ";
    for (auto _ : state) {
        const TCompletionContext context = CompletionContextAt(line, 2, DSData());
        benchmark::DoNotOptimize(CompletionCandidates(DSData(), context));
    }
}
BENCHMARK(CompletionAtStatementStart)->Unit(benchmark::kMicrosecond);

void CompletionInAParameter(benchmark::State& state) {
    const std::string line = "doif va00 eq 1 and targ ne null setv va01 ";
    for (auto _ : state) {
        const TCompletionContext context =
            CompletionContextAt(line, static_cast<int>(line.size()), DSData());
        benchmark::DoNotOptimize(CompletionCandidates(DSData(), context));
    }
}
BENCHMARK(CompletionInAParameter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    const TScript& script = LongestScript();
    std::printf("longest sample script: %s, %zu lines\n", script.name.c_str(), script.lines.size());
    std::printf("(target: structure check at most 1.5 times the line check; completion under "
                "1000 us)\n");
    reporter.PrintRatio("structure check cost per line check cost", "StructureCheck", "LineCheck");
    return 0;
}
