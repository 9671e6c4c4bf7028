// PRAY source text and CAOS2PRAY directives built into packages, their
// refusals, and packages written as source and built back.
#include "packages/PRAYSourceBuild.h"
#include "base/FileIO.h"
#include "packages/Caos2Pray.h"
#include "packages/DescribePackage.h"
#include "packages/PRAYSourceJobs.h"
#include "packages/PRAYSourceParser.h"
#include "packages/PackageBytes.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

std::string Build(const std::string& source, const std::string& folder, std::string& error,
                  bool allowOutside = false) {
    TPRAYSourceDocument document;
    TPRAYSourceError problem;
    TPRAYFile file;
    TPRAYSourceBuildOptions options;
    options.folder = folder;
    options.allowOutsideFolder = allowOutside;
    options.maxTextFileBytes = 64;
    if (!ParsePRAYSource(source, document, problem) ||
        !BuildPRAYFromSource(document, options, file, problem)) {
        error = problem.Text("src");
        return {};
    }
    return DescribePackage(file);
}

} // namespace

TEST(PRAYSource, SnippetsBuildTheirBlocks) {
    TTempDir temp;
    std::string ignored;
    ASSERT_TRUE(WriteFileAtomically(temp.File("s.cos"), "inst\r\nendm", ignored));
    ASSERT_TRUE(WriteFileAtomically(temp.File("a.c16"), "PIX", ignored));
    struct TCase {
        const char* name;
        const char* source;
        const char* blocks;
    } cases[] = {
        {"marker in any case, no blocks", "\"EN-gb\"", ""},
        {"tags keep their kind's order",
         "\"en-GB\" group AGNT \"Ball\" \"B\" \"x\" \"A\" 5 \"C\" -7", "AGNT Ball: A=5 C=-7 B=x\n"},
        {"comments of both kinds", "(- a\n -) \"en-GB\" # note\ngroup DSAG \"D\" # tail\n\"k\" 1",
         "DSAG D: k=1\n"},
        {"escapes", R"("en-GB" group AGNT "q\"n" "s" "a\\b\nc\rd")", "AGNT q\"n: s=a\\b\nc\rd\n"},
        {"a string may span lines", "\"en-GB\" group AGNT \"a\" \"s\" \"one\ntwo\"",
         "AGNT a: s=one\ntwo\n"},
        {"@ reads a file as the value", "\"en-GB\" group AGNT \"a\" \"Script 1\" @ \"s.cos\"",
         "AGNT a: Script 1=inst\r\nendm\n"},
        {"inline blocks in source order",
         "\"en-GB\" inline FILE \"a.c16\" \"a.c16\" group AGNT \"x\" inline FILE \"b\" \"a.c16\"",
         "FILE a.c16: <PIX>\nAGNT x:\nFILE b: <PIX>\n"},
        {"windows separators", "\"en-GB\" inline FILE \"a\" \".\\\\a.c16\"", "FILE a: <PIX>\n"},
    };
    for (const TCase& c : cases) {
        std::string error;
        EXPECT_EQ(Build(c.source, temp.Path(), error), c.blocks) << c.name << ": " << error;
    }
}

