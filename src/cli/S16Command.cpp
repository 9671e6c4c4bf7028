// orvo-cli s16 info: the format and frames of a sprite file.
#include "cli/CliCommand.h"
#include "cli/PictureCommands.h"
#include "graphics/BLKClasses.h"

#include <cstdio>

namespace {

int RunS16(const std::vector<std::string>& argList) {
    TCliArgs args(argList);
    std::vector<std::string> words = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (words.size() != 2 || words[0] != "info")
        return UsageError("s16 info needs one S16 file");
    TS16File sprite;
    bool whole = sprite.LoadFromS16(words[1]);
    if (!whole && sprite.Frames.empty())
        return kExitUsage;
    std::printf("format: %s\n", sprite.Is565 ? "5-6-5" : "5-5-5");
    std::printf("frames: %zu\n", sprite.FrameCount());
    for (size_t i = 0; i < sprite.FrameCount(); ++i)
        std::printf("  %zu: %d x %d\n", i + 1, sprite.Frames[i].Width, sprite.Frames[i].Height);
    return whole ? kExitOk : kExitReported;
}

TCliRegistrar gS16({"s16", kS16Usage, RunS16});

} // namespace
