// orvo-cli blk: facts about a background, export to a picture, creation from
// BMP or S16 images and from Creatures 1 and 2 backgrounds.
#include "base/FileIO.h"
#include "cli/CliCommand.h"
#include "cli/PictureCommands.h"
#include "graphics/BLKClasses.h"
#include "graphics/BLKConversion.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

const char* FormatName(bool is565) {
    return is565 ? "5-6-5" : "5-5-5";
}

// Loads the background and prints its problems; true when it loaded, even
// damaged.
bool LoadBackground(const std::string& path, TBLKFile& background, TCliReport& report) {
    TDiagnostics diagnostics;
    background.Load(path, diagnostics);
    report.Print(diagnostics);
    return background.Loaded;
}

int PrintInfo(const std::string& path) {
    TBLKFile background;
    TCliReport report;
    if (!LoadBackground(path, background, report))
        return kExitUsage;
    std::printf("format: %s\n", FormatName(background.Is565));
    std::printf("blocks: %d x %d, %zu stored\n", background.BlocksWide, background.BlocksHigh,
                background.BlockCount());
    std::printf("size: %d x %d pixels\n", background.Width, background.Height);
    return report.ExitCode(true);
}

int RunInfo(const std::vector<std::string>& files) {
    if (files.empty())
        return UsageError("blk info needs a BLK file");
    return ForEachFile(files, PrintInfo);
}

// Prints the problems that stopped a job; kExitReported.
int Stopped(const TDiagnostics& diagnostics) {
    TCliReport report;
    report.Print(diagnostics);
    return report.ExitCode(false);
}

// Loads the background and saves it as the picture; written tells whether the
// picture was saved. Unless overwrite, a file there that holds another
// picture is left as it is.
int ExportBackground(const std::string& blkFile, const std::string& imageFile, bool overwrite,
                     bool& written) {
    TBLKFile background;
    TCliReport report;
    written = false;
    if (!LoadBackground(blkFile, background, report))
        return kExitUsage;
    TDiagnostics exporting;
    std::string bytes, error;
    if (EncodeBLKImage(background, imageFile, bytes, exporting)) {
        if (!overwrite && FileHoldsOtherBytes(imageFile, bytes))
            return RefusedToReplace({imageFile});
        if (OutputIsAnInput(imageFile, {blkFile}))
            return kExitUsage;
        written = WriteFileAtomically(imageFile, bytes, error);
        if (!written)
            exporting.Error(error);
    }
    report.Print(exporting);
    return report.ExitCode(written);
}

// Several backgrounds into one folder, each as its own name with the
// picture's extension, printed once written. Two backgrounds of one name
// from different folders would make one picture: the second is refused.
class TFolderExport {
public:
    TFolderExport(std::string folder, std::string extension, bool overwrite)
        : folder_(std::move(folder)), extension_(std::move(extension)), overwrite_(overwrite) {}

    int operator()(const std::string& blkFile) {
        const std::string name = std::filesystem::path(blkFile).stem().string() + extension_;
        const std::string picture = JoinPath(folder_, name);
        auto [taken, isNew] = made_.emplace(name, blkFile);
        if (!isNew) {
            TDiagnostics diagnostics;
            diagnostics.Error("\"" + picture + "\" was made from \"" + taken->second +
                              "\" already; \"" + blkFile + "\" is not exported.");
            return Stopped(diagnostics);
        }
        bool written = false;
        int exitCode = ExportBackground(blkFile, picture, overwrite_, written);
        if (written)
            std::printf("%s\n", picture.c_str());
        return exitCode;
    }

private:
    std::string folder_, extension_;
    bool overwrite_;
    std::map<std::string, std::string> made_; // picture's name -> its background
};