TEST(PRAYSource, ProblemsNameTheirLineAndWhatWasExpected) {
    TTempDir temp;
    std::string ignored;
    ASSERT_TRUE(WriteFileAtomically(temp.File("big.txt"), std::string(65, 'x'), ignored));
    std::filesystem::create_directory(temp.File("folder"));
    struct TCase {
        const char* name;
        const char* source;
        const char* error;
    } cases[] = {
        {"no marker", "group AGNT \"a\"",
         "src line 1, column 1: expected the language marker \"en-GB\" first, found group"},
        {"group without a name", "\"en-GB\"\n\ngroup AGNT 5",
         "src line 3, column 12: expected a quoted block name after group AGNT, found the "
         "number 5"},
        {"short type", "\"en-GB\" group AGN \"a\"",
         "src line 1, column 15: expected a four-character block type after group, found AGN"},
        {"open string", "\"en-GB\"\ngroup AGNT \"a\" \"k\" \"never closed",
         "src line 2, column 20: the string that starts here is not closed"},
        {"open comment", "\"en-GB\" (- forever",
         "src line 1, column 9: the comment that starts "
         "here is not closed with -)"},
        {"tag without value", "\"en-GB\" group AGNT \"a\" \"k\" group",
         "src line 1, column 28: expected a number, a quoted string or @ \"file\" as the value "
         "of \"k\", found group"},
        {"number too large", "\"en-GB\" group AGNT \"a\" \"k\" 4294967296",
         "src line 1, column 28: 4294967296 does not fit in 32 bits"},
        {"stray word", "\"en-GB\" grop AGNT",
         "src line 1, column 9: expected group or inline, "
         "found grop"},
        {"missing file", "\"en-GB\"\ninline FILE \"a\" \"none.c16\"", "src line 2, column 1: "},
        {"directory by @", "\"en-GB\" group AGNT \"a\" \"k\" @ \"folder\"",
         "is not a readable file."},
        {"huge file by @", "\"en-GB\" group AGNT \"a\" \"k\" @ \"big.txt\"", "is too large"},
        {"climbing out", "\"en-GB\" inline FILE \"a\" \"../x\"", "is outside the source's folder"},
        {"absolute path", "\"en-GB\" inline FILE \"a\" \"/etc/hostname\"",
         "is outside the source's folder"},
        {"long block name",
         "\"en-GB\" group AGNT "
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"",
         "is too long: at most 127 characters"},
    };
    for (const TCase& c : cases) {
        std::string error;
        EXPECT_EQ(Build(c.source, temp.Path(), error), "") << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(PRAYSource, OutsideFilesOnlyWhenAllowed) {
    TTempDir temp;
    std::string ignored, error;
    std::filesystem::create_directory(temp.File("src"));
    ASSERT_TRUE(WriteFileAtomically(temp.File("shared.wav"), "W", ignored));
    EXPECT_EQ(Build("\"en-GB\" inline FILE \"w\" \"../shared.wav\"", temp.File("src"), error, true),
              "FILE w: <W>\n")
        << error;
    std::filesystem::create_symlink(temp.File("shared.wav"), temp.File("src/link.wav"));
    EXPECT_EQ(Build("\"en-GB\" inline FILE \"w\" \"link.wav\"", temp.File("src"), error), "");
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
    // The windows show the reason too, where no command-line option is.
    EXPECT_EQ(error.find("--allow-outside"), std::string::npos) << error;
}

TEST(PRAYSource, TenThousandBlocksBuild) {
    std::string source = "\"en-GB\"\n";
    for (int i = 0; i < 10000; ++i)
        source += "group EGGS \"e" + std::to_string(i) + "\" \"n\" " + std::to_string(i) + "\n";
    std::string error;
    std::string blocks = Build(source, ".", error);
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), '\n'), 10000) << error;
}

