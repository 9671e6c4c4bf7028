// orvo-cli describe: what the keyword reference shows for a keyword, every
// record of that name, so tools outside Orvo can use its keyword knowledge.
#include "caos/KeywordReference.h"
#include "caos/unitSyntaxInformation.h"
#include "cli/CliCommand.h"

#include <cstdio>

namespace {

int RunDescribe(const std::vector<std::string>& argList) {
    TCliArgs args(argList);
    TGameKeywords keywords(args);
    const std::vector<std::string> words = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    if (words.empty())
        return UsageError("describe needs a keyword");
    keywords.Load();
    // A two-word keyword may come as two arguments: describe new: simp
    std::string name = words[0];
    for (size_t i = 1; i < words.size(); ++i)
        name += " " + words[i];
    const std::string text = DescribeAllRecords(keywords.Data(), name);
    if (text.empty()) {
        std::fprintf(stderr, "orvo-cli: %s is no keyword of %s\n", name.c_str(),
                     keywords.Game().c_str());
        return kExitReported;
    }
    std::fputs(text.c_str(), stdout);
    return kExitOk;
}

TCliRegistrar gDescribe({"describe",
                         "  describe [--game NAME] [--data DIR] KEYWORD   what the CAOS reference "
                         "shows for a keyword",
                         RunDescribe});

} // namespace