int RunExport(TCliArgs& args) {
    std::string folder, format;
    const bool toFolder = args.Option("--out", folder);
    const bool haveFormat = args.Option("--format", format);
    // A picture named on the command line is the user's to replace.
    const bool overwrite = !toFolder || args.Flag(kOverwriteFlag);
    std::vector<std::string> files = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (!toFolder) {
        if (haveFormat)
            return UsageError("--format goes with --out");
        if (files.size() != 2)
            return UsageError("blk export needs a BLK file and a picture file");
        bool written = false;
        return ExportBackground(files[0], files[1], overwrite, written);
    }
    if (files.empty())
        return UsageError("blk export --out needs a BLK file");
    if (haveFormat && format != "png" && format != "bmp")
        return UsageError("--format takes png or bmp");
    TDiagnostics creating;
    if (!CreateOutputFolder(folder, creating))
        return Stopped(creating);
    return ForEachFile(files,
                       TFolderExport(folder, "." + (haveFormat ? format : "png"), overwrite));
}

// Takes "--blocks W H" out of the arguments; given says whether it was there.
bool TakeBlockCounts(std::vector<std::string>& args, TBLKCreateOptions& options, bool& given,
                     std::string& problem) {
    given = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--blocks")
            continue;
        given = true;
        try {
            if (i + 2 >= args.size())
                throw std::invalid_argument("missing");
            options.BlocksWide = std::stoi(args[i + 1]);
            options.BlocksHigh = std::stoi(args[i + 2]);
        } catch (const std::exception&) {
            options.BlocksWide = 0;
        }
        if (options.BlocksWide < 1 || options.BlocksHigh < 1) {
            problem = "--blocks needs two whole numbers of at least 1";
            return false;
        }
        args.erase(args.begin() + i, args.begin() + i + 3);
        return true;
    }
    return true;
}

int RunCreate(std::vector<std::string> argList) {
    TBLKCreateOptions options;
    std::string problem;
    bool namedBlocks = false;
    if (!TakeBlockCounts(argList, options, namedBlocks, problem))
        return UsageError(problem);
    TCliArgs args(argList);
    std::string from = "bmp";
    args.Option("--from", from);
    bool namedPalette = args.Option("--palette", options.PaletteFile);
    options.Produce565 = args.Flag("--565");
    std::vector<std::string> files = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    static const std::map<std::string, TBLKSourceType> kSources = {
        {"bmp", TBLKSourceType::BMPImage},         {"s16", TBLKSourceType::S16Image},
        {"s16-blocks", TBLKSourceType::S16Blocks}, {"c2-s16", TBLKSourceType::C2Background},
        {"spr", TBLKSourceType::C1Sprite},
    };
    auto source = kSources.find(from);
    if (source == kSources.end())
        return UsageError("--from takes bmp, s16, s16-blocks, c2-s16 or spr");
    options.Source = source->second;
    if (namedPalette && options.Source != TBLKSourceType::C1Sprite)
        return UsageError("--palette goes with --from spr");
    // Without it the background would be of 0 x 0 blocks, and the message
    // about its frames would not say what was missing. Given for another
    // source it is passed over, as it always was: scripts may give it.
    if (!namedBlocks && options.Source == TBLKSourceType::S16Blocks)
        return UsageError("--from s16-blocks needs --blocks W H");
    if (files.size() != 2)
        return UsageError("blk create needs a source image and a BLK file");
    if (!FileExists(files[0]))
        return UsageError("cannot open \"" + files[0] + "\"");
    if (OutputIsAnInput(files[1], {files[0], options.PaletteFile}))
        return kExitUsage;
    TDiagnostics diagnostics;
    bool created = CreateBLKFile(files[0], files[1], options, diagnostics);
    TCliReport report;
    report.Print(diagnostics);
    return report.ExitCode(created);
}

int RunBlk(const std::vector<std::string>& args) {
    if (args.empty())
        return UsageError("blk needs info, export or create");
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "info") {
        TCliArgs options(rest);
        std::vector<std::string> files = options.Positional();
        if (options.Failed())
            return UsageError(options.Problem());
        return RunInfo(files);
    }
    if (args[0] == "export") {
        TCliArgs options(rest);
        return RunExport(options);
    }
    if (args[0] == "create")
        return RunCreate(rest);
    return UsageError("unknown blk action " + args[0]);
}

TCliRegistrar gBlk({"blk", kBlkUsage, RunBlk});

} // namespace