TEST(Caos2Pray, DirectivesBecomeBlocksAndTags) {
    auto linked = [](const std::string& name, std::string& text, std::string& reason) {
        if (name != "more.cos") {
            reason = "no such file";
            return false;
        }
        text = "scrp 1 2 3 4\r\nendm\r\n";
        return true;
    };
    struct TCase {
        const char* name;
        std::vector<std::string> lines;
        const char* prayFile;
        const char* blocks;
    } cases[] = {
        {"DS agent with tags and removal",
         {"*# Pray-File \"out.agents\"", "*# DS-Name \"Ball\"", "*# desc = \"A ball\"",
          "*# Agent Sprite First Image = 4", "inst", "rscr", "kill targ"},
         "out.agents",
         "DSAG Ball: Agent Type=0 Dependency Count=0 Script Count=1 Agent Sprite First Image=4 "
         "Script 1=*# Pray-File \"out.agents\"\r\n*# DS-Name \"Ball\"\r\n*# desc = \"A "
         "ball\"\r\n*# Agent Sprite First Image = 4\r\ninst\r\n Remove script=kill targ\r\n "
         "Agent Description=A ball\n"},
        {"C3 name taken from the DS name, dependencies, attach, link",
         {"*# DS-Name \"B\"", "*# C3-Name", "*# depend a.c16", "*#  Attach \"b c.wav\"",
          "*# anim = \"0 1\"", "*# Link more.cos", "*# inline FILE \"x\" \"x.bin\""},
         "",
         "DSAG B: Agent Type=0 Dependency Count=2 Dependency Category 1=2 Dependency Category 2=1 "
         "Script Count=2 Dependency 1=a.c16 Dependency 2=b c.wav Script 1=*# DS-Name \"B\"\r\n*# "
         "C3-Name\r\n*# depend a.c16\r\n*#  Attach \"b c.wav\"\r\n*# anim = \"0 1\"\r\n*# Link "
         "more.cos\r\n*# inline FILE \"x\" \"x.bin\"\r\n Script 2=scrp 1 2 3 4\r\nendm\r\n Agent "
         "Animation String=0 1\n"
         "AGNT B: (same)\nFILE b c.wav: <b c.wav>\nFILE x: <x.bin>\n"},
    };
    for (const TCase& c : cases) {
        TCaos2PrayPackage package;
        TPRAYSourceError error;
        ASSERT_TRUE(HasCaos2PrayDirectives(c.lines)) << c.name;
        ASSERT_TRUE(ReadCaos2Pray(c.lines, linked, package, error))
            << c.name << ": " << error.message;
        EXPECT_EQ(package.prayFile, c.prayFile) << c.name;
        std::string text, first;
        for (const TPRAYSourceBlock& block : package.document.blocks) {
            std::string line = block.type + " " + block.name + ":";
            if (block.isInline) {
                line += " <" + block.file + ">";
            } else {
                for (bool integers : {true, false})
                    for (const TPRAYSourceTag& tag : block.tags)
                        if (tag.isInteger == integers)
                            line += " " + tag.name + "=" +
                                    (integers ? std::to_string(tag.integer) : tag.text);
                if (first.empty())
                    first = line.substr(line.find(':'));
                else if (line.substr(line.find(':')) == first)
                    line = line.substr(0, line.find(':')) + ": (same)";
            }
            text += line + "\n";
        }
        EXPECT_EQ(text, c.blocks) << c.name;
    }
}

