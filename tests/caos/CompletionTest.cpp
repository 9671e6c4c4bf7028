#include "caos/Completion.h"
#include "caos/BlockFixture.h"

#include <gtest/gtest.h>

namespace {

class Completion : public ::testing::Test {
protected:
    void SetUp() override { LoadBlockFixture(data); }
    // The candidate names at the end of line.
    std::vector<std::string> At(const std::string& line) {
        std::vector<std::string> names;
        const TCompletionContext context =
            CompletionContextAt(line, static_cast<int>(line.size()), data);
        for (const TCompletionEntry& entry : CompletionCandidates(data, context))
            names.push_back(entry.name);
        return names;
    }
    TSyntaxData data;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(Completion, CandidatesFitThePosition) {
    struct Case {
        const char* line;
        Names names;
    } cases[] = {
        // statement starts: commands only
        {"re", {"repe", "reps", "retn"}},
        {"  SE", {"setv"}},
        {"inst ta", {"targ"}},
        {"kill targ ta", {"targ"}},
        // a variable wanted: variables only
        {"setv ", {"va00", "va01"}},
        // an integer wanted: integer, float and variable values
        {"reps ", {"posx", "rand", "va00", "va01"}},
        {"setv va00 rand 1 ", {"posx", "rand", "va00", "va01"}},
        // an agent wanted
        {"kill ", {"targ", "va00", "va01"}},
        // a condition: operands, then the comparison
        {"doif p", {"posx"}},
        {"doif va00 ", {"eq", "ne", "gt", "ge", "lt", "le", "and", "or"}},
        {"doif va00 e", {"eq"}},
        {"doif va00 eq 1 and r", {"rand"}},
        // a two-word keyword typed with its prefix word
        {"new: s", {"new: simp"}},
        // nothing fits in a string, after a comment, after a non-command or a label
        {"sndc \"se", {}},
        {"inst * se", {}},
        {"5 se", {}},
        {"gsub ", {}},
        {"sndc \"open se", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(c.line), c.names) << c.line;
}

TEST_F(Completion, ContextOfACaretInsideTheLine) {
    const TCompletionContext context = CompletionContextAt("setv va0 1", 8, data);
    EXPECT_EQ(context.wanted, vtVariable);
    EXPECT_EQ(context.wordStart, 5);
    EXPECT_EQ(context.prefix, "va0");
    EXPECT_EQ(CompletionContextAt("new: si", 7, data).wordStart, 0);
    EXPECT_EQ(CompletionContextAt("x", 99, data).prefix, "x");
}

TEST_F(Completion, OneEntryPerNameWithTheRecordALookupChooses) {
    const std::vector<TCompletionEntry> entries = CompletionCandidates(data, vtAgent, "targ");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].keyword->resultType, vtAgent);
    const std::vector<TCompletionEntry> commands = CompletionCandidates(data, vtCommand, "targ");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(ParameterListText(*commands[0].keyword), "agent (agent)");
}
