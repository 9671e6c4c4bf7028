// The Wine bridge: one "outv 1" transaction from Linux through the running
// bridge to orvo-testgame.exe under Wine, against the same transaction
// between two Windows programs under Wine (orvo-linkclock.exe); the target is
// at most 3 times the peer. The bridge's start-up (Connect and Disconnect) is
// measured on its own.
#include "link/TestGameProcess.h"
#include "link/WineTestPrefix.h"

#include "link/CreatureLabsCommLink.h"
#include "support/RatioReporter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kGame = "Orvo Bench Wine";
constexpr int kPeerTransactions = 2000;

// The game under Wine, started once for all the benchmarks.
class TBenchGame {
public:
    static TBenchGame& Shared() {
        static TBenchGame game;
        return game;
    }
    // Empty when the game runs; the benchmark then skips with this reason.
    const std::string& Unavailable() const { return unavailable_; }
    // Points the link at the game; false (the benchmark skipped) when there
    // is none.
    bool Prepare(TCreatureLabsCommLink& link, benchmark::State& state) const {
        if (!unavailable_.empty()) {
            state.SkipWithError(unavailable_.c_str());
            return false;
        }
        TCommLinkSettings settings;
        settings.winePrefix = TWineTestPrefix::Shared().Path();
        settings.wineBridgePath = TWineTestPrefix::BridgePath();
        settings.wineGames = {kGame};
        link.SetSettings(settings);
        link.SetGameName(kGame);
        return true;
    }

private:
    TBenchGame() {
        const TWineTestPrefix& prefix = TWineTestPrefix::Shared();
        unavailable_ = prefix.Unavailable() + prefix.Failure();
        if (!unavailable_.empty())
            return;
        ready_ = std::make_unique<TTempFolder>();
        process_ = std::make_unique<TTestGameProcess>(kGame, std::vector<std::string>{},
                                                      TWineTestPrefix::Shared().Path(),
                                                      ready_->path + "/ready");
        if (!process_->Started())
            unavailable_ = "orvo-testgame.exe did not start under wine";
    }

    struct TTempFolder {
        TTempFolder() {
            char folder[] = "/tmp/orvo-bench-XXXXXX";
            path = mkdtemp(folder) ? folder : "/tmp";
        }
        ~TTempFolder() {
            std::remove((path + "/ready").c_str());
            rmdir(path.c_str());
        }
        std::string path;
    };

    std::string unavailable_;
    std::unique_ptr<TTempFolder> ready_;
    std::unique_ptr<TTestGameProcess> process_;
};

void BridgeTransaction(benchmark::State& state) {
    TCreatureLabsCommLink link;
    if (!TBenchGame::Shared().Prepare(link, state))
        return;
    if (!link.Connect())
        return state.SkipWithError(link.ConnectProblem().c_str());
    for (auto _ : state) {
        link.SetTransaction("outv 1");
        if (link.Results() != "1")
            return state.SkipWithError(link.Results().c_str());
    }
    link.Disconnect();
}
BENCHMARK(BridgeTransaction)->Unit(benchmark::kMicrosecond);

void WindowsPeerTransaction(benchmark::State& state) {
    TBenchGame& game = TBenchGame::Shared();
    if (!game.Unavailable().empty())
        return state.SkipWithError(game.Unavailable().c_str());
    std::string output =
        TWineTestPrefix::Shared().Output({"wine", OwnProgramFolder() + "/orvo-linkclock.exe", kGame,
                                          std::to_string(kPeerTransactions)});
    double nanoseconds = std::strtod(output.c_str(), nullptr);
    if (nanoseconds <= 0)
        return state.SkipWithError("orvo-linkclock.exe gave no time");
    for (auto _ : state)
        state.SetIterationTime(nanoseconds * 1e-9);
}
BENCHMARK(WindowsPeerTransaction)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BridgeConnect(benchmark::State& state) {
    TCreatureLabsCommLink link;
    if (!TBenchGame::Shared().Prepare(link, state))
        return;
    for (auto _ : state) {
        if (!link.Connect())
            return state.SkipWithError(link.ConnectProblem().c_str());
        link.Disconnect();
    }
}
BENCHMARK(BridgeConnect)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    reporter.PrintRatio("bridge transaction per Windows-to-Windows transaction (target <= 3)",
                        "BridgeTransaction", "WindowsPeerTransaction/iterations:1/manual_time");
    return 0;
}
