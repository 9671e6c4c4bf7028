// orvo-cli mdf cos: the CAOS script that builds a metaroom in the game.
#include "base/FileIO.h"
#include "cli/CliCommand.h"
#include "graphics/RoomStuff.h"

#include <memory>

namespace {

int RunMdf(const std::vector<std::string>& argList) {
    TCliArgs args(argList);
    bool newWorld = args.Flag("--new-world");
    std::string background;
    bool namedBackground = args.Option("--background", background);
    std::vector<std::string> words = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (words.size() != 3 || words[0] != "cos")
        return UsageError("mdf cos needs a metaroom data file and a script file");
    if (!FileExists(words[1]))
        return UsageError("cannot open \"" + words[1] + "\"");
    if (OutputIsAnInput(words[2], {words[1]}))
        return kExitUsage;
    auto metaRoom = std::make_unique<TMetaRoom>();
    TDiagnostics diagnostics;
    bool whole = metaRoom->Load(words[1], diagnostics);
    if (!namedBackground)
        background = metaRoom->Background;
    // The rooms of a damaged file are partly made up: a script of them would
    // build that in the game, and it would replace the script of last time.
    bool saved = whole && metaRoom->SaveCos(words[2], newWorld, background, diagnostics);
    if (!whole)
        diagnostics.Error("Nothing was written to \"" + words[2] + "\".");
    TCliReport report;
    report.Print(diagnostics);
    return report.ExitCode(saved && whole);
}

TCliRegistrar gMdf({"mdf",
                    "  mdf cos [--new-world] [--background NAME] IN.mdf OUT.cos\n"
                    "                                            the CAOS that builds the metaroom",
                    RunMdf});

} // namespace
