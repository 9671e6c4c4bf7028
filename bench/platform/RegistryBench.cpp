// Reading a Wine prefix's system.reg, as start-up does to find the installed
// games: many sibling keys listed in order or shuffled, and one key with many
// values. Tracked: the time per key (or value) at 300,000 against that at
// 10,000 in the same run. Linear growth gives 1 and the tree search about
// 1.4, plus what a tree too large for the cache costs in random order; at
// most 3. (A scan of the siblings per key gives about 30.)
#include "support/RatioReporter.h"

#include "platform/RegFile.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kHeader = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";

std::string SiblingKeys(int keys, bool shuffled) {
    std::vector<int> order(static_cast<size_t>(keys));
    std::iota(order.begin(), order.end(), 0);
    if (shuffled)
        std::shuffle(order.begin(), order.end(), std::mt19937(3));
    std::string text = kHeader;
    for (int i : order)
        text += "[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(100000 + i) +
                "}] 1700000000\n@=\"class " + std::to_string(i) + "\"\n\n";
    return text;
}

std::string OneKeysValues(int values) {
    std::string text = std::string(kHeader) + "[Software\\\\Wine\\\\Fonts\\\\Cache] 1700000000\n";
    for (int i = 0; i < values; ++i)
        text += "\"Font " + std::to_string(100000 + i) + "\"=\"font" + std::to_string(i) + "\"\n";
    return text + "\n";
}

void Load(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        TRegistryTree tree;
        ParseRegText(text, "", tree);
        benchmark::DoNotOptimize(&tree);
    }
    state.counters["per_item"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_LoadSiblingKeys(benchmark::State& state) {
    Load(state, SiblingKeys(int(state.range(0)), state.range(1) != 0));
}

void BM_LoadOneKeysValues(benchmark::State& state) {
    Load(state, OneKeysValues(int(state.range(0))));
}

} // namespace

BENCHMARK(BM_LoadSiblingKeys)
    ->ArgNames({"keys", "shuffled"})
    ->ArgsProduct({{10000, 40000, 300000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOneKeysValues)
    ->ArgName("values")
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    const std::string keys = "BM_LoadSiblingKeys/keys:";
    reporter.PrintRatio("per key, 300k against 10k keys in order", keys + "300000/shuffled:0",
                        keys + "10000/shuffled:0", 30);
    reporter.PrintRatio("per key, 300k against 10k keys shuffled", keys + "300000/shuffled:1",
                        keys + "10000/shuffled:1", 30);
    reporter.PrintRatio("per value, 300k against 10k values of one key",
                        "BM_LoadOneKeysValues/values:300000", "BM_LoadOneKeysValues/values:10000",
                        30);
    return 0;
}
