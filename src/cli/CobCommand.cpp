// orvo-cli cob: show and copy COB packages.
#include "cli/CliCommand.h"
#include "cli/PackageCli.h"
#include "packages/AgentClasses.h"
#include "packages/PRAYSource.h"

namespace {

int RunCob(const std::vector<std::string>& argList) {
    if (argList.empty())
        return UsageError("cob needs show or copy");
    const std::string action = argList[0];
    TCliArgs args(std::vector<std::string>(argList.begin() + 1, argList.end()));
    std::string blockText;
    bool haveBlock = args.Option("--block", blockText);
    std::vector<std::string> files = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    const bool copy = action == "copy";
    if (action != "show" && !copy)
        return UsageError("unknown cob action " + action);
    if (files.size() != (copy ? 2u : 1u))
        return UsageError(copy ? "cob copy needs IN and OUT" : "cob show needs FILE");
    if (haveBlock && copy)
        return UsageError("cob copy takes no --block");

    TCliReport report;
    TDiagnostics loading;
    TCobFile file;
    bool loaded = file.LoadFromFile(files[0], loading);
    report.Print(loading);
    int only = -1;
    if (haveBlock && !ParseBlockNumber(blockText, file.Count(), only))
        return UsageError("no block " + blockText + " in " + files[0]);
    if (!copy) {
        PrintBlocks(file.Count(), only, [&](int i) {
            return CobBlockSourceLines(file.Block(i), file.IsCreatures1(), files[0]);
        });
        return InputExitCode(files[0], report.ExitCode(loaded));
    }
    return InputExitCode(files[0], CopyPackage(file, loaded, files[0], files[1], report));
}

TCliRegistrar
    gCob({"cob",
          "  cob show FILE [--block N]                 the PRAY source text of COB blocks\n"
          "  cob copy IN OUT                           load a COB package and save it",
          RunCob});

} // namespace
