#include "packages/PRAYCompiler.h"
#include "base/FileIO.h"
#include "caos/CaosFixture.h"
#include "packages/PRAYSource.h"
#include "packages/PRAYSourceJobs.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class PRAYCompiler : public ::testing::Test {
protected:
    void SetUp() override { LoadFixture(keywords); }

    std::string MakeFile(const std::string& relative, const std::string& bytes = "data") {
        std::string path = dir.File(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string error;
        EXPECT_TRUE(WriteFileAtomically(path, bytes, error)) << error;
        return path;
    }

    const TStandardPRAYBlock& Build(const std::vector<std::string>& lines) {
        EXPECT_TRUE(BuildPRAYPackage(lines, options, keywords, package, diagnostics));
        EXPECT_GT(package.Count(), 0);
        return dynamic_cast<const TStandardPRAYBlock&>(package.Block(0));
    }

    TSyntaxData keywords;
    TTempDir dir;
    TDiagnostics diagnostics;
    TPRAYCompileOptions options;
    TPRAYFile package;
};

std::vector<std::string> IntegerNames(const TStandardPRAYBlock& block) {
    std::vector<std::string> names;
    for (const TPRAYIntegerTag& tag : block.IntegerTags())
        names.push_back(tag.name + "=" + std::to_string(tag.value));
    return names;
}

std::vector<std::string> StringNames(const TStandardPRAYBlock& block) {
    std::vector<std::string> names;
    for (const TPRAYStringTag& tag : block.StringTags())
        names.push_back(tag.name);
    return names;
}

const std::string* StringTag(const TStandardPRAYBlock& block, const std::string& name) {
    for (const TPRAYStringTag& tag : block.StringTags())
        if (tag.name == name)
            return &tag.value;
    return nullptr;
}

} // namespace

TEST(DependencyCategory, FromTheLowerCaseExtension) {
    const std::pair<const char*, int> cases[] = {
        {"a.wav", 1}, {"B.WAV", 1},       {"c.c16", 2}, {"d.S16", 2}, {"e.gen", 3},    {"f.gno", 3},
        {"g.blk", 6}, {"h.Catalogue", 7}, {"i.txt", 0}, {"noext", 0}, {"dir.wav/x", 0}};
    for (const auto& [path, category] : cases)
        EXPECT_EQ(DependencyCategory(path), category) << path;
}

TEST(DependencyCategory, ThumbnailsAreS16OrC16) {
    for (const char* path : {"a.s16", "B.C16", "dir/c.S16"})
        EXPECT_TRUE(IsThumbnailFile(path)) << path;
    for (const char* path : {"a.bmp", "s16", "a.s16.bak", "a.s16/x"})
        EXPECT_FALSE(IsThumbnailFile(path)) << path;
}

TEST(DependencyList, SortedIgnoringCaseAndDuplicatesRefusedOnlyByAddIfMissing) {
    TDependencyList list;
    list.Add("C:\\B\\x.wav");
    list.Add("c:\\a\\y.c16");
    EXPECT_FALSE(list.AddIfMissing("C:\\A\\Y.C16"));
    EXPECT_TRUE(list.AddIfMissing("C:\\A\\z.s16"));
    list.Add("C:\\B\\x.wav");
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"c:\\a\\y.c16", "C:\\A\\z.s16",
                                                      "C:\\B\\x.wav", "C:\\B\\x.wav"}));
    list.Remove(0);
    list.Remove(7);
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(PRAYCompiler, ScriptTagsFollowTheParts) {
    const struct {
        std::vector<std::string> lines;
        std::vector<std::string> scripts; // Script 1, Script 2, ..., Remove Script
    } cases[] = {
        {{"inst", "scrp 2 3 4 1", "outs \"a\"", "endm", "scrp 2 3 4 2", "outs \"b\"", "endm",
          "rscr", "kill ownr", "endm"},
         {"inst\r\n", "scrp 2 3 4 1\r\nouts \"a\"\r\n", "scrp 2 3 4 2\r\nouts \"b\"\r\n",
          "kill ownr\r\n"}},
        {{"iscr", "  inst  ", "endm"}, {"inst\r\n", ""}},
        {{}, {"", ""}},
    };
    for (const auto& c : cases) {
        const TStandardPRAYBlock& agent = Build(c.lines);
        std::vector<std::string> scripts;
        for (const TPRAYStringTag& tag : agent.StringTags())
            if (tag.name.rfind("Script ", 0) == 0 || tag.name == "Remove Script")
                scripts.push_back(tag.value);
        EXPECT_EQ(scripts, c.scripts);
        EXPECT_EQ(agent.IntegerTags().back().name, "Script Count");
        EXPECT_EQ(agent.IntegerTags().back().value, static_cast<int32_t>(c.scripts.size() - 1));
    }
}

