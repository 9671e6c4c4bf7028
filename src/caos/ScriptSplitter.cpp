#include "caos/ScriptSplitter.h"

#include "base/AsciiCase.h"
#include "base/FileIO.h"
#include "caos/unitTokeniser.h"

namespace {

enum class TSection { Install, Removal, Event, AfterEnd };

constexpr int kCommandsAfterEndMessage = 16;

// The first token of the line in lower case, or empty when it cannot be read.
// The words that start and end scripts are no prefix words, so no keywords
// are needed to tell them.
std::string FirstToken(std::string_view line) {
    static const TSyntaxData noKeywords;
    std::string lower = LowerAscii(line);
    TTokenInfo token;
    try {
        ParseToken(token, lower, vtAnything, noKeywords);
    } catch (const ECAOSLexicalError&) {
        return {};
    }
    return token.text;
}

} // namespace

void SplitScriptStrings(const std::vector<std::string>& source, std::vector<std::string>& install,
                        std::vector<std::string>& removal, std::vector<std::string>& events,
                        TDiagnostics& diagnostics) {
    install.clear();
    removal.clear();
    events.clear();
    TSection section = TSection::Install;
    int number = 0;
    for (const std::string& line : source) {
        ++number;
        std::string_view trimmed = TrimCAOS(line);
        if (trimmed.empty())
            continue;
        std::string first = FirstToken(trimmed);
        if (first == "iscr") {
            section = TSection::Install;
            continue;
        }
        if (first == "rscr") {
            section = TSection::Removal;
            continue;
        }
        if (first == "endm") {
            section = TSection::AfterEnd;
            continue;
        }
        if (first == "scrp")
            section = TSection::Event;
        switch (section) {
        case TSection::Install:
            install.emplace_back(trimmed);
            break;
        case TSection::Removal:
            removal.emplace_back(trimmed);
            break;
        case TSection::Event:
            events.emplace_back(trimmed);
            break;
        case TSection::AfterEnd:
            diagnostics.Numbered(kCommandsAfterEndMessage, true, {-1, -1, number});
            break;
        }
    }
}

TScriptParts SplitScriptStrings(const std::vector<std::string>& source) {
    TScriptParts parts;
    SplitScriptStrings(source, parts.install, parts.removal, parts.events, parts.diagnostics);
    return parts;
}

std::string ScriptText(const std::vector<std::string>& lines) {
    return JoinLinesCRLF(lines);
}