TEST(Caos2Pray, FaultyDirectivesNameTheirLine) {
    struct TCase {
        std::vector<std::string> lines;
        int line;
        const char* message;
    } cases[] = {
        {{"*# Pray-File \"x.agents\""}, 1, "no DS-Name, C3-Name or other -Name"},
        {{"*# DS-Name \"a\"", "*# frobnicate"}, 2, "unknown directive \"frobnicate\""},
        {{"*# DS-Name \"a\"", "*# Agent Type = twelve"}, 2, "expected a whole number"},
        {{"*# DS-Name \"a", "inst"}, 1, "a string is not closed"},
        {{"*# C3-Name"}, 1, "C3-Name without a name needs a DS-Name"},
        {{"*# DS-Name \"a\"", "*# Link gone.cos"}, 2, "cannot read the linked script"},
        {{"*# XY-Name \"a\""}, 1, "four-letter block type"},
    };
    auto none = [](const std::string&, std::string&, std::string& reason) {
        reason = "no such file";
        return false;
    };
    for (const TCase& c : cases) {
        TCaos2PrayPackage package;
        TPRAYSourceError error;
        EXPECT_FALSE(ReadCaos2Pray(c.lines, none, package, error)) << c.message;
        EXPECT_EQ(error.line, c.line) << c.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(PRAYSourceJobs, FailedBuildWritesNothing) {
    TTempDir temp;
    std::string ignored, error;
    ASSERT_TRUE(
        WriteFileAtomically(temp.File("p.txt"), "\"en-GB\" inline FILE \"a\" \"gone\"", ignored));
    ASSERT_TRUE(WriteFileAtomically(temp.File("p.agents"), "old", ignored));
    EXPECT_FALSE(BuildPRAYSourceFile(temp.File("p.txt"), temp.File("p.agents"), {}, error));
    EXPECT_NE(error.find("p.txt line 1"), std::string::npos) << error;
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(temp.File("p.agents"), kept, ignored));
    EXPECT_EQ(kept, "old");
    EXPECT_EQ(DefaultPackagePath(temp.File("p.txt")), temp.File("p.agents"));
}

// The only copy of a source is never where its package goes: not for a
// source named as a package, nor for a Pray-File naming its own script, nor
// through a second name of the file.
TEST(PRAYSourceJobs, APackageIsNeverWrittenOverItsOwnSource) {
    TTempDir temp;
    const std::string source = "\"en-GB\"\r\ngroup AGNT \"Ball\"\r\n\"Agent Type\" 0\r\n";
    const std::vector<std::string> lines = {"*# Pray-File \"ball.cos\"", "*# C3-Name \"Ball\"",
                                            "inst"};
    std::string script, ignored;
    for (const std::string& line : lines)
        script += line + "\r\n";
    ASSERT_TRUE(WriteFileAtomically(temp.File("ball.agents"), source, ignored));
    ASSERT_TRUE(WriteFileAtomically(temp.File("ball.cos"), script, ignored));
    std::filesystem::create_hard_link(temp.File("ball.agents"), temp.File("other.agents"));
    auto kept = [&](const std::string& name, const std::string& bytes) {
        std::string now;
        return ReadWholeFile(temp.File(name), now, ignored) && now == bytes;
    };

    std::string error;
    EXPECT_EQ(DefaultPackagePath(temp.File("ball.agents")), temp.File("ball.agents"));
    EXPECT_FALSE(
        BuildPRAYSourceFile(temp.File("ball.agents"), temp.File("ball.agents"), {}, error));
    EXPECT_EQ(error, "The package would be written over its own source, \"" +
                         temp.File("ball.agents") + "\"; name the package another file.");
    error.clear();
    EXPECT_FALSE(
        BuildPRAYSourceFile(temp.File("ball.agents"), temp.File("other.agents"), {}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(kept("ball.agents", source));

    std::string written;
    bool asked = false;
    error.clear();
    EXPECT_FALSE(BuildCaos2PrayScript(temp.File("ball.cos"), lines, "", {}, written, error,
                                      [&](const std::string&) { return asked = true; }));
    EXPECT_NE(error.find("over its own source"), std::string::npos) << error;
    EXPECT_FALSE(asked);
    EXPECT_TRUE(kept("ball.cos", script));

    // Another name builds as before.
    EXPECT_TRUE(BuildPRAYSourceFile(temp.File("ball.agents"), temp.File("new.agents"), {}, error))
        << error;
}

// Nor is a package written over a file it packs (a sound inlined, a script
// read by "@" or linked): that file would be replaced by the package.
TEST(PRAYSourceJobs, APackageIsNeverWrittenOverAFileItPacks) {
    TTempDir temp;
    std::string ignored;
    const std::map<std::string, std::string> files = {
        {"boing.wav", "RIFF"}, {"inst.cos", "inst\r\n"}, {"more.cos", "scrp 2 8 100 1\r\n"}};
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(WriteFileAtomically(temp.File(name), bytes, ignored));
    const std::string source = "\"en-GB\"\r\ngroup AGNT \"Ball\"\r\n\"Script 1\" @ \"inst.cos\"\r\n"
                               "inline FILE \"boing.wav\" \"boing.wav\"\r\n";
    ASSERT_TRUE(WriteFileAtomically(temp.File("ball.txt"), source, ignored));
    const std::vector<std::string> lines = {"*# C3-Name \"Ball\"", "*# Link more.cos",
                                            "*# inline FILE \"boing.wav\" \"boing.wav\"", "inst"};
    const std::string script = temp.File("ball.cos");
    for (const char* packed : {"boing.wav", "inst.cos", "more.cos"}) {
        SCOPED_TRACE(packed);
        const std::string target = temp.File(std::string("./") + packed);
        const std::string refusal = "The package would be written over \"" + target +
                                    "\", a file it packs; name the package another file.";
        std::string error;
        if (std::string(packed) != "more.cos") {
            EXPECT_FALSE(BuildPRAYSourceFile(temp.File("ball.txt"), target, {}, error));
            EXPECT_EQ(error, refusal);
        }
        if (std::string(packed) != "inst.cos") {
            std::string written;
            bool asked = false;
            error.clear();
            EXPECT_FALSE(BuildCaos2PrayScript(script, lines, target, {}, written, error,
                                              [&](const std::string&) { return asked = true; }));
            EXPECT_EQ(error, refusal);
            EXPECT_FALSE(asked);
        }
    }
    for (const auto& [name, bytes] : files) {
        std::string now;
        ASSERT_TRUE(ReadWholeFile(temp.File(name), now, ignored));
        EXPECT_EQ(now, bytes) << name;
    }
    std::string error, written;
    EXPECT_TRUE(BuildPRAYSourceFile(temp.File("ball.txt"), temp.File("new.agents"), {}, error))
        << error;
    EXPECT_TRUE(BuildCaos2PrayScript(script, lines, temp.File("c.agents"), {}, written, error))
        << error;
}

// Every real package: written as source, built again, the same blocks, tags
// and data.
TEST(PRAYSourceJobs, SamplePackagesRoundTripThroughSource) {
    const std::vector<std::string> samples = SampleFiles("agent");
    if (samples.empty())
        GTEST_SKIP() << "no sample packages on this machine";
    int seen = 0;
    for (const std::string& path : samples) {
        TDiagnostics diagnostics;
        TPRAYFile original;
        ASSERT_TRUE(original.LoadFromFile(path, diagnostics)) << path;
        TTempDir temp;
        std::vector<std::string> written, replaced;
        std::string error;
        ASSERT_TRUE(
            DecompilePRAYPackage(original, path, temp.Path(), false, written, replaced, error))
            << error;
        ASSERT_FALSE(written.empty());
        ASSERT_TRUE(BuildPRAYSourceFile(written.back(), temp.File("again.agents"), {}, error))
            << path << ": " << error;
        TPRAYFile again;
        ASSERT_TRUE(again.LoadFromFile(temp.File("again.agents"), diagnostics)) << path;
        EXPECT_EQ(DescribePackage(again), DescribePackage(original)) << path;
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

// The sample scripts that carry directives build, with stand-in bytes for the
// files they attach.
TEST(PRAYSourceJobs, SampleDirectiveScriptsBuild) {
    std::string dir = SamplesDir();
    if (dir.empty() || !std::filesystem::is_directory(dir + "/caos-samples"))
        GTEST_SKIP() << "no sample scripts on this machine";
    int built = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/caos-samples")) {
        std::string text, error;
        ASSERT_TRUE(ReadWholeFile(entry.path().string(), text, error));
        std::vector<std::string> lines = SplitLines(text);
        if (!HasCaos2PrayDirectives(lines))
            continue;
        TTempDir temp;
        TCaos2PrayPackage package;
        TPRAYSourceError problem;
        ASSERT_TRUE(ReadCaos2Pray(lines, nullptr, package, problem)) << problem.message;
        for (const TPRAYSourceBlock& block : package.document.blocks) {
            if (block.isInline) {
                ASSERT_TRUE(WriteFileAtomically(temp.File(block.file), "stand-in", error));
            }
        }
        const std::string script = temp.File("script.cos");
        ASSERT_TRUE(WriteFileAtomically(script, text, error));
        std::string written;
        ASSERT_TRUE(BuildCaos2PrayScript(script, lines, "", {}, written, error))
            << entry.path() << ": " << error;
        EXPECT_EQ(written, temp.File(package.prayFile));
        TPRAYFile result;
        TDiagnostics diagnostics;
        ASSERT_TRUE(result.LoadFromFile(written, diagnostics));
        EXPECT_EQ(result.Block(0).Type(), "DSAG");
        ++built;
    }
    EXPECT_GT(built, 0);
}

// Saving the source again over an earlier save replaces only files that
// still hold what it would write; one edited since is named.
TEST(PRAYSourceJobs, FilesBesideTheSourceThatASaveWouldReplace) {
    TPRAYFile package;
    std::string error;
    TDiagnostics diagnostics;
    TTempDir temp;
    ASSERT_TRUE(WriteFileAtomically(temp.File("in.agents"),
                                    "PRAY" + PrayBlockBytes("FILE", "ball.c16", "sprite bytes"),
                                    error));
    ASSERT_TRUE(package.LoadFromFile(temp.File("in.agents"), diagnostics));
    const std::string source = temp.File("ball.txt"), block = temp.File("ball.c16");
    using V = std::vector<std::string>;
    EXPECT_EQ(PRAYSourceFilesReplaced(package, "in.agents", source), V{});
    std::vector<std::string> written;
    ASSERT_TRUE(SavePRAYSource(package, "in.agents", source, written, error)) << error;
    EXPECT_EQ(PRAYSourceFilesReplaced(package, "in.agents", source), V{});
    ASSERT_TRUE(WriteFileAtomically(block, "edited since", error));
    EXPECT_EQ(PRAYSourceFilesReplaced(package, "in.agents", source), V{block});
    ASSERT_TRUE(
        WriteFileAtomically(source, "the source itself is the dialog's to ask about", error));
    EXPECT_EQ(PRAYSourceFilesReplaced(package, "in.agents", source), V{block});
}

// The source is the user's own file, so a save through a link to it writes
// where the link leads; a block's file takes its name from the package, so a
// link planted at that name is replaced, never written through.
TEST(PRAYSourceJobs, OnlyTheSourceIsSavedThroughALink) {
    TPRAYFile package;
    std::string error, back;
    TDiagnostics diagnostics;
    TTempDir temp, elsewhere;
    ASSERT_TRUE(WriteFileAtomically(temp.File("in.agents"),
                                    "PRAY" + PrayBlockBytes("FILE", "ball.c16", "sprite bytes"),
                                    error));
    ASSERT_TRUE(package.LoadFromFile(temp.File("in.agents"), diagnostics));
    const std::string source = elsewhere.File("ball.txt"), victim = elsewhere.File("victim");
    ASSERT_TRUE(WriteFileAtomically(source, "old source", error));
    ASSERT_TRUE(WriteFileAtomically(victim, "untouched", error));
    std::filesystem::create_symlink(source, temp.File("ball.txt"));
    std::filesystem::create_symlink(victim, temp.File("ball.c16"));
    std::vector<std::string> written;
    ASSERT_TRUE(SavePRAYSource(package, "in.agents", temp.File("ball.txt"), written, error))
        << error;
    EXPECT_TRUE(std::filesystem::is_symlink(temp.File("ball.txt")));
    ASSERT_TRUE(ReadWholeFile(source, back, error));
    EXPECT_NE(back.find("inline FILE \"ball.c16\""), std::string::npos) << back;
    EXPECT_FALSE(std::filesystem::is_symlink(temp.File("ball.c16")));
    ASSERT_TRUE(ReadWholeFile(temp.File("ball.c16"), back, error));
    EXPECT_EQ(back, "sprite bytes");
    ASSERT_TRUE(ReadWholeFile(victim, back, error));
    EXPECT_EQ(back, "untouched");
}

// A disk that fills while the source and its files are written leaves those
// of an earlier save as they were, all of them, and no temporary: a source
// left naming files of another package's data would build a mixture.
TEST(PRAYSourceJobs, ASaveThatDoesNotFitLeavesEveryFileAsItWas) {
    TTempDir temp;
    std::string error;
    TDiagnostics diagnostics;
    const std::string packagePath = temp.File("in.agents");
    ASSERT_TRUE(WriteFileAtomically(packagePath,
                                    "PRAY" + PrayBlockBytes("FILE", "small.wav", "w") +
                                        PrayBlockBytes("FILE", "big.c16", std::string(5000, 'b')),
                                    error));
    TPRAYFile package;
    ASSERT_TRUE(package.LoadFromFile(packagePath, diagnostics));
    const struct {
        const char* what;
        std::function<bool(const std::string& folder, std::vector<std::string>& written)> save;
    } ways[] = {
        {"Save as PRAY Source",
         [&](const std::string& folder, std::vector<std::string>& written) {
             return SavePRAYSource(package, "in.agents", folder + "/in.txt", written, error);
         }},
        {"pray decompile --overwrite",
         [&](const std::string& folder, std::vector<std::string>& written) {
             std::vector<std::string> replaced;
             return DecompilePRAYPackage(package, packagePath, folder, true, written, replaced,
                                         error);
         }},
    };
    for (const auto& way : ways) {
        TTempDir out;
        const std::map<std::string, std::string> before = {
            {"big.c16", "old big"}, {"in.txt", "old source"}, {"small.wav", "old w"}};
        for (const auto& [name, bytes] : before)
            ASSERT_TRUE(WriteFileAtomically(out.File(name), bytes, error));
        std::vector<std::string> written;
        bool saved;
        {
            TFileSizeLimit full(1000);
            saved = way.save(out.Path(), written);
        }
        EXPECT_FALSE(saved) << way.what;
        EXPECT_EQ(error, "Cannot write \"" + out.File("big.c16") +
                             "\": File too large. Nothing was written.")
            << way.what;
        EXPECT_EQ(written, std::vector<std::string>{}) << way.what;
        std::map<std::string, std::string> after;
        for (const std::string& name : FolderEntries(out.Path())) {
            std::string bytes;
            ReadWholeFile(out.File(name), bytes, error);
            after[name] = bytes;
        }
        EXPECT_EQ(after, before) << way.what;
    }
}
