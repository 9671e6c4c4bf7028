#include "caos/BlockStructure.h"
#include "base/FileIO.h"
#include "caos/BlockFixture.h"

#include <gtest/gtest.h>

namespace {

class BlockStructure : public ::testing::Test {
protected:
    void SetUp() override { LoadBlockFixture(data); }

    std::vector<std::string> Findings(const std::vector<std::string>& lines) {
        std::vector<std::string> texts;
        for (const TSyntaxAreaEntry& entry : StructureEntries(CheckBlockStructure(lines, data)))
            texts.push_back(entry.text);
        return texts;
    }

    TSyntaxData data;
};

struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> findings;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(BlockStructure, EveryBlockKindClosedIsClean) {
    const std::vector<std::vector<std::string>> scripts = {
        {"doif va00 eq 1", "  setv va00 2", "elif va00 eq 2", "  stop", "else", "  inst", "endi"},
        {"enum 1 2 3", "  kill targ", "next"},
        {"esee 1 2 3", "next"},
        {"etch 1 2 3", "next"},
        {"epas 1 2 3", "next"},
        {"econ targ", "next"},
        {"escn 1 2 3", "nscn"},
        {"reps 5", "  inst", "repe"},
        {"loop", "  setv va00 1", "untl va00 eq 1"},
        {"loop", "ever"},
        {"scrp 1 2 3 4", "  gsub a", "  stop", "  subr a", "    inst", "  retn", "endm"},
        {"iscr", "inst", "endm", "rscr", "kill targ", "endm"},
        // the removal script may run to the end of the file
        {"inst", "scrp 1 2 3 4", "endm", "rscr", "kill targ"},
        // several statements on one line, as real scripts write them
        {"enum 1 2 3 doif va00 eq 1 kill targ endi next"},
        {"scrp 1 2 3 4 reps 3 setv va00 rand 1 2 repe endm"},
        // nesting of every kind inside every other
        {"doif va00 eq 1", "enum 1 2 3", "reps 2", "loop", "doif va01 eq 2", "endi",
         "untl va00 eq 1", "repe", "next", "endi"},
        // an early return inside a subroutine, then the subroutine's own retn
        {"scrp 1 2 3 4", "gsub a", "stop", "subr a", "doif va00 eq 1", "retn", "endi", "retn",
         "endm"},
        // subroutines that end without their own retn: each branch returns
        {"gsub b", "subr a", "doif va00 eq 1", "retn", "else", "retn", "endi", "subr b", "retn"},
        // comments and block words in strings or comments are no statements
        {"* doif", "sndc \"next\"", "inst * endi"},
    };
    for (const std::vector<std::string>& script : scripts)
        EXPECT_EQ(Findings(script), Texts{}) << script[0];
}

TEST_F(BlockStructure, FindingsOfFaultyBlocks) {
    const Case cases[] = {
        {{"doif va00 eq 1", "inst"}, {"line 0: 'doif' is not closed by 'endi'"}},
        {{"inst", "endi"}, {"line 1: 'endi' without a matching doif"}},
        {{"next"}, {"line 0: 'next' without a matching enum, esee, etch, epas or econ"}},
        {{"nscn"}, {"line 0: 'nscn' without a matching escn"}},
        {{"enum 1 2 3"}, {"line 0: 'enum' is not closed by 'next'"}},
        {{"reps 2", "inst"}, {"line 0: 'reps' is not closed by 'repe'"}},
        {{"repe"}, {"line 0: 'repe' without a matching reps"}},
        {{"loop", "inst"}, {"line 0: 'loop' is not closed by 'untl or ever'"}},
        {{"untl va00 eq 1"}, {"line 0: 'untl' without a matching loop"}},
        {{"ever"}, {"line 0: 'ever' without a matching loop"}},
        {{"else"}, {"line 0: 'else' without a matching doif"}},
        {{"enum 1 2 3", "elif va00 eq 1", "next"}, {"line 1: 'elif' without a matching doif"}},
        {{"doif va00 eq 1", "else", "else", "elif va00 eq 2", "endi"},
         {"line 2: 'else' after 'else'", "line 3: 'elif' after 'else'"}},
        // a closer ends the block it fits; what was opened inside is reported
        {{"enum 1 2 3", "doif va00 eq 1", "next"}, {"line 1: 'doif' is not closed by 'endi'"}},
        {{"doif va00 eq 1", "next", "endi"},
         {"line 1: 'next' without a matching enum, esee, etch, epas or econ"}},
        {{"scrp 1 2 3 4", "inst"}, {"line 0: 'scrp' is not closed by 'endm'"}},
        {{"scrp 1 2 3 4", "scrp 1 2 3 5", "endm"}, {"line 0: 'scrp' is not closed by 'endm'"}},
        {{"scrp 1 2 3 4", "doif va00 eq 1", "endm"}, {"line 1: 'doif' is not closed by 'endi'"}},
        {{"rscr", "loop", "scrp 1 2 3 4", "endm"},
         {"line 1: 'loop' is not closed by 'untl or ever'"}},
        {{"endm", "endm"}, {"line 1: 'endm' without a script to end"}},
        {{"scrp 1 2 3 4", "endm", "* fine", "inst", "kill targ"},
         {"line 3: 'inst' after 'endm' outside any script",
          "line 4: 'kill' after 'endm' outside any script"}},
        {{"retn"}, {"line 0: 'retn' outside a subr"}},
        {{"subr a", "retn", "retn"}, {"line 2: 'retn' outside a subr"}},
        {{"doif va00 eq 1", "subr a", "endi"}, {"line 1: 'subr' inside an open 'doif'"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Findings(c.lines), c.findings) << c.lines[0] << " / " << c.lines.back();
}

TEST_F(BlockStructure, GsubTargetsMustBeDefinedInTheSameScript) {
    const Case cases[] = {
        {{"gsub a", "stop", "subr a", "retn"}, {}},
        {{"GSUB Abc", "stop", "SUBR aBC", "RETN"}, {}},
        {{"gsub a"}, {"line 0: 'gsub a': no 'subr a' in this script"}},
        // a subr of another script does not count
        {{"scrp 1 2 3 4", "gsub a", "endm", "scrp 1 2 3 5", "subr a", "retn", "endm"},
         {"line 1: 'gsub a': no 'subr a' in this script"}},
        {{"scrp 1 2 3 4", "subr a", "retn", "endm", "rscr", "gsub a"},
         {"line 5: 'gsub a': no 'subr a' in this script"}},
        // the call may come before or after the definition
        {{"scrp 1 2 3 4", "subr a", "retn", "gsub a", "endm"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Findings(c.lines), c.findings) << c.lines[0];
}

TEST_F(BlockStructure, PartsAndSubroutinesForNavigation) {
    const TBlockStructure s = CheckBlockStructure(
        {"* header", "inst", "scrp 2 21 1000 9", "subr tick", "retn", "endm", "rscr", "stop"},
        data);
    ASSERT_EQ(s.parts.size(), 3u);
    EXPECT_EQ(s.parts[0].kind, TScriptPartKind::Install);
    EXPECT_EQ(s.parts[0].line, 1);
    EXPECT_EQ(s.parts[1].kind, TScriptPartKind::Event);
    EXPECT_EQ(s.parts[1].line, 2);
    EXPECT_EQ(s.parts[1].family, 2);
    EXPECT_EQ(s.parts[1].genus, 21);
    EXPECT_EQ(s.parts[1].species, 1000);
    EXPECT_EQ(s.parts[1].event, 9);
    EXPECT_EQ(s.parts[2].kind, TScriptPartKind::Removal);
    EXPECT_EQ(s.parts[2].line, 6);
    ASSERT_EQ(s.subroutines.size(), 1u);
    EXPECT_EQ(s.subroutines[0].name, "tick");
    EXPECT_EQ(s.subroutines[0].line, 3);
    EXPECT_EQ(SubroutineLine(s, "tick", 2), 3);
    EXPECT_EQ(SubroutineLine(s, "tick", 5), 3);
    EXPECT_EQ(SubroutineLine(s, "tick", 1), -1); // the install script has none
    EXPECT_EQ(SubroutineLine(s, "tick", 7), -1);
    EXPECT_EQ(SubroutineLine(s, "tock", 2), -1);
    // a script of event scripts only has no install part
    EXPECT_EQ(CheckBlockStructure({"scrp 1 2 3 4", "endm"}, data).parts.size(), 1u);
}

TEST_F(BlockStructure, IndentsFollowTheBlocks) {
    const TBlockStructure s =
        CheckBlockStructure({"iscr", "doif va00 eq 1", "enum 1 2 3", "next", "else", "inst", "endi",
                             "endm", "scrp 1 2 3 4", "subr a", "reps 2", "repe", "retn", "endm", "",
                             "stray endi", "enum 1 2 3 next"},
                            data);
    EXPECT_EQ(s.indents, (std::vector<int>{0, 1, 2, 2, 1, 2, 1, 0, 0, 1, 2, 2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(s.depthAtEnd, 0);
    EXPECT_EQ(CheckBlockStructure({"scrp 1 2 3 4", "doif va00 eq 1"}, data).depthAtEnd, 2);
}

TEST_F(BlockStructure, LexicalFaultsKeepTheTokensReadBefore) {
    EXPECT_EQ(Findings({"doif va00 eq 1 sndc \"open"}),
              Texts{"line 0: 'doif' is not closed by 'endi'"});
    EXPECT_EQ(Findings({"\"x\"y", "endi"}), Texts{"line 1: 'endi' without a matching doif"});
}
