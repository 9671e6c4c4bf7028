// orvo-cli sprite: facts about S16, C16 and SPR sprites, their frames as PNG
// pictures, and sprites made from pictures.
#include "base/FileIO.h"
#include "cli/CliCommand.h"
#include "cli/PictureCommands.h"
#include "graphics/BLKConversion.h"
#include "graphics/ImageFiles.h"
#include "graphics/SpriteFile.h"

#include <cstdio>
#include <filesystem>

namespace {

bool LoadPalette(const std::string& path, TPalette& palette, TCliReport& report) {
    TDiagnostics diagnostics;
    bool loaded = palette.LoadFromFile(path, diagnostics);
    report.Print(diagnostics);
    return loaded;
}

bool LoadSprite(const std::string& path, TSprite& sprite, TCliReport& report) {
    TDiagnostics diagnostics;
    bool whole = LoadSprite(path, sprite, diagnostics);
    report.Print(diagnostics);
    return whole;
}

// The palette named, else "palette.dta" beside the sprite, else grey.
bool ChoosePalette(const std::string& named, const std::string& sprite, TPalette& palette,
                   TCliReport& report) {
    std::string path = named.empty() ? PaletteBesideSprite(sprite) : named;
    if (path.empty()) {
        palette = GreyPalette();
        return true;
    }
    return LoadPalette(path, palette, report);
}

int Problem(const std::string& text) {
    std::fprintf(stderr, "orvo-cli: %s\n", text.c_str());
    return kExitReported;
}

// Nothing was read, from a file that is not there or is not named as a
// sprite: an unreadable input, with no format or frames to tell of.
bool NothingRead(const std::string& path, const TSprite& sprite, bool whole) {
    TSpriteFormat named;
    return !whole && sprite.FrameCount() == 0 &&
           (!FileExists(path) || !SpriteFormatOfPath(path, named));
}

int RunInfo(const std::vector<std::string>& files) {
    if (files.size() != 1)
        return UsageError("sprite info needs one sprite file");
    TSprite sprite;
    TCliReport report;
    bool whole = LoadSprite(files[0], sprite, report);
    if (NothingRead(files[0], sprite, whole))
        return kExitUsage;
    std::printf("format: %s %s\n", SpriteFormatName(sprite.Format), sprite.PixelFormat().c_str());
    std::printf("frames: %zu\n", sprite.FrameCount());
    for (size_t i = 0; i < sprite.FrameCount(); ++i)
        std::printf("%zu\t%d x %d\n", i, sprite.FrameSize(i).width(), sprite.FrameSize(i).height());
    return report.ExitCode(whole);
}

std::string FramePath(const std::string& folder, const std::string& sprite, size_t frame) {
    std::string stem = std::filesystem::path(sprite).stem().string();
    char number[32];
    std::snprintf(number, sizeof number, "_%03zu.png", frame);
    return JoinPath(folder, stem + number);
}

// Every frame's picture is made before any is written, so that a folder
// holding other pictures of those names (frames edited since an earlier
// export, say) can be left as it is, unless overwrite.
int RunExport(const std::vector<std::string>& files, const std::string& paletteFile,
              bool overwrite) {
    if (files.size() != 2)
        return UsageError("sprite export needs a sprite file and a folder");
    TSprite sprite;
    TCliReport report;
    bool whole = LoadSprite(files[0], sprite, report);
    if (NothingRead(files[0], sprite, whole))
        return kExitUsage;
    TPalette palette;
    if (!ChoosePalette(paletteFile, files[0], palette, report))
        return kExitReported;
    // The window shows such a sprite in grey before it is exported; here
    // nothing would say the pictures are not in the game's colours.
    if (sprite.Format == TSpriteFormat::SPR && paletteFile.empty() &&
        PaletteBesideSprite(files[0]).empty())
        std::fprintf(stderr,
                     "orvo-cli: there is no palette.dta beside \"%s\" and no --palette: the "
                     "frames are written in the greys of their colour numbers\n",
                     files[0].c_str());
    std::vector<std::pair<std::string, std::string>> pictures; // path, PNG bytes
    std::vector<std::string> replaced;
    for (size_t i = 0; i < sprite.FrameCount(); ++i) {
        std::string path = FramePath(files[1], files[0], i), bytes, problem;
        QImage image = sprite.FrameImage(i, palette);
        if (image.isNull()) {
            std::fprintf(stderr, "orvo-cli: frame %zu is empty; no picture written\n", i);
            whole = false;
            continue;
        }
        if (!EncodeImageFile(image, path, bytes, problem))
            return Problem(problem);
        if (!overwrite && FileHoldsOtherBytes(path, bytes))
            replaced.push_back(path);
        pictures.emplace_back(std::move(path), std::move(bytes));
    }
    if (!replaced.empty())
        return RefusedToReplace(replaced);
    std::error_code error;
    std::filesystem::create_directories(files[1], error);
    if (error)
        return Problem("cannot create the folder \"" + files[1] + "\": " + error.message());
    // Replaced together, as the viewer's Export All Frames does: a disk that
    // fills on a later frame leaves the earlier frames of the last export.
    TAtomicFileGroup group;
    std::string problem;
    for (const auto& [path, bytes] : pictures)
        if (!group.Add(path, bytes, problem))
            break;
    if (!group.Commit(problem))
        return Problem(problem);
    for (const auto& picture : pictures)
        std::printf("%s\n", picture.first.c_str());
    return report.ExitCode(whole);
}

int RunCreate(TCliArgs& args, const std::vector<std::string>& files,
              const std::string& paletteFile) {
    std::string formatName;
    bool haveFormat = args.Option("--format", formatName);
    bool as565 = args.Flag("--565");
    if (files.size() < 2)
        return UsageError("sprite create needs one or more pictures and OUT");
    const std::string& out = files.back();
    TSpriteFormat format = TSpriteFormat::C16;
    if (haveFormat ? !SpriteFormatOfPath("." + formatName, format)
                   : !SpriteFormatOfPath(out, format) && out.find('.') != std::string::npos)
        return UsageError("--format is c16, s16 or spr");
    std::vector<std::string> inputs(files.begin(), files.end() - 1);
    inputs.push_back(paletteFile);
    if (OutputIsAnInput(out, inputs))
        return kExitUsage;
    TPalette palette = GreyPalette();
    if (format == TSpriteFormat::SPR) {
        if (paletteFile.empty())
            return Problem("an SPR sprite needs the game's palette: --palette palette.dta");
        TCliReport report;
        if (!LoadPalette(paletteFile, palette, report))
            return kExitReported;
    }
    std::vector<QImage> images;
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        std::string problem;
        images.push_back(LoadImageFile(files[i], problem));
        if (images.back().isNull())
            return InputExitCode(files[i], Problem(problem));
    }
    TSprite sprite;
    std::string problem;
    if (!SpriteFromImages(images, format, as565, palette, sprite, problem) ||
        !SaveSprite(sprite, out, problem))
        return Problem(problem);
    std::printf("%s\n", out.c_str());
    return kExitOk;
}

int RunSprite(const std::vector<std::string>& argList) {
    if (argList.empty())
        return UsageError("sprite needs info, export or create");
    TCliArgs args(std::vector<std::string>(argList.begin() + 1, argList.end()));
    std::string paletteFile;
    args.Option("--palette", paletteFile);
    const std::string& action = argList[0];
    if (action == "create") {
        TCliArgs rest = args;
        std::string ignored;
        rest.Option("--format", ignored);
        rest.Flag("--565");
        std::vector<std::string> files = rest.Positional();
        if (rest.Failed())
            return UsageError(rest.Problem());
        return RunCreate(args, files, paletteFile);
    }
    const bool overwrite = action == "export" && args.Flag(kOverwriteFlag);
    std::vector<std::string> files = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (action == "info")
        return RunInfo(files);
    if (action == "export")
        return RunExport(files, paletteFile, overwrite);
    return UsageError("unknown sprite action " + action);
}

TCliRegistrar gSprite({"sprite", kSpriteUsage, RunSprite});

} // namespace
