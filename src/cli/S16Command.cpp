// orvo-cli s16 info: the format and frames of sprite files.
#include "cli/CliCommand.h"
#include "cli/PictureCommands.h"
#include "graphics/BLKClasses.h"

#include <cstdio>

namespace {

int PrintInfo(const std::string& path) {
    TS16File sprite;
    TDiagnostics diagnostics;
    TCliReport report;
    bool whole = sprite.LoadFromS16(path, diagnostics);
    report.Print(diagnostics);
    if (!whole && sprite.Frames.empty())
        return kExitUsage;
    std::printf("format: %s\n", sprite.Is565 ? "5-6-5" : "5-5-5");
    std::printf("frames: %zu\n", sprite.FrameCount());
    for (size_t i = 0; i < sprite.FrameCount(); ++i)
        std::printf("  %zu: %d x %d\n", i + 1, sprite.Frames[i].Width, sprite.Frames[i].Height);
    return report.ExitCode(whole);
}

int RunS16(const std::vector<std::string>& argList) {
    TCliArgs args(argList);
    std::vector<std::string> words = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (words.size() < 2 || words[0] != "info")
        return UsageError("s16 info needs an S16 file");
    return ForEachFile(std::vector<std::string>(words.begin() + 1, words.end()), PrintInfo);
}

TCliRegistrar gS16({"s16", kS16Usage, RunS16});

} // namespace
