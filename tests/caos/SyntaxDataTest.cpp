#include "base/FileIO.h"
#include "caos/CaosFixture.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(SyntaxData, ReadsAllFieldsOfARecord) {
    TSyntaxData data;
    ASSERT_TRUE(data.LoadFromText(
        "SETV,Set a variable,command,2,variable,var,anything,value,0,,Sets var to value,ignored"));
    ASSERT_EQ(data.RecordCount(), 1);
    const TKeywordInfo& r = data.Record(1);
    EXPECT_EQ(r.name, "setv");
    EXPECT_EQ(r.shortDescription, "Set a variable");
    EXPECT_EQ(r.resultType, vtCommand);
    ASSERT_EQ(r.parameterCount, 2);
    EXPECT_EQ(r.parameters[0].name, "var");
    EXPECT_EQ(r.parameters[0].type, vtVariable);
    EXPECT_EQ(r.parameters[1].name, "value");
    EXPECT_EQ(r.parameters[1].type, vtAnything);
    EXPECT_TRUE(r.flags.none());
    EXPECT_EQ(r.spareText, "");
    EXPECT_EQ(r.longDescription, "Sets var to value");
}

TEST(SyntaxData, FlagsMissingFieldsBlanksAndCapitals) {
    TSyntaxData data;
    ASSERT_TRUE(data.LoadFromText(" lead,x,command,0,0\n"
                                  "bits,x,Integer,0,261\n"
                                  "/ comment\n\n#NEW:\n"));
    EXPECT_EQ(data.Record(1).name, " lead");
    EXPECT_EQ(data.GetKeywordData("lead", vtCommand), nullptr);
    EXPECT_EQ(data.Record(1).longDescription, "");
    EXPECT_EQ(data.Record(2).resultType, vtUnknown);
    EXPECT_EQ(data.Record(2).flags.to_ulong(), 5u); // 261 & 0xFF
    EXPECT_EQ(data.GetKeywordData("bits", vtCommand), nullptr);
    EXPECT_TRUE(data.IsPrefixWord("new:"));
    EXPECT_TRUE(data.IsPrefixWord("New:"));
    EXPECT_FALSE(data.IsPrefixWord("new"));
}

TEST(SyntaxData, LookupPicksTheLastCompatibleRecordByContext) {
    TSyntaxData data;
    LoadFixture(data);
    EXPECT_EQ(data.GetKeywordData("targ", vtCommand)->resultType, vtCommand);
    EXPECT_EQ(data.GetKeywordData("TARG", vtNonCommand)->resultType, vtAgent);
    EXPECT_EQ(data.GetKeywordData("face", vtInteger)->resultType, vtInteger);
    EXPECT_EQ(data.GetKeywordData("face", vtNonCommand)->resultType, vtString);
    EXPECT_EQ(data.GetKeywordData("va00", vtCommand)->resultType, vtVariable);
    EXPECT_EQ(data.GetKeywordData("rand", vtCommand), nullptr);
    EXPECT_EQ(data.GetKeywordData("nothing", vtAnything), nullptr);
}

TEST(SyntaxData, FaultyLinesStopTheLoadKeepingEarlierRecords) {
    const char* faulty[] = {
        "a,x,command,0,0\nb,x,command,,0\nc,x,command,0,0", // empty count
        "a,x,command,0,0\nb,x,command,two,0\nc,x,command,0,0",
        "a,x,command,0,0\nb,x,command,1,integer,n\nc,x,command,0,0", // flags missing
        "a,x,command,0,0\nb,x,command,31,0\nc,x,command,0,0",        // too many parameters
        "a,x,command,0,0\nb,x,command,-1,0\nc,x,command,0,0",
    };
    for (const char* text : faulty) {
        TSyntaxData data;
        TDiagnostics diagnostics;
        EXPECT_FALSE(data.LoadFromText(text, diagnostics)) << text;
        EXPECT_EQ(data.RecordCount(), 1) << text;
        ASSERT_EQ(diagnostics.Count(), 1u) << text;
        EXPECT_EQ(diagnostics.Items()[0].where.line, 2) << text;
        EXPECT_EQ(diagnostics.Items()[0].text,
                  "Line 2 of the keyword file is not a keyword record; "
                  "it and the lines after it were not read.");
    }
}

