// The shipped keyword files: each loads cleanly, and the record order gives
// the lookups that real scripts need.
#include "base/FileIO.h"
#include "caos/BlockStructure.h"
#include "caos/ScriptCheck.h"
#include "caos/unitSyntaxInformation.h"
#include "support/RecordingMessageSink.h"
#include "support/TestPaths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class GameFiles : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { LoadGameSyntaxData(data, RepoDataDir(), GetParam(), loading); }

    std::vector<std::string> Check(const std::vector<std::string>& lines) {
        std::vector<std::string> texts;
        for (const TSyntaxAreaEntry& e : SyntaxCheckScript(lines, data, messages))
            texts.push_back(e.text);
        return texts;
    }

    TDiagnostics loading;
    TSyntaxData data;
    TRecordingMessageSink messages;
};

} // namespace

TEST_P(GameFiles, LoadWithoutWarningAndHoldTheCoreKeywords) {
    EXPECT_TRUE(loading.Empty());
    EXPECT_GT(data.RecordCount(), 150);
    for (const char* word : {"setv", "doif", "endi", "enum", "next", "scrp", "endm", "targ"})
        EXPECT_NE(data.GetKeywordData(word, vtCommand), nullptr) << word;
    EXPECT_FALSE(data.IsPrefixWord("setv"));
    EXPECT_TRUE(data.IsPrefixWord("new:"));
    // the value record of targ is found inside a line, the command first
    EXPECT_EQ(data.GetKeywordData("targ", vtNonCommand)->resultType, vtAgent);
    EXPECT_EQ(data.GetKeywordData("targ", vtCommand)->resultType, vtCommand);
}

TEST_P(GameFiles, EveryKeywordHasDescriptionsAndNamedParameters) {
    for (int i = 1; i <= data.RecordCount(); ++i) {
        const TKeywordInfo& record = data.Record(i);
        EXPECT_FALSE(record.shortDescription.empty()) << record.name;
        EXPECT_FALSE(record.longDescription.empty()) << record.name;
        for (const TKeywordParameter& parameter : record.parameters)
            EXPECT_FALSE(parameter.name.empty()) << record.name;
    }
}

INSTANTIATE_TEST_SUITE_P(AllGames, GameFiles,
                         ::testing::Values("Creatures 1", "Creatures 2", "Creatures 3",
                                           "Docking Station", "Creatures Village"));

class C3Files : public GameFiles {};

TEST_P(C3Files, RealScriptLinesCheckClean) {
    EXPECT_EQ(data.GetKeywordData("attr", vtCommand)->resultType, vtCommand);
    EXPECT_EQ(data.GetKeywordData("attr", vtNonCommand)->resultType, vtVariable);
    EXPECT_EQ(Check({
                  "new: simp 2 21 1000 \"ball\" 1 0 500",
                  "setv va00 face",
                  "sets va01 face",
                  "doif va00 eq 1 and targ ne null",
                  "mesg writ targ 1",
                  "setv ov00 rand 1 10",
                  "scrp 2 21 1000 1",
                  "attr 198",
                  "sndc \"bounce\"",
                  "enum 2 21 1000 kill targ next",
              }),
              std::vector<std::string>({"line 9: too many parameters",
                                        "   'enum' (command): family (integer), genus (integer), "
                                        "species (integer)",
                                        "   'targ' (agent): (no parameters)"}));
}

INSTANTIATE_TEST_SUITE_P(C3Language, C3Files, ::testing::Values("Creatures 3", "Docking Station"));

// Scripts that work in the games have sound blocks: the structure check
// reports nothing on any of the real scripts of the sample folder.
TEST(SampleScripts, StructureCheckFindsNoFaultInWorkingScripts) {
    const std::string folder = SamplesDir() + "/caos-samples";
    if (SamplesDir().empty() || !std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no sample scripts";
    TSyntaxData data;
    int files = 0;
    for (const char* game : {"Docking Station", "Creatures 1"}) {
        TDiagnostics loading;
        ASSERT_TRUE(LoadGameSyntaxData(data, RepoDataDir(), game, loading)) << game;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // the few scripts of the older games say so in their names
            const bool older = name.find("c1_c2") != std::string::npos;
            if (entry.path().extension() != ".cos" || older != (game[10] == '1'))
                continue;
            std::string text, error;
            ASSERT_TRUE(ReadWholeFile(entry.path().string(), text, error)) << error;
            const TBlockStructure s = CheckBlockStructure(SplitLines(text), data);
            for (const TStructureFinding& finding : s.findings)
                ADD_FAILURE() << name << " line " << finding.line << ": " << finding.text;
            ++files;
        }
    }
    EXPECT_GT(files, 100);
}
