// orvo-cli caos and orvo-cli inject: one typed command, or the parts of a
// script file, sent to the running game as the Comm Link Center and the agent
// editor's inject commands send them.
#include "base/FileIO.h"
#include "base/ProgramFolder.h"
#include "cli/CliCommand.h"
#include "link/ScriptInjection.h"
#include "platform/Registry.h"
#include "shell/InstalledGames.h"

#include <cstdio>

namespace {

constexpr const char* kDefaultGame = "Creatures 3";
constexpr size_t kMaxScriptBytes = 64u << 20;

// The link of one command, told where games running under Wine are; a
// problem reading their keys is printed at once.
void Prepare(TCreatureLabsCommLink& link, const std::string& game, TCliReport& report) {
    TDiagnostics diagnostics;
    PointLinkAtWine(link, *MakeDefaultMachineRegistry(diagnostics), ExecutableFolder());
    report.Print(diagnostics);
    link.SetGameName(game);
}

int Report(const TCreatureLabsCommLink& link, const TInjectOutcome& outcome, TCliReport& report) {
    report.Print(outcome.diagnostics);
    if (!outcome.reached)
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
    TWaitInPlace waits;
    return Report(link, SendCommand(link, text, waits), report);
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
    TWaitInPlace waits;
    return Report(link, InjectScript(link, SplitLines(text), kind, waits), report);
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
