// orvo-cli compile: Compile to PRAY with the dialog's answers given as
// options.
#include "base/FileIO.h"
#include "base/ProgramFolder.h"
#include "caos/unitSyntaxInformation.h"
#include "cli/CliCommand.h"
#include "cli/PraySourceCommands.h"
#include "packages/Caos2Pray.h"
#include "packages/PRAYCompiler.h"
#include "platform/Registry.h"
#include "shell/InstalledGames.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr size_t kMaxScriptBytes = 64u << 20;
constexpr int kThumbnailMessage = 10;

bool ParseInteger(const std::string& text, int32_t& value) {
    char* end = nullptr;
    errno = 0;
    long long number = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

// Takes "--camera X Y" out of the arguments; false when it is malformed.
bool TakeCamera(std::vector<std::string>& args, TPRAYCompileOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--camera")
            continue;
        options.moveCamera = true;
        bool ok = i + 2 < args.size() && ParseInteger(args[i + 1], options.cameraX) &&
                  ParseInteger(args[i + 2], options.cameraY);
        args.erase(args.begin() + i, args.begin() + std::min(args.size(), i + 3));
        return ok;
    }
    return true;
}

// A folder given on the command line is a prefix ending in a separator.
std::string FolderPrefix(const std::string& folder) {
    return folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
}

struct TCompileJob {
    std::string script, output, game = "Creatures 3", images, sounds, dataFolder;
    bool haveImages = false, haveSounds = false, haveData = false, allowOutside = false;
    TPRAYCompileOptions options;
    std::vector<std::string> extraDependencies;
};

// Reads the arguments into job; returns the usage problem, empty when none.
std::string ReadArguments(std::vector<std::string> argList, TCompileJob& job) {
    if (!TakeCamera(argList, job.options))
        return "--camera needs two whole numbers X Y";
    TCliArgs args(argList);
    std::string bioenergy, agentType;
    args.Option("-o", job.output);
    args.Option("--game", job.game);
    args.Option("--name", job.options.name);
    args.Option("--thumbnail", job.options.thumbnail);
    args.Option("--animation", job.options.animation);
    bool haveBioenergy = args.Option("--bioenergy", bioenergy);
    bool haveAgentType = args.Option("--block-type", agentType);
    job.haveImages = args.Option("--images", job.images);
    job.haveSounds = args.Option("--sounds", job.sounds);
    job.haveData = args.Option("--data", job.dataFolder);
    job.extraDependencies = args.Options("--dep");
    job.options.compress = !args.Flag("--no-compress");
    job.options.saveSource = args.Flag("--source");
    job.allowOutside = args.Flag("--allow-outside");
    std::vector<std::string> rest = args.Positional();
    if (args.Failed())
        return args.Problem();
    if (rest.size() != 1)
        return "compile needs SCRIPT.cos and -o OUT.agent";
    // With -o the directives are not read, and no file is refused for where it lies.
    if (job.allowOutside && !job.output.empty())
        return "--allow-outside goes with a script's CAOS2PRAY directives, without -o";
    if (haveBioenergy && !ParseInteger(bioenergy, job.options.bioenergy))
        return "--bioenergy needs a whole number";
    job.options.agentType = haveAgentType ? agentType : AgentBlockTypeFor(job.game);
    if (!IsAgentBlockType(job.options.agentType))
        return "--block-type needs AGNT or DSAG";
    job.script = rest[0];
    return {};
}

// The Images and Sounds prefixes: the options given, the rest from the game's
// key in the installed-games store.
bool ChooseDirectories(TCompileJob& job, std::string& images, std::string& sounds,
                       TDiagnostics& diagnostics) {
    images = FolderPrefix(job.images);
    sounds = FolderPrefix(job.sounds);
    if (job.haveImages && job.haveSounds && job.game != "Creatures 2")
        return true;
    std::string storeImages, storeSounds;
    if (!GamePRAYDirectories(*MakeGamesRegistry(diagnostics), job.game, storeImages, storeSounds,
                             diagnostics))
        return false;
    images = job.haveImages ? images : storeImages;
    sounds = job.haveSounds ? sounds : storeSounds;
    return true;
}

// The package, and its source text with --source, would replace the script
// or a file it packs.
bool WritesOverAnInput(const TCompileJob& job) {
    std::vector<std::string> inputs = job.options.dependencies.Paths();
    inputs.push_back(job.script);
    return OutputIsAnInput(job.output, inputs) ||
           (job.options.saveSource && OutputIsAnInput(job.output + ".ps", inputs));
}

int RunCompile(const std::vector<std::string>& argList) {
    TCompileJob job;
    std::string problem = ReadArguments(argList, job);
    if (!problem.empty())
        return UsageError(problem);
    std::string text, error;
    if (!ReadWholeFile(job.script, text, error, kMaxScriptBytes))
        return UsageError(error);
    if (job.output.empty()) {
        // Without -o the script's own directives say how to package it.
        std::vector<std::string> lines = SplitLines(text);
        if (!HasCaos2PrayDirectives(lines))
            return UsageError(
                "compile needs -o OUT.agent (the script has no CAOS2PRAY directives)");
        return RunCaos2PrayCompile(job.script, lines, job.allowOutside);
    }

    TCliReport report;
    TDiagnostics preparing;
    if (!job.options.thumbnail.empty() && !IsThumbnailFile(job.options.thumbnail)) {
        preparing.Numbered(kThumbnailMessage, true);
        report.Print(preparing);
        return kExitReported;
    }
    std::string images, sounds;
    TSyntaxData keywords;
    if (!ChooseDirectories(job, images, sounds, preparing)) {
        report.Print(preparing);
        return kExitReported;
    }
    const bool haveKeywords = LoadGameSyntaxData(
        keywords, job.haveData ? job.dataFolder : ProgramFolder(), job.game, preparing);
    report.Print(preparing);
    std::vector<std::string> lines = SplitLines(text);
    ScanScriptDependencies(lines, images, sounds, job.options.dependencies, keywords);
    for (const std::string& path : job.extraDependencies)
        job.options.dependencies.Add(path);
    if (WritesOverAnInput(job))
        return kExitUsage;
    TDiagnostics diagnostics;
    bool compiled = CompileToPRAY(lines, job.options, keywords, job.output, diagnostics);
    report.Print(diagnostics);
    return report.ExitCode(compiled && haveKeywords);
}

TCliRegistrar gCompile(
    {"compile",
     "  compile SCRIPT.cos [-o OUT.agent] [--game NAME] [--name TEXT] [--thumbnail FILE]\n"
     "          [--animation TEXT] [--bioenergy N] [--camera X Y] [--dep FILE]...\n"
     "          [--no-compress] [--source] [--images DIR] [--sounds DIR] [--data DIR]\n"
     "          [--block-type AGNT|DSAG] [--allow-outside]\n"
     "                                            compile a script into a PRAY package;\n"
     "                                            without -o, as its CAOS2PRAY directives say,\n"
     "                                            which may name files outside the script's\n"
     "                                            folder only with --allow-outside",
     RunCompile});

} // namespace