TEST_F(PRAYCompiler, TagOrderWithAndWithoutCamera) {
    options.bioenergy = 7;
    options.thumbnail = dir.File("pics/ball.s16");
    options.dependencies.Add(MakeFile("B/x.wav"));
    options.dependencies.Add(MakeFile("A/y.c16"));
    const TStandardPRAYBlock& plain = Build({"inst", "scrp 1 2 3 4", "endm"});
    EXPECT_EQ(IntegerNames(plain),
              (std::vector<std::string>{"Agent Bioenergy Value=7", "Agent Type=0",
                                        "Dependency Count=2", "Dependency Category 1=2",
                                        "Dependency Category 2=1", "Script Count=2"}));
    EXPECT_EQ(StringNames(plain),
              (std::vector<std::string>{"Dependency 1", "Dependency 2", "Agent Animation File",
                                        "Agent Animation Gallery", "Agent Animation String",
                                        "Script 1", "Script 2", "Remove Script"}));
    EXPECT_EQ(*StringTag(plain, "Dependency 1"), "y.c16");
    EXPECT_EQ(*StringTag(plain, "Agent Animation File"), "ball.s16");
    EXPECT_EQ(*StringTag(plain, "Agent Animation Gallery"), "ball");
    EXPECT_EQ(*StringTag(plain, "Agent Animation String"), "1");
    ASSERT_EQ(package.Count(), 3);
    EXPECT_EQ(package.Block(1).Name(), "y.c16");
    EXPECT_EQ(package.Block(2).Name(), "x.wav");

    options.moveCamera = true;
    options.cameraX = -10;
    options.cameraY = 20;
    const TStandardPRAYBlock& moved = Build({});
    std::vector<std::string> names = IntegerNames(moved);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Camera X=-10", "Camera Y=20", "Agent Bioenergy Value=7"}));
}

TEST_F(PRAYCompiler, AgentIsCompressedUnlessAskedAndFilesNever) {
    options.dependencies.Add(MakeFile("s.wav", std::string(4000, 'w')));
    for (bool compress : {true, false}) {
        options.compress = compress;
        ASSERT_TRUE(CompileToPRAY({"inst"}, options, keywords, dir.File("out.agent"), diagnostics));
        TPRAYFile back;
        ASSERT_TRUE(back.LoadFromFile(dir.File("out.agent"), diagnostics));
        ASSERT_EQ(back.Count(), 2);
        EXPECT_EQ(back.Block(0).Compressed(), compress);
        EXPECT_FALSE(back.Block(1).Compressed());
        EXPECT_EQ(back.Block(1).header.storedSize, 4000);
        EXPECT_EQ(back.Block(1).header.uncompressedSize, 4000u);
        EXPECT_EQ(dynamic_cast<const TNullPRAYBlock&>(back.Block(1)).Data(),
                  std::string(4000, 'w'));
    }
    EXPECT_FALSE(FileExists(dir.File("out.agent.ps")));
}

