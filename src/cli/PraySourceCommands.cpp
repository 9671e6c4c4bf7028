#include "cli/PraySourceCommands.h"

#include "base/unitErrorHandler.h"
#include "cli/CliCommand.h"
#include "packages/PRAYSourceJobs.h"

#include <cstdio>

namespace {

// Reports a failed job on stderr, as every command reports its problems; a
// file refused for lying outside the folder says how to let it in.
int Finish(bool ok, const std::string& error) {
    if (ok)
        return kExitOk;
    const bool outside = error.find(kOutsideSourceFolder) != std::string::npos;
    std::fprintf(stderr, "orvo-cli: %s%s\n", error.c_str(),
                 outside ? " (allow it with --allow-outside)" : "");
    return kExitReported;
}

} // namespace

int RunPrayBuild(const std::vector<std::string>& argList) {
    TCliArgs args(argList);
    std::string out;
    args.Option("-o", out);
    TPRAYSourceBuildOptions options;
    options.compress = !args.Flag("--no-compress");
    options.allowOutsideFolder = args.Flag("--allow-outside");
    std::vector<std::string> files = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (files.size() != 1)
        return UsageError("pray build needs SOURCE");
    if (out.empty())
        out = DefaultPackagePath(files[0]);
    std::string error;
    bool ok = BuildPRAYSourceFile(files[0], out, options, error);
    if (ok)
        std::printf("%s\n", out.c_str());
    return InputExitCode(files[0], Finish(ok, error));
}

int RunPrayDecompile(const std::vector<std::string>& argList) {
    TCliArgs args(argList);
    std::string folder = ".";
    args.Option("--out", folder);
    const bool overwrite = args.Flag(kOverwriteFlag);
    std::vector<std::string> files = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (files.size() != 1)
        return UsageError("pray decompile needs FILE");
    TPRAYFile package;
    TDiagnostics loading;
    bool loaded = package.LoadFromFile(files[0], loading);
    TCliReport().Print(loading);
    if (!loaded)
        return InputExitCode(
            files[0],
            Finish(false, "\"" + files[0] + "\" did not load whole; nothing was written"));
    std::vector<std::string> written, replaced;
    std::string error;
    bool ok = DecompilePRAYPackage(package, files[0], folder, overwrite, written, replaced, error);
    if (!replaced.empty())
        return RefusedToReplace(replaced);
    for (const std::string& path : written)
        std::printf("%s\n", path.c_str());
    return Finish(ok, error);
}

int RunCaos2PrayCompile(const std::string& script, const std::vector<std::string>& lines,
                        bool allowOutside) {
    TPRAYSourceBuildOptions options;
    options.allowOutsideFolder = allowOutside;
    std::string written, error;
    bool ok = BuildCaos2PrayScript(script, lines, "", options, written, error);
    if (ok)
        std::printf("%s\n", written.c_str());
    return Finish(ok, error);
}
