// The block structure of a whole script, which a line-by-line check cannot
// see: doif/elif/else/endi, the enumerations and next, reps/repe,
// loop/untl/ever, subr/retn, the script parts scrp/iscr/rscr/endm, and gsub
// targets without a subr in the same script. It also yields the script's
// parts and subroutines for navigation and the block depth of every line.
#pragma once

#include "caos/ScriptCheck.h"
#include "caos/unitSyntaxInformation.h"

#include <string>
#include <string_view>
#include <vector>

enum class TScriptPartKind { Install, Event, Removal };

struct TScriptPart {
    TScriptPartKind kind = TScriptPartKind::Install;
    int line = 0; // 0-based line of its first statement (the scrp, iscr or rscr)
    // The classifier and event number of an event script.
    int family = 0, genus = 0, species = 0, event = 0;
};

struct TSubroutineLabel {
    std::string name; // lower case
    int line = 0;
};

struct TStructureFinding {
    int line = 0;
    std::string text;
};

struct TBlockStructure {
    std::vector<TScriptPart> parts;
    std::vector<TSubroutineLabel> subroutines;
    std::vector<TStructureFinding> findings; // in line order
    // Per line: the block depth its own text sits at (a closing or middle
    // word sits one level out, a part's start at 0).
    std::vector<int> indents;
    // The depth a line after the last one would sit at.
    int depthAtEnd = 0;
};

TBlockStructure CheckBlockStructure(const std::vector<std::string>& lines, const TSyntaxData& data);

// The line of "subr name" in the script part that holds fromLine; -1 when
// that part defines no such subroutine.
int SubroutineLine(const TBlockStructure& structure, std::string_view name, int fromLine);

// The findings as syntax area entries, "line N: " and the text, tied to N.
std::vector<TSyntaxAreaEntry> StructureEntries(const TBlockStructure& structure);