TEST(SyntaxData, RefusesRecordsBeyondTheTable) {
    std::string text;
    for (int i = 0; i <= kMaxKeywords; ++i)
        text += "k" + std::to_string(i) + ",x,command,0,0\n";
    TSyntaxData data;
    TDiagnostics diagnostics;
    EXPECT_FALSE(data.LoadFromText(text, diagnostics));
    EXPECT_EQ(data.RecordCount(), kMaxKeywords);
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].where.line, kMaxKeywords + 1);
}

TEST(ValueTypes, NamesAndCompatibility) {
    EXPECT_STREQ(TypeName(vtByteString), "byte-string");
    EXPECT_STREQ(TypeName(vtNonCommand), "**error**");
    EXPECT_STREQ(TypeName(TValueType(12)), "**error**");
    EXPECT_EQ(TypeFromName("decimal"), vtFloat);
    EXPECT_EQ(TypeFromName("Integer"), vtUnknown);
    struct Case {
        TValueType actual, wanted;
        bool fits;
    } cases[] = {
        {vtCommand, vtCommand, true},   {vtCommand, vtLabel, false},
        {vtString, vtLabel, true},      {vtCommand, vtNonCommand, false},
        {vtAgent, vtNonCommand, true},  {vtInteger, vtFloat, true},
        {vtFloat, vtInteger, true},     {vtVariable, vtString, true},
        {vtVariable, vtCommand, true},  {vtString, vtAnything, true},
        {vtUnknown, vtAnything, false}, {vtAgent, vtUnknown, true},
        {vtString, vtInteger, false},   {vtInteger, vtVariable, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypesCompatible(c.actual, c.wanted), c.fits)
            << int(c.actual) << " for " << int(c.wanted);
}

TEST(LoadGameSyntaxData, ReadsTheGameFolderAndWarnsOnFailure) {
    TTempDir dir;
    std::string error;
    ASSERT_EQ(::mkdir(dir.File("Test Game").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFileAtomically(dir.File("Test Game/syntaxdata.txt"),
                                    "inst,x,command,0,0\r\nbad,x,command,x,0\r\n", error));
    TSyntaxData data;
    TDiagnostics faulty, missing;
    EXPECT_FALSE(LoadGameSyntaxData(data, dir.Path(), "Test Game", faulty));
    EXPECT_EQ(data.RecordCount(), 1);
    EXPECT_FALSE(LoadGameSyntaxData(data, dir.Path(), "Missing Game", missing));
    EXPECT_EQ(data.RecordCount(), 0);
    for (const TDiagnostics* d : {&faulty, &missing})
        ASSERT_EQ(d->Count(), 1u);
    EXPECT_EQ(faulty.Items()[0].text, "No syntax data is available for game Test Game, so "
                                      "syntax checking will not be operational.");
    EXPECT_EQ(missing.Items()[0].text, "No syntax data is available for game Missing Game, so "
                                       "syntax checking will not be operational.");
    EXPECT_EQ(missing.Items()[0].severity, TSeverity::Warning);
}

// The game's name comes from the settings or from a key of the Wine prefix's
// registry; one that is not a single folder name has no keyword folder, even
// when it would lead to some other folder's keyword file.
TEST(LoadGameSyntaxData, ANameThatIsNotOneFolderReadsNoOtherFolder) {
    TTempDir dir;
    std::string error;
    for (const char* folder : {"Data", "Data/Game", "Other"})
        ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0700), 0) << folder;
    for (const char* file : {"syntaxdata.txt", "Data/syntaxdata.txt", "Other/syntaxdata.txt",
                             "Data/Game/syntaxdata.txt"})
        ASSERT_TRUE(WriteFileAtomically(dir.File(file), "inst,x,command,0,0\r\n", error)) << file;
    TSyntaxData data;
    TDiagnostics read;
    ASSERT_TRUE(LoadGameSyntaxData(data, dir.File("Data"), "Game", read));
    for (const char* game :
         {"..", ".", "", "../Other", "Game/..", "Game/../..", "/", "..\\Other", "Game/"}) {
        TDiagnostics diagnostics;
        EXPECT_FALSE(LoadGameSyntaxData(data, dir.File("Data"), game, diagnostics)) << game;
        EXPECT_EQ(data.RecordCount(), 0) << game;
        ASSERT_EQ(diagnostics.Count(), 1u) << game;
        EXPECT_EQ(diagnostics.Items()[0].text,
                  std::string("No syntax data is available for game ") + game +
                      ", so syntax checking will not be operational.");
    }
}
