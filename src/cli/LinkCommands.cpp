// orvo-cli caos and orvo-cli inject: one typed command, or the parts of a
// script file, sent to the running game as the Comm Link Center and the agent
// editor's inject commands send them.
#include "base/FileIO.h"
#include "base/ProgramFolder.h"
#include "cli/CliCommand.h"
#include "link/ScriptInjection.h"
#include "platform/Registry.h"
#include "shell/InstalledGames.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

constexpr const char* kDefaultGame = "Creatures 3";
constexpr size_t kMaxScriptBytes = 64u << 20;

// A Ctrl-C, a hang-up or a kill during a wait on the game ends the wait as
// Cancel does in the windows, and the command then ends by that signal:
// killed while it held the game's mutex, it would leave the mutex taken for
// good on Linux, and every later command would fail to obtain it. A second
// signal ends the command at once.
std::atomic<TCreatureLabsCommLink*> gWaitingLink{nullptr};
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void StopWaiting(int signal) {
    gStopSignal = signal;
    if (TCreatureLabsCommLink* link = gWaitingLink.load())
        link->RequestCancel();
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

class TWaitUntilSignal : public TLinkWaits {
public:
    explicit TWaitUntilSignal(TCreatureLabsCommLink& link) {
        gWaitingLink = &link;
        struct sigaction stop {};
        stop.sa_handler = StopWaiting;
        stop.sa_flags = SA_RESETHAND;
        sigemptyset(&stop.sa_mask);
        for (int signal : kStopSignals) {
            struct sigaction old {};
            sigaction(signal, nullptr, &old);
            // A signal ignored on entry, as in a background job, stays so.
            if (old.sa_handler != SIG_IGN)
                sigaction(signal, &stop, nullptr);
        }
    }
    ~TWaitUntilSignal() override { gWaitingLink = nullptr; }
    TWaitUntilSignal(const TWaitUntilSignal&) = delete;
    TWaitUntilSignal& operator=(const TWaitUntilSignal&) = delete;

    // A signal that came before this step (while connecting, say) still
    // cancels it: the link clears its cancel at the start of each command.
    void Run(TCreatureLabsCommLink& link, const std::function<void()>& step) override {
        if (gStopSignal)
            link.RequestCancel();
        step();
    }

    // Once the command has reported: ends the program by the signal that
    // stopped it, so that the shell sees it was stopped; else returns code.
    static int Ended(int code) {
        int signal = gStopSignal;
        if (!signal)
            return code;
        std::fflush(stdout);
        std::fflush(stderr);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return code;
    }
};

// The link of one command, told where games running under Wine are; a
// problem reading their keys is printed at once.
void Prepare(TCreatureLabsCommLink& link, const std::string& game, TCliReport& report) {
    TDiagnostics diagnostics;
    PointLinkAtWine(link, *MakeGamesRegistry(diagnostics), ExecutableFolder());
    report.Print(diagnostics);
    link.SetGameName(game);
}

int Report(const TCreatureLabsCommLink& link, const TInjectOutcome& outcome, TCliReport& report) {
    report.Print(outcome.diagnostics);
    if (!outcome.reached && !link.ConnectProblem().empty())
        std::fprintf(stderr, "orvo-cli: %s\n", link.ConnectProblem().c_str());
    for (const std::string& reply : outcome.replies) {
        std::fwrite(reply.data(), 1, reply.size(), stdout);
        if (!reply.empty() && reply.back() != '\n')
            std::fputc('\n', stdout);
    }
    return report.ExitCode(outcome.reached && outcome.allAnswered);
}

int RunCaos(const std::vector<std::string>& argList) {
    TCliArgs args(argList);
    std::string game = kDefaultGame;
    args.Option("--game", game);
    std::vector<std::string> words = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (words.empty())
        return UsageError("caos needs the command text");
    std::string text = words[0];
    for (size_t i = 1; i < words.size(); ++i)
        text += " " + words[i];
    TCreatureLabsCommLink link;
    TCliReport report;
    Prepare(link, game, report);
    TWaitUntilSignal waits(link);
    return TWaitUntilSignal::Ended(Report(link, SendCommand(link, text, waits), report));
}

int RunInject(const std::vector<std::string>& argList) {
    TCliArgs args(argList);
    std::string game = kDefaultGame;
    args.Option("--game", game);
    int kinds = 0;
    TInjectKind kind = TInjectKind::InstallAndEvents;
    if (args.Flag("--install-events"))
        ++kinds;
    if (args.Flag("--removal"))
        ++kinds, kind = TInjectKind::Removal;
    if (args.Flag("--events"))
        ++kinds, kind = TInjectKind::Events;
    std::vector<std::string> files = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (kinds > 1)
        return UsageError("inject takes one of --install-events, --removal and --events");
    if (files.size() != 1)
        return UsageError("inject needs one script file");
    std::string text, error;
    if (!ReadWholeFile(files[0], text, error, kMaxScriptBytes))
        return UsageError(error);
    TCreatureLabsCommLink link;
    TCliReport report;
    Prepare(link, game, report);
    TWaitUntilSignal waits(link);
    return TWaitUntilSignal::Ended(
        Report(link, InjectScript(link, SplitLines(text), kind, waits), report));
}

TCliRegistrar gCaos({"caos",
                     "  caos [--game NAME] TEXT                  send one CAOS command to the "
                     "running game and print its reply",
                     RunCaos});
TCliRegistrar gInject({"inject",
                       "  inject [--game NAME] [--install-events|--removal|--events] FILE.cos\n"
                       "                                           send a script's parts to the "
                       "running game, as F11, F12 or F9",
                       RunInject});

} // namespace
