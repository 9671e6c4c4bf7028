#include "caos/ScriptCheck.h"

#include "base/AsciiCase.h"
#include "caos/unitSyntaxCheck.h"
#include "caos/unitTokeniser.h"

#include <memory>

std::string ParameterListText(const TKeywordInfo& keyword) {
    if (keyword.parameters.empty())
        return "(no parameters)";
    std::string text;
    for (size_t i = 0; i < keyword.parameters.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += keyword.parameters[i].name + " (" + TypeName(keyword.parameters[i].type) + ")";
    }
    return text;
}

std::string KeywordSignatureText(const TKeywordInfo& keyword) {
    return "'" + keyword.name + "' (" + TypeName(keyword.resultType) +
           "): " + ParameterListText(keyword);
}

std::vector<TSyntaxAreaEntry> SyntaxCheckScript(const std::vector<std::string>& lines,
                                                const TSyntaxData& data, TMessageSink& sink,
                                                const std::function<void()>& processEvents) {
    std::vector<TSyntaxAreaEntry> entries;
    auto set = std::make_unique<TTokenSet>();
    TCAOSErrorList findings;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 9 && processEvents)
            processEvents();
        std::string line = LowerAscii(TrimCAOS(lines[i]));
        if (line.empty() || line[0] == '*')
            continue;
        const int index = static_cast<int>(i);
        const std::string prefix = "line " + std::to_string(i) + ": ";
        try {
            TokenizeLine(*set, line, data);
        } catch (const ECAOSLexicalError& error) {
            entries.push_back({prefix + error.what(), index});
            continue;
        }
        SyntaxCheckTokenSet(*set, findings, sink);
        std::string message = FindingsText(findings);
        if (message.empty())
            continue;
        entries.push_back({prefix + message, index});
        for (int t = 1; t <= set->Count(); ++t)
            if (set->Token(t).isKeyword)
                entries.push_back({"   " + KeywordSignatureText(*set->Token(t).keyword), -1});
    }
    return entries;
}
