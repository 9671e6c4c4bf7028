// The whole-script syntax check: the entries of the editor's syntax area, for
// the editor window and the command line alike.
#pragma once

#include "base/unitErrorHandler.h"
#include "caos/unitSyntaxInformation.h"

#include <functional>
#include <string>
#include <vector>

struct TSyntaxAreaEntry {
    std::string text;
    int line = -1; // 0-based line the entry is tied to; -1 when untied
};

// "name (type), name (type)", or "(no parameters)".
std::string ParameterListText(const TKeywordInfo& keyword);
// "'name' (type): " followed by the parameter list.
std::string KeywordSignatureText(const TKeywordInfo& keyword);

// Checks every line; the checker's internal faults are shown through sink.
// processEvents, when given, runs once before line 9 so a window can stay
// responsive.
std::vector<TSyntaxAreaEntry> SyntaxCheckScript(const std::vector<std::string>& lines,
                                                const TSyntaxData& data, TMessageSink& sink,
                                                const std::function<void()>& processEvents = {});