TEST_F(PRAYCompiler, SourceTextIsWrittenBesideThePackage) {
    options.name = "Ball";
    options.saveSource = true;
    ASSERT_TRUE(CompileToPRAY({"iscr", "inst", "endm"}, options, keywords, dir.File("ball.agent"),
                              diagnostics));
    std::string text, error;
    ASSERT_TRUE(ReadWholeFile(dir.File("ball.agent.ps"), text, error));
    EXPECT_EQ(text, "# PRAY Source File (generated by Orvo)\r\n"
                    "# WARNING: this PRAY file may not compile properly using Zizuzudi Zodu "
                    "tools...\r\n"
                    "\r\n"
                    "\"en-gb\" # Targetted for british :) (US english etc)\r\n"
                    "\r\n"
                    "group AGNT \"Ball\"\r\n"
                    "\"Agent Bioenergy Value\" 0\r\n"
                    "\"Agent Type\" 0\r\n"
                    "\"Dependency Count\" 0\r\n"
                    "\"Script Count\" 1\r\n"
                    "\"Agent Animation File\" \"\"\r\n"
                    "\"Agent Animation Gallery\" \"\"\r\n"
                    "\"Agent Animation String\" \"1\"\r\n"
                    "\"Script 1\" \"inst\r\n\"\r\n"
                    "\"Remove Script\" \"\"\r\n");
}

// The source text builds the same package again: quotation marks and
// backslashes in the scripts are escaped, their lines still span lines.
TEST_F(PRAYCompiler, SourceTextBuildsThePackageAgain) {
    options.name = "Say \"hi\"";
    options.saveSource = true;
    const std::vector<std::string> script = {"inst",         "outs \"a \\\"b\\\" c\\\\\"",
                                             "endm",         "scrp 2 8 100 1",
                                             "outs \"\\n\"", "endm",
                                             "rscr",         "outs \"gone\""};
    ASSERT_TRUE(CompileToPRAY(script, options, keywords, dir.File("ball.agent"), diagnostics));
    std::string text, error;
    ASSERT_TRUE(ReadWholeFile(dir.File("ball.agent.ps"), text, error));
    EXPECT_NE(text.find("\"Script 1\" \"inst\r\nouts \\\"a \\\\\\\"b"), std::string::npos) << text;
    ASSERT_TRUE(BuildPRAYSourceFile(dir.File("ball.agent.ps"), dir.File("again.agents"), {}, error))
        << error;
    TPRAYFile compiled, rebuilt;
    ASSERT_TRUE(compiled.LoadFromFile(dir.File("ball.agent"), diagnostics));
    ASSERT_TRUE(rebuilt.LoadFromFile(dir.File("again.agents"), diagnostics));
    const auto& first = dynamic_cast<const TStandardPRAYBlock&>(compiled.Block(0));
    const auto& again = dynamic_cast<const TStandardPRAYBlock&>(rebuilt.Block(0));
    EXPECT_EQ(again.Name(), "Say \"hi\"");
    ASSERT_EQ(again.StringTags().size(), first.StringTags().size());
    for (size_t i = 0; i < first.StringTags().size(); ++i) {
        EXPECT_EQ(again.StringTags()[i].name, first.StringTags()[i].name);
        EXPECT_EQ(again.StringTags()[i].value, first.StringTags()[i].value);
    }
    EXPECT_EQ(*StringTag(again, "Script 1"), "inst\r\nouts \"a \\\"b\\\" c\\\\\"\r\n");
}

// The package and its source text are replaced together: a disk that has
// room for the small package but not for the long source leaves both old.
TEST_F(PRAYCompiler, PackageAndSourceAreReplacedTogetherOrNotAtAll) {
    options.saveSource = true;
    std::string package = MakeFile("pair.agent", "old package");
    std::string source = MakeFile("pair.agent.ps", "old source");
    std::vector<std::string> lines(400, "outs \"the same line again and again\"");
    {
        TFileSizeLimit full(4000);
        EXPECT_FALSE(CompileToPRAY(lines, options, keywords, package, diagnostics));
    }
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_NE(diagnostics.Items()[0].text.find("Cannot write \"" + source + "\""),
              std::string::npos)
        << diagnostics.Items()[0].text;
    std::string text, error;
    ASSERT_TRUE(ReadWholeFile(package, text, error));
    EXPECT_EQ(text, "old package");
    ASSERT_TRUE(ReadWholeFile(source, text, error));
    EXPECT_EQ(text, "old source");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"pair.agent", "pair.agent.ps"}));

    ASSERT_TRUE(CompileToPRAY(lines, options, keywords, package, diagnostics));
    ASSERT_TRUE(ReadWholeFile(source, text, error));
    EXPECT_NE(text.find("the same line again"), std::string::npos);
}

