// orvo-cli check: the syntax area entries of each script, as the editor's
// Syntax Check command lists them.
#include "base/FileIO.h"
#include "caos/BlockStructure.h"
#include "caos/ScriptCheck.h"
#include "caos/unitSyntaxInformation.h"
#include "cli/CliCommand.h"

#include <cstdio>

namespace {

// Scripts are text; anything far beyond the largest real ones is refused.
constexpr size_t kMaxScriptBytes = 64u << 20;

int RunCheck(const std::vector<std::string>& argList) {
    TCliArgs args(argList);
    TGameKeywords keywords(args);
    const bool structure = args.Flag("--structure");
    std::vector<std::string> files = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (files.empty())
        return UsageError("check needs at least one script file");
    keywords.Load();

    TStderrMessageSink messages;
    return ForEachFile(files, [&](const std::string& path) {
        std::string text, error;
        if (!ReadWholeFile(path, text, error, kMaxScriptBytes))
            return UsageError(error);
        const std::vector<std::string> lines = SplitLines(text);
        std::vector<TSyntaxAreaEntry> entries = SyntaxCheckScript(lines, keywords.Data(), messages);
        if (structure) {
            const std::vector<TSyntaxAreaEntry> found =
                StructureEntries(CheckBlockStructure(lines, keywords.Data()));
            entries.insert(entries.end(), found.begin(), found.end());
        }
        for (const TSyntaxAreaEntry& entry : entries)
            std::printf("%s\n", entry.text.c_str());
        return entries.empty() ? kExitOk : kExitReported;
    });
}

TCliRegistrar
    gCheck({"check",
            "  check [--game NAME] [--data DIR] [--structure] FILE...   syntax-check CAOS "
            "scripts;\n      --structure adds the whole-script block check",
            RunCheck});

} // namespace