TEST_F(PRAYCompiler, RefusalsWriteNothing) {
    TPRAYCompileOptions longName;
    longName.name = std::string(128, 'n');
    TPRAYCompileOptions missing;
    missing.dependencies.Add(dir.File("gone.wav"));
    TPRAYCompileOptions longFile;
    longFile.dependencies.Add(MakeFile(std::string(124, 'f') + ".wav"));
    TPRAYCompileOptions sameName;
    sameName.dependencies.Add(MakeFile("A/ball.c16", "one"));
    sameName.dependencies.Add(MakeFile("B/Ball.C16", "other"));
    const struct {
        const char* what;
        const TPRAYCompileOptions& options;
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {"block name of 128 characters", longName, {"inst"}, "restricted to 127 characters"},
        {"missing dependency", missing, {"inst"}, "gone.wav cannot be packed"},
        {"dependency name of 128 characters", longFile, {"inst"}, "restricted to 127"},
        {"two dependencies of one name", sameName, {"inst"}, "would install only one of them"},
        {"event line the tokeniser refuses", options, {"scrp 1 2 3 4", "ou\"ts"}, "unexpected \""},
    };
    for (const auto& c : cases) {
        TDiagnostics found;
        EXPECT_FALSE(CompileToPRAY(c.lines, c.options, keywords, dir.File("no.agent"), found))
            << c.what;
        EXPECT_FALSE(FileExists(dir.File("no.agent"))) << c.what;
        ASSERT_EQ(found.Count(), 1u) << c.what;
        EXPECT_NE(found.Items()[0].text.find(c.message), std::string::npos)
            << c.what << ": " << found.Items()[0].text;
        EXPECT_EQ(found.Items()[0].severity, TSeverity::Error);
    }
    longName.name.pop_back();
    EXPECT_TRUE(CompileToPRAY({"inst"}, longName, keywords, dir.File("yes.agent"), diagnostics));
    // One file in two folders loses nothing.
    TPRAYCompileOptions sameFile;
    sameFile.dependencies.Add(MakeFile("C/ball.c16", "one"));
    sameFile.dependencies.Add(dir.File("A/ball.c16"));
    EXPECT_TRUE(CompileToPRAY({"inst"}, sameFile, keywords, dir.File("same.agent"), diagnostics));
}

// A package named as the script or a file it packs, or whose source text
// would be one, would take that file's place: a sprite, sound or script the
// user may have nowhere else.
TEST_F(PRAYCompiler, NothingIsWrittenOverTheScriptOrAFileThePackagePacks) {
    const std::string sprite = MakeFile("ball.c16", "sprite"), sound = MakeFile("x.agent.ps", "ps");
    std::filesystem::create_hard_link(sprite, dir.File("linked.agent"));
    options.dependencies.Add(sprite);
    options.dependencies.Add(sound);
    options.script = MakeFile("ball.cos", "script");
    const struct {
        std::string package;
        bool saveSource;
        std::string replaced; // the file named in the error
        const char* what;
    } cases[] = {
        {sprite, false, sprite, "a file the package packs"},
        {dir.File("linked.agent"), false, sprite, "a file the package packs"},
        {dir.File("x.agent"), true, sound, "a file the package packs"},
        {options.script, false, options.script, "the script being compiled"},
    };
    for (const auto& c : cases) {
        options.saveSource = c.saveSource;
        TDiagnostics found;
        EXPECT_FALSE(CompileToPRAY({"inst"}, options, keywords, c.package, found)) << c.package;
        ASSERT_EQ(found.Count(), 1u) << c.package;
        EXPECT_NE(found.Items()[0].text.find("is \"" + c.replaced + "\", " + c.what),
                  std::string::npos)
            << found.Items()[0].text;
    }
    for (const auto& [file, bytes] : {std::pair{sprite, "sprite"}, std::pair{sound, "ps"},
                                      std::pair{options.script, "script"}}) {
        std::string text, error;
        EXPECT_TRUE(ReadWholeFile(file, text, error) && text == bytes) << file;
    }
    EXPECT_FALSE(FileExists(dir.File("x.agent")));
    options.saveSource = false;
    EXPECT_TRUE(CompileToPRAY({"inst"}, options, keywords, dir.File("x.agent"), diagnostics));
}

TEST_F(PRAYCompiler, ScanFindsExistingSoundsAndSprites) {
    std::string images = dir.Path() + "/Images/", sounds = dir.Path() + "/Sounds/";
    std::string bell = MakeFile("Sounds/bell.wav");
    std::string ball = MakeFile("Images/ball.s16");
    std::string both = MakeFile("Images/both.c16");
    MakeFile("Images/both.s16");
    std::string gallery = MakeFile("Images/Gal.C16");
    TDependencyList list;
    ScanScriptDependencies({"snde \"bell\"", "  SNDL \"bell\"", "new: simp 2 3 4 \"ball\" 1 0 0",
                            "new: simp 2 3 4 \"both\" 1 0 0", "gall \"gal\" 0", "sndc \"none\"",
                            "inst snde \"quiet\"", "snde \"open", "* snde \"bell\""},
                           images, sounds, list, keywords);
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{ball, both, gallery, bell}));
}

TEST_F(PRAYCompiler, ScanNamesTheFilesItDidNotFindOnceEach) {
    std::string images = dir.Path() + "/Images/", sounds = dir.Path() + "/Sounds/";
    std::string bell = MakeFile("Sounds/bell.wav");
    TDependencyList list;
    std::vector<TMissingDependency> missing;
    ScanScriptDependencies({"snde \"bell\"", "sndc \"none\"", "gall \"gone\" 0",
                            "new: simp 2 3 4 \"gone\" 1 0 0", "sndq \"NONE\"", "outs \"x\""},
                           images, sounds, list, keywords, &missing);
    EXPECT_EQ(list.Paths(), std::vector<std::string>{bell});
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].name, "none.wav");
    EXPECT_EQ(missing[0].lookedFor, std::vector<std::string>{sounds + "none.wav"});
    EXPECT_EQ(missing[1].name, "gone.c16");
    EXPECT_EQ(missing[1].lookedFor,
              (std::vector<std::string>{images + "gone.c16", images + "gone.s16"}));
}

TEST_F(PRAYCompiler, AgentBlockTypeFollowsTheGameOrTheOption) {
    const struct {
        const char* game;
        const char* type;
    } games[] = {{"Docking Station", "DSAG"},
                 {"Creatures 3", "AGNT"},
                 {"Creatures Village", "AGNT"},
                 {"docking station", "AGNT"}};
    for (const auto& g : games)
        EXPECT_EQ(AgentBlockTypeFor(g.game), g.type) << g.game;
    for (const char* type : {"AGNT", "DSAG"})
        EXPECT_TRUE(IsAgentBlockType(type)) << type;
    for (const char* type : {"MACH", "dsag", "", "FILE"})
        EXPECT_FALSE(IsAgentBlockType(type)) << type;
    options.agentType = "DSAG";
    options.name = "Ball";
    options.saveSource = true;
    ASSERT_TRUE(CompileToPRAY({"inst"}, options, keywords, dir.File("ds.agent"), diagnostics));
    TPRAYFile back;
    ASSERT_TRUE(back.LoadFromFile(dir.File("ds.agent"), diagnostics));
    EXPECT_EQ(back.Block(0).Type(), "DSAG");
    ASSERT_TRUE(dynamic_cast<const TStandardPRAYBlock*>(&back.Block(0)));
    std::string text, error;
    ASSERT_TRUE(ReadWholeFile(dir.File("ds.agent.ps"), text, error));
    EXPECT_NE(text.find("\r\ngroup DSAG \"Ball\"\r\n"), std::string::npos) << text;
}
