// The registry stand-ins: the in-memory tree, the .reg and Wine text forms,
// the file store and the mapping of Windows paths into a Wine prefix.
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "platform/RegFile.h"
#include "platform/RegFileStore.h"
#include "platform/RegistryTree.h"
#include "platform/WinePrefix.h"
#include "platform/Wow64View.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <random>
#include <unistd.h>

namespace {

const char* const kSystemReg = "WINE REGISTRY Version 2\n"
                               ";; All keys relative to \\\\Machine\n"
                               "\n"
                               "#arch=win32\n"
                               "\n"
                               "[Software\\\\CyberLife Technology\\\\Creatures 3] 1700000000\n"
                               "#time=1d9a1b2c3d4e5f6\n"
                               "\"Backgrounds Directory\"=\"C:\\\\Program Files\\\\Creatures "
                               "3\\\\Backgrounds\\\\\"\n"
                               "\"Main Directory\"=str(2):\"C:\\\\Program Files\\\\Creatures 3\"\n"
                               "\"Blob\"=hex:01,02,\\\n"
                               "  03,04\n"
                               "\"Version\"=dword:0000000a\n"
                               "\"Caf\\x00e9\"=\"na\\\"me\\x263a\"\n"
                               "\n"
                               "[Software\\\\Cyberlife Technology\\\\Creatures 2] 1700000000\n"
                               "\n"
                               "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 17\n"
                               "@=\"default\"\n";

TEST(RegistryTreeTest, KeysCompareWithoutCaseAndValuesKeepTheirType) {
    TRegistryTree tree;
    ASSERT_TRUE(tree.CreateKey("Software\\Zizuzudi Zodu\\Orvo"));
    EXPECT_TRUE(tree.KeyExists("\\SOFTWARE\\zizuzudi zodu\\orvo\\"));
    EXPECT_FALSE(tree.KeyExists("Software\\Zizuzudi"));
    ASSERT_TRUE(tree.WriteString("software\\zizuzudi zodu\\orvo", "GameName", "Creatures 3"));
    ASSERT_TRUE(tree.WriteInteger("Software\\Zizuzudi Zodu\\Orvo", "ColorCode", 1));
    EXPECT_FALSE(tree.WriteString("Software\\Absent", "GameName", "x"));

    std::string text;
    int32_t number = 0;
    EXPECT_EQ(tree.ReadString("Software\\Zizuzudi Zodu\\Orvo", "GAMENAME", text), TRegRead::Ok);
    EXPECT_EQ(text, "Creatures 3");
    EXPECT_EQ(tree.ReadInteger("Software\\Zizuzudi Zodu\\Orvo", "GameName", number),
              TRegRead::WrongType);
    EXPECT_EQ(tree.ReadString("Software\\Zizuzudi Zodu\\Orvo", "ColorCode", text),
              TRegRead::WrongType);
    EXPECT_EQ(tree.ReadInteger("Software\\Zizuzudi Zodu\\Orvo", "ColorCode", number), TRegRead::Ok);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(tree.ReadInteger("Software\\Zizuzudi Zodu\\Orvo", "AutoIndent", number),
              TRegRead::Missing);
}

TEST(RegistryTreeTest, ValuesKeepTheirFirstPlaceAndSpellingWhenSetAgain) {
    TRegistryTree tree;
    ParseRegText("REGEDIT4\n[K]\n\"B\"=\"1\"\n\"a\"=\"2\"\n\"C\"=\"3\"\n\"b\"=dword:4\n\n", "",
                 tree);
    ASSERT_TRUE(tree.WriteString("k", "A", "5"));
    std::vector<std::string> names;
    for (const auto& [name, value] : tree.Find("K")->Values())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "C"}));
    int32_t number = 0;
    std::string text;
    EXPECT_EQ(tree.ReadInteger("K", "B", number), TRegRead::Ok);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(tree.ReadString("K", "a", text), TRegRead::Ok);
    EXPECT_EQ(text, "5");
    EXPECT_EQ(FormatRegText(tree, "HKEY_CURRENT_USER"),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"B\"=dword:00000004\r\n\"a\"=\"5\"\r\n"
              "\"C\"=\"3\"\r\n\r\n");
}

TEST(RegFileTest, ReadsAWinePrefixSystemReg) {
    TRegistryTree tree;
    const TRegParseResult result = ParseRegText(kSystemReg, "", tree);
    EXPECT_TRUE(result.recognised);
    EXPECT_EQ(result.skippedLines, 0);
    EXPECT_EQ(tree.SubKeyNames("\\Software\\Cyberlife Technology"),
              (std::vector<std::string>{"Creatures 2", "Creatures 3"}));
    EXPECT_TRUE(tree.KeyExists("\\Software\\Millennium Interactive\\Creatures\\1.0"));

    const std::string key = "Software\\CyberLife Technology\\Creatures 3";
    std::string text;
    int32_t number = 0;
    ASSERT_EQ(tree.ReadString(key, "Backgrounds Directory", text), TRegRead::Ok);
    EXPECT_EQ(text, "C:\\Program Files\\Creatures 3\\Backgrounds\\");
    ASSERT_EQ(tree.ReadString(key, "Main Directory", text), TRegRead::Ok);
    EXPECT_EQ(text, "C:\\Program Files\\Creatures 3");
    EXPECT_EQ(tree.ReadString(key, "Blob", text), TRegRead::WrongType);
    ASSERT_EQ(tree.ReadInteger(key, "Version", number), TRegRead::Ok);
    EXPECT_EQ(number, 10);
    ASSERT_EQ(tree.ReadString(key, "Caf\xE9", text), TRegRead::Ok);
    EXPECT_EQ(text, "na\"me?");
    ASSERT_EQ(tree.ReadString("Software\\Millennium Interactive\\Creatures\\1.0", "", text),
              TRegRead::Ok);
    EXPECT_EQ(text, "default");
}

// Start-up reads a Wine prefix's keys in whatever order its file lists them:
// any order gives the same tree, enumerated and written alike.
TEST(RegFileTest, KeysInAnyFileOrderGiveTheSameTree) {
    // In registry order: by name without regard to case (letters as lower
    // case, other bytes as signed).
    const std::vector<std::string> keys = {
        "Software\\\\Classes\\\\\xE9t\xE9",
        "Software\\\\Classes\\\\.cos",
        "Software\\\\Classes\\\\Alpha",
        "Software\\\\Classes\\\\beta",
        "Software\\\\Classes\\\\beta\\\\Shell",
        "Software\\\\Classes\\\\beta\\\\Shell\\\\Open",
        "Software\\\\Classes\\\\Beta2",
        "Software\\\\Classes\\\\GAMMA",
        "Software\\\\Classes\\\\{10}",
        "Software\\\\Classes\\\\{5}",
        "Software\\\\CyberLife Technology\\\\Creatures 3",
        "Software\\\\CyberLife Technology\\\\docking station",
        "Software\\\\Wine",
    };
    std::vector<std::string> blocks;
    for (size_t i = 0; i < keys.size(); ++i)
        blocks.push_back("[" + keys[i] + "] 1\n@=\"" + std::to_string(i) + "\"\n\n");
    auto read = [](const std::vector<std::string>& listed) {
        std::string text = "WINE REGISTRY Version 2\n\n";
        for (const std::string& block : listed)
            text += block;
        auto tree = std::make_unique<TRegistryTree>();
        EXPECT_EQ(ParseRegText(text, "", *tree).skippedLines, 0);
        return tree;
    };
    const std::unique_ptr<TRegistryTree> inOrder = read(blocks);
    EXPECT_EQ(inOrder->SubKeyNames("Software\\Classes"),
              (std::vector<std::string>{"\xE9t\xE9", ".cos", "Alpha", "beta", "Beta2", "GAMMA",
                                        "{10}", "{5}"}));
    EXPECT_EQ(inOrder->SubKeyNames("software\\classes\\BETA"), std::vector<std::string>{"Shell"});
    EXPECT_EQ(inOrder->SubKeyNames("Software"),
              (std::vector<std::string>{"Classes", "CyberLife Technology", "Wine"}));
    const std::string written = FormatRegText(*inOrder, "HKEY_LOCAL_MACHINE");
    // A key's subkeys follow it before its next sibling.
    const size_t beta = written.find("[HKEY_LOCAL_MACHINE\\Software\\Classes\\beta]\r\n");
    const size_t shell = written.find("[HKEY_LOCAL_MACHINE\\Software\\Classes\\beta\\Shell]");
    ASSERT_NE(shell, std::string::npos);
    EXPECT_LT(beta, shell);
    EXPECT_LT(shell, written.find("[HKEY_LOCAL_MACHINE\\Software\\Classes\\Beta2]"));

    std::mt19937 random(7);
    std::vector<std::string> listed = blocks;
    for (int round = 0; round < 20; ++round) {
        std::shuffle(listed.begin(), listed.end(), random);
        const std::unique_ptr<TRegistryTree> shuffled = read(listed);
        for (const char* key : {"", "Software", "Software\\Classes", "Software\\Classes\\beta",
                                "Software\\CyberLife Technology"})
            EXPECT_EQ(shuffled->SubKeyNames(key), inOrder->SubKeyNames(key)) << key;
        EXPECT_EQ(FormatRegText(*shuffled, "HKEY_LOCAL_MACHINE"), written) << round;
    }
}

TEST(RegFileTest, RegeditTextRoundTripsUnderItsRoot) {
    TRegistryTree tree;
    tree.CreateKey("Software\\Zizuzudi Zodu\\Orvo");
    tree.WriteString("Software\\Zizuzudi Zodu\\Orvo", "RecentFile1", "c:\\my \"agents\"\\a.cos");
    tree.WriteString("Software\\Zizuzudi Zodu\\Orvo", "Odd", "line\nbreak\r");
    tree.WriteInteger("Software\\Zizuzudi Zodu\\Orvo", "AutoIndent", -1);
    const std::string text = FormatRegText(tree, "HKEY_CURRENT_USER");
    const std::string head =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Zizuzudi Zodu\\Orvo]\r\n\"RecentFile1\"=";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("\"AutoIndent\"=dword:ffffffff\r\n"), std::string::npos);

    TRegistryTree back;
    ASSERT_TRUE(ParseRegText(text, "HKEY_CURRENT_USER", back).recognised);
    std::string value;
    int32_t number = 0;
    ASSERT_EQ(back.ReadString("Software\\Zizuzudi Zodu\\Orvo", "RecentFile1", value), TRegRead::Ok);
    EXPECT_EQ(value, "c:\\my \"agents\"\\a.cos");
    ASSERT_EQ(back.ReadString("Software\\Zizuzudi Zodu\\Orvo", "Odd", value), TRegRead::Ok);
    EXPECT_EQ(value, "line\nbreak\r");
    ASSERT_EQ(back.ReadInteger("Software\\Zizuzudi Zodu\\Orvo", "AutoIndent", number),
              TRegRead::Ok);
    EXPECT_EQ(number, -1);
    // Keys of another root are not this store's.
    TRegistryTree machine;
    ParseRegText(text, "HKEY_LOCAL_MACHINE", machine);
    EXPECT_FALSE(machine.KeyExists("Software"));
}

TEST(RegFileTest, DamagedTextIsPassedOverLineByLine) {
    struct TCase {
        const char* body;
        int skipped;
    };
    const TCase cases[] = {
        {"[HKEY_CURRENT_USER\\K\n\"A\"=\"x\"\n", 1}, // key without its bracket: values dropped
        {"[HKEY_CURRENT_USER\\K]\n\"A=\"x\"\n", 1},  // name never closed
        {"[HKEY_CURRENT_USER\\K]\n\"A\"=\"x\n", 1},  // string never closed
        {"[HKEY_CURRENT_USER\\K]\n\"A\"=dword:123456789\n", 1},
        {"[HKEY_CURRENT_USER\\K]\n\"A\"=dword:xyz\n", 1},
        {"[HKEY_CURRENT_USER\\K]\n\"A\"\n", 1},
        {"[HKEY_CURRENT_USER\\K]\n\"A\"=\\\n", 1},
        {"[HKEY_CURRENT_USER\\K]\ngarbage\n\"A\"=\"x\\", 2}, // and an escape at the very end
        {"[HKEY_CURRENT_USER\\K]\n\"A\"=hex:01,\\", 1},      // its last line is missing
        {"[-HKEY_CURRENT_USER\\K]\n\"A\"=\"x\"\n", 0},
    };
    for (const TCase& c : cases) {
        TRegistryTree tree;
        const TRegParseResult result =
            ParseRegText(std::string("REGEDIT4\n") + c.body, "HKEY_CURRENT_USER", tree);
        EXPECT_TRUE(result.recognised) << c.body;
        EXPECT_EQ(result.skippedLines, c.skipped) << c.body;
        std::string value;
        EXPECT_NE(tree.ReadString("K", "A", value), TRegRead::Ok) << c.body;
    }
    TRegistryTree tree;
    EXPECT_FALSE(ParseRegText("not a registry\n[K]\n", "", tree).recognised);
    EXPECT_FALSE(ParseRegText("", "", tree).recognised);
    EXPECT_FALSE(tree.KeyExists("K"));
}

// A registry key lies at most 512 levels deep; a key line deeper than that,
// which a file under a megabyte can hold, is passed over rather than built
// into a tree whose every walk (freeing it, writing it) would go as deep.
TEST(RegFileTest, AKeyDeeperThanTheRegistryAllowsIsPassedOver) {
    const auto deep = [](int levels) {
        std::string path = "Software\\\\Cyberlife Technology";
        for (int i = 2; i < levels; ++i)
            path += "\\\\a";
        return path;
    };
    for (const auto& [levels, kept] : {std::pair{512, true}, {513, false}, {300000, false}}) {
        auto tree = std::make_unique<TRegistryTree>();
        const TRegParseResult result = ParseRegText(
            "WINE REGISTRY Version 2\n\n[" + deep(levels) + "] 1\n\"A\"=\"x\"\n\n", "", *tree);
        EXPECT_EQ(result.skippedLines, kept ? 0 : 1) << levels;
        EXPECT_EQ(tree->KeyExists("Software\\Cyberlife Technology"), kept) << levels;
        std::string text = FormatRegText(*tree, "HKEY_CURRENT_USER");
        EXPECT_EQ(text.find("\"A\"=\"x\"") != std::string::npos, kept) << levels;
        tree.reset();
    }
    TRegistryTree tree;
    std::string path = "K";
    for (int i = 1; i < 512; ++i)
        path += "\\K";
    EXPECT_TRUE(tree.CreateKey(path));
    EXPECT_FALSE(tree.CreateKey(path + "\\K"));
    EXPECT_FALSE(tree.KeyExists(path + "\\K"));
}

TEST(RegFileStoreTest, CommitsAtomicallyAndLoadsBack) {
    TTempDir dir;
    const std::string path = dir.File("config/Orvo/Orvo.reg");
    {
        TRegFileStore store(path, "HKEY_CURRENT_USER", true, 1 << 20);
        std::string error;
        ASSERT_TRUE(store.Load(error)) << error; // no file yet: an empty store
        EXPECT_FALSE(store.KeyExists("Software"));
        ASSERT_TRUE(store.CreateKey("Software\\Zizuzudi Zodu\\Orvo"));
        ASSERT_TRUE(store.WriteString("Software\\Zizuzudi Zodu\\Orvo", "GameName", "C2"));
        ASSERT_TRUE(store.Commit(error)) << error;
    }
    TRegFileStore store(path, "HKEY_CURRENT_USER", true, 1 << 20);
    std::string error, value;
    ASSERT_TRUE(store.Load(error)) << error;
    ASSERT_EQ(store.ReadString("Software\\Zizuzudi Zodu\\Orvo", "GameName", value), TRegRead::Ok);
    EXPECT_EQ(value, "C2");
}

TEST(RegFileStoreTest, RefusesWhatItCannotHold) {
    TTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir.File("blocker"), "x", error));
    TRegFileStore blocked(dir.File("blocker/Orvo/Orvo.reg"), "HKEY_CURRENT_USER", true, 1 << 20);
    ASSERT_TRUE(blocked.CreateKey("Software\\Zizuzudi Zodu\\Orvo"));
    EXPECT_FALSE(blocked.Commit(error));
    EXPECT_EQ(error.rfind("Cannot create the folder \"" + dir.File("blocker/Orvo") + "\": ", 0), 0u)
        << error;

    ASSERT_TRUE(WriteFileAtomically(dir.File("junk.reg"), "\x01\x02 junk", error));
    TRegFileStore junk(dir.File("junk.reg"), "HKEY_CURRENT_USER", true, 1 << 20);
    EXPECT_FALSE(junk.Load(error));
    EXPECT_NE(error.find("junk.reg"), std::string::npos);
    // The damaged file is kept aside, so the settings written at exit do not
    // destroy it.
    EXPECT_NE(error.find("It has been kept as " + dir.File("junk.reg.bak")), std::string::npos);
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(dir.File("junk.reg.bak"), kept, error));
    EXPECT_EQ(kept, "\x01\x02 junk");
    EXPECT_FALSE(FileExists(dir.File("junk.reg")));
    // Damaged again later: the file kept the first time stays as it was.
    ASSERT_TRUE(WriteFileAtomically(dir.File("junk.reg"), "\x03 more junk", error));
    EXPECT_FALSE(junk.Load(error));
    EXPECT_NE(error.find("It has been kept as " + dir.File("junk.reg.bak2") + "."),
              std::string::npos)
        << error;
    ASSERT_TRUE(ReadWholeFile(dir.File("junk.reg.bak"), kept, error));
    EXPECT_EQ(kept, "\x01\x02 junk");
    ASSERT_TRUE(ReadWholeFile(dir.File("junk.reg.bak2"), kept, error));
    EXPECT_EQ(kept, "\x03 more junk");

    ASSERT_TRUE(WriteFileAtomically(dir.File("big.reg"), std::string(100, ';'), error));
    TRegFileStore big(dir.File("big.reg"), "", false, 10);
    EXPECT_FALSE(big.Load(error));

    TRegFileStore readOnly(dir.File("system.reg"), "", false, 1 << 20);
    EXPECT_FALSE(readOnly.CreateKey("Software"));
    EXPECT_FALSE(readOnly.Commit(error));
}

// A writable store rewrites its file at the next commit, so a file it could
// not read whole is kept aside first, as it was; what could be read of it is
// used, so one damaged line loses no other setting. A read-only store reads
// what it can and says nothing.
TEST(RegFileStoreTest, AWritableStoreKeepsADamagedFileAsideAndUsesWhatItRead) {
    struct TCase {
        const char* what;
        const char* text;
        const char* damage; // nullptr: sound
    };
    const TCase cases[] = {
        {"whole", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"x\"\r\n\r\n", nullptr},
        {"LF line ends", "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"A\"=\"x\"\n\n", nullptr},
        {"cut after a value", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"x\"\r\n",
         "it is cut short"},
        {"cut in a value", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"x\"\r\n\"B\"=dwo",
         "line 5 cannot be read and it is cut short"},
        {"a line not understood",
         "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"x\"\r\n\x7f\x7f\r\n\r\n",
         "line 5 cannot be read"},
        {"three lines not understood",
         "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"B\"=\"x\r\n\"A\"=\"x\"\r\n?\r\n?\r\n\r\n",
         "3 lines cannot be read, the first of them line 4"},
        {"no header", "[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"x\"\r\n\r\n",
         "its first line is not REGEDIT4"},
        {"no header, cut short", "\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"x\"",
         "its first line is not REGEDIT4 and it is cut short"},
    };
    for (const TCase& c : cases) {
        for (bool writable : {true, false}) {
            const std::string what =
                c.what + std::string(writable ? " (writable)" : " (read only)");
            TTempDir dir;
            const std::string path = dir.File("a.reg");
            std::string error, value;
            ASSERT_TRUE(WriteFileAtomically(path, c.text, error));
            TRegFileStore store(path, "HKEY_CURRENT_USER", writable, 1 << 20);
            const bool damaged = writable && c.damage;
            error.clear();
            EXPECT_EQ(store.Load(error), !damaged) << what;
            EXPECT_EQ(error, damaged ? "The file " + path + " is damaged: " + c.damage +
                                           ". What could be read of it is used; the file as it "
                                           "was has been kept as " +
                                           path + ".bak."
                                     : "")
                << what;
            EXPECT_EQ(store.ReadString("K", "A", value), TRegRead::Ok) << what;
            EXPECT_EQ(value, "x") << what;
            std::string kept;
            EXPECT_EQ(ReadWholeFile(path + ".bak", kept, error), damaged) << what;
            EXPECT_EQ(kept, damaged ? c.text : "") << what;
            // The damaged file stays where it was until the next commit.
            ASSERT_TRUE(ReadWholeFile(path, kept, error)) << what;
            EXPECT_EQ(kept, c.text) << what;
            if (!writable)
                continue;
            ASSERT_TRUE(store.Commit(error)) << what << ": " << error;
            TRegFileStore again(path, "HKEY_CURRENT_USER", true, 1 << 20);
            EXPECT_TRUE(again.Load(error)) << what << ": " << error;
            EXPECT_EQ(again.ReadString("K", "A", value), TRegRead::Ok) << what;
        }
    }
}

// Two Orvos that exit one after the other: each writes what it wrote over the
// file as it is then, so what only the first wrote (a value of a newer
// version, a key of its own) survives the second's exit, and where both
// wrote a value the later one wins.
TEST(RegFileStoreTest, ACommitKeepsWhatAnotherStoreCommittedSinceItLoaded) {
    TTempDir dir;
    const std::string path = dir.File("Orvo.reg");
    const std::string key = "Software\\Zizuzudi Zodu\\Orvo";
    std::string error, value;
    TRegFileStore first(path, "HKEY_CURRENT_USER", true, 1 << 20);
    TRegFileStore second(path, "HKEY_CURRENT_USER", true, 1 << 20);
    ASSERT_TRUE(first.Load(error) && second.Load(error)) << error;
    ASSERT_TRUE(first.CreateKey(key) && first.WriteString(key, "GameName", "Creatures 2") &&
                first.WriteInteger(key, "NewerSetting", 7) && first.CreateKey("Software\\Other") &&
                first.WriteString("Software\\Other", "A", "x"));
    ASSERT_TRUE(first.Commit(error)) << error;
    ASSERT_TRUE(second.CreateKey(key) && second.WriteString(key, "GameName", "Creatures 3"));
    ASSERT_TRUE(second.Commit(error)) << error;

    TRegFileStore after(path, "HKEY_CURRENT_USER", true, 1 << 20);
    ASSERT_TRUE(after.Load(error)) << error;
    EXPECT_EQ(after.ReadString(key, "GameName", value), TRegRead::Ok);
    EXPECT_EQ(value, "Creatures 3");
    int32_t number = 0;
    EXPECT_EQ(after.ReadInteger(key, "NewerSetting", number), TRegRead::Ok);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(after.ReadString("Software\\Other", "A", value), TRegRead::Ok);
    EXPECT_EQ(value, "x");
    // The second store itself holds what it wrote, as before.
    EXPECT_EQ(second.ReadString(key, "GameName", value), TRegRead::Ok);
    EXPECT_EQ(value, "Creatures 3");
}

// Where the damaged file cannot be kept aside, it is not replaced either.
TEST(RegFileStoreTest, ADamagedFileThatCannotBeKeptAsideIsNotReplaced) {
    const struct {
        const char* what;
        const char* text;
        const char* start; // of the error, after the file's name
    } cases[] = {
        {"damaged", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"x\"\r\n",
         " is damaged: it is cut short. It could not be kept aside ("},
        {"not a registry file", "\x01\x02 junk",
         " is not a registry file. It could not be kept aside ("},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string path = dir.File("a.reg");
        std::string error, kept;
        ASSERT_TRUE(WriteFileAtomically(path, c.text, error));
        // Every backup name is taken by a folder, which no backup can replace.
        std::filesystem::create_directory(path + ".bak");
        for (int n = 2; n <= 100; ++n)
            std::filesystem::create_directory(path + ".bak" + std::to_string(n));
        TRegFileStore store(path, "HKEY_CURRENT_USER", true, 1 << 20);
        EXPECT_FALSE(store.Load(error));
        EXPECT_EQ(error.rfind("The file " + path + c.start, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find("), so Orvo will not replace it."), std::string::npos)
            << c.what << ": " << error;
        ASSERT_TRUE(store.CreateKey("K"));
        ASSERT_TRUE(store.WriteString("K", "A", "y"));
        EXPECT_FALSE(store.Commit(error)) << c.what;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
        ASSERT_TRUE(ReadWholeFile(path, kept, error));
        EXPECT_EQ(kept, c.text) << c.what;
    }
}

// A folder, or anything else, at a backup name is passed over like a file.
TEST(RegFileStoreTest, ABackupNameTakenByAFolderIsPassedOver) {
    for (const char* text : {"\x01\x02 junk", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n"}) {
        TTempDir dir;
        const std::string path = dir.File("a.reg");
        std::string error, kept;
        ASSERT_TRUE(WriteFileAtomically(path, text, error));
        std::filesystem::create_directory(path + ".bak");
        TRegFileStore store(path, "HKEY_CURRENT_USER", true, 1 << 20);
        EXPECT_FALSE(store.Load(error));
        EXPECT_NE(error.find("kept as " + path + ".bak2."), std::string::npos) << error;
        ASSERT_TRUE(ReadWholeFile(path + ".bak2", kept, error)) << error;
        EXPECT_EQ(kept, text);
    }
}

TEST(Wow64ViewTest, AWin64PrefixShowsTheGamesKeysAsA32BitProgramSeesThem) {
    auto tree = std::make_unique<TRegistryTree>();
    ParseRegText("WINE REGISTRY Version 2\n#arch=win64\n"
                 "[Software\\\\Wow6432Node\\\\CyberLife Technology\\\\Creatures 3] 1\n"
                 "\"Backgrounds Directory\"=\"C:\\\\Bg\"\n"
                 "[Software\\\\Wow6432Node\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n"
                 "[Software\\\\Cyberlife Technology\\\\Docking Station] 1\n"
                 "[Software\\\\Wine] 1\n\"Version\"=dword:7\n",
                 "", *tree);
    TWow64View view(std::move(tree));
    EXPECT_EQ(view.SubKeyNames("\\Software\\Cyberlife Technology"),
              std::vector<std::string>{"Creatures 3"});
    EXPECT_TRUE(view.KeyExists("\\Software\\Millennium Interactive\\Creatures\\1.0"));
    std::string text;
    ASSERT_EQ(view.ReadString("Software\\Cyberlife Technology\\Creatures 3",
                              "Backgrounds Directory", text),
              TRegRead::Ok);
    EXPECT_EQ(text, "C:\\Bg");
    int32_t number = 0;
    EXPECT_EQ(view.ReadInteger("Software\\Wine", "Version", number), TRegRead::Ok);
    EXPECT_FALSE(view.CreateKey("Software\\Orvo"));
    EXPECT_FALSE(view.WriteString("Software\\Wine", "Version", "8"));
}

class WinePrefixTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(
            dir_.File("drive_c/Program Files/Creatures 3/Backgrounds"));
        std::filesystem::create_directories(dir_.File("dosdevices"));
        old_ = std::getenv("WINEPREFIX") ? std::getenv("WINEPREFIX") : "";
        setenv("WINEPREFIX", dir_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (old_.empty())
            unsetenv("WINEPREFIX");
        else
            setenv("WINEPREFIX", old_.c_str(), 1);
    }
    TTempDir dir_;
    std::string old_;
};

// Without a usable $HOME (unset, as under some service managers, or
// relative) the home folder is the one the user's account names, never a
// folder under wherever Orvo was started.
TEST(WinePrefixHomeTest, WithoutAUsableHomeTheAccountsHomeFolderIsUsed) {
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    const char* oldPrefix = std::getenv("WINEPREFIX");
    const std::string savedPrefix = oldPrefix ? oldPrefix : "";
    unsetenv("WINEPREFIX");
    const passwd* account = getpwuid(getuid());
    ASSERT_TRUE(account && account->pw_dir && *account->pw_dir);
    const std::string own = account->pw_dir;
    for (const char* home : {static_cast<const char*>(nullptr), "", "home", "./x"}) {
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(UserHomeFolder(), own) << (home ? home : "(unset)");
        EXPECT_EQ(WinePrefixFolder(), own + "/.wine") << (home ? home : "(unset)");
    }
    setenv("HOME", "/somewhere/else", 1);
    EXPECT_EQ(UserHomeFolder(), "/somewhere/else");
    setenv("HOME", savedHome.c_str(), 1);
    if (oldPrefix)
        setenv("WINEPREFIX", savedPrefix.c_str(), 1);
}

TEST_F(WinePrefixTest, WindowsPathsMapIntoDriveCWithoutRegardToCase) {
    EXPECT_EQ(WinePrefixFolder(), dir_.Path());
    EXPECT_EQ(MapWindowsPath("C:\\PROGRAM FILES\\creatures 3\\backgrounds\\"),
              dir_.File("drive_c/Program Files/Creatures 3/Backgrounds/"));
    EXPECT_EQ(MapWindowsPath("c:\\Program Files\\Creatures 3\\Backgrounds\\new.blk"),
              dir_.File("drive_c/Program Files/Creatures 3/Backgrounds/new.blk"));
    EXPECT_EQ(MapWindowsPath("D:\\Games"), dir_.File("dosdevices/d:/Games"));
    EXPECT_EQ(ResolvePathIgnoringCase(dir_.File("DRIVE_C/program files")),
              dir_.File("drive_c/Program Files"));
}

// Windows takes ".." at a drive's root as the root itself, so a folder named
// in the prefix's registry never leads out of its drive.
TEST_F(WinePrefixTest, DotDotInAWindowsPathStaysOnItsDrive) {
    const struct {
        const char* windows;
        const char* mapped; // under the prefix
    } cases[] = {
        {"C:\\..\\..\\..\\..\\etc\\", "drive_c/etc/"},
        {"C:\\Program Files\\..\\..\\..\\etc", "drive_c/etc"},
        {"C:\\Program Files\\.\\Creatures 3\\..\\Creatures 3\\backgrounds\\",
         "drive_c/Program Files/Creatures 3/Backgrounds/"},
        {"C:\\\\Program Files\\\\", "drive_c/Program Files/"},
        {"C:..\\..", "drive_c/"},
        {"D:\\..\\..\\Games", "dosdevices/d:/Games"},
        {"..\\..\\..\\etc", "etc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapWindowsPath(c.windows), dir_.File(c.mapped)) << c.windows;
}

// A relative XDG_CONFIG_HOME names no folder of its own (the desktop's rule):
// taken as it stood, the settings would follow wherever Orvo was started.
TEST(DefaultStoresTest, ARelativeConfigFolderIsPassedOverForTheHomeFolder) {
    TTempDir home, work;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::filesystem::path oldWork = std::filesystem::current_path();
    setenv("HOME", home.Path().c_str(), 1);
    std::filesystem::current_path(work.Path());
    std::string error;
    for (const char* config : {"config", "./config", ""}) {
        setenv("XDG_CONFIG_HOME", config, 1);
        TDiagnostics diagnostics;
        const std::unique_ptr<TRegistry> store = MakeDefaultUserRegistry(diagnostics);
        ASSERT_TRUE(store->CreateKey("Software\\Zizuzudi Zodu\\Orvo"));
        ASSERT_TRUE(store->WriteString("Software\\Zizuzudi Zodu\\Orvo", "GameName", config));
        EXPECT_TRUE(store->Commit(error)) << config << ": " << error;
        EXPECT_TRUE(FileExists(home.File(".config/Orvo/Orvo.reg"))) << config;
        EXPECT_TRUE(FolderEntries(work.Path()).empty()) << config;
        std::filesystem::remove_all(home.File(".config"));
    }
    std::filesystem::current_path(oldWork);
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(DefaultStoresTest, SettingsLiveUnderXdgConfigAndGamesInTheWinePrefix) {
    TTempDir config, prefix;
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(prefix.File("system.reg"),
                                    "WINE REGISTRY Version 2\n#arch=win64\n"
                                    "[Software\\\\Wow6432Node\\\\Cyberlife Technology\\\\"
                                    "Creatures 3] 1\n",
                                    error));
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("WINEPREFIX", prefix.Path().c_str(), 1);

    TDiagnostics diagnostics;
    const std::unique_ptr<TRegistry> machine = MakeDefaultMachineRegistry(diagnostics, {});
    EXPECT_EQ(machine->SubKeyNames("\\Software\\Cyberlife Technology"),
              std::vector<std::string>{"Creatures 3"});
    EXPECT_FALSE(machine->CreateKey("Software\\Orvo"));

    const std::unique_ptr<TRegistry> store = MakeDefaultUserRegistry(diagnostics);
    EXPECT_TRUE(diagnostics.Empty());
    TRegistry& user = *store;
    ASSERT_TRUE(user.CreateKey("Software\\Zizuzudi Zodu\\Orvo"));
    ASSERT_TRUE(user.WriteString("Software\\Zizuzudi Zodu\\Orvo", "GameName", "Creatures 3"));
    ASSERT_TRUE(user.Commit(error)) << error;
    std::string text;
    ASSERT_TRUE(ReadWholeFile(config.File("Orvo/Orvo.reg"), text, error)) << error;
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Zizuzudi Zodu\\Orvo]\r\n"
                        "\"GameName\"=\"Creatures 3\""),
              std::string::npos);
}

// The stores are made before any window can show a box: their problems come
// back to the caller, never through the process-wide sink.
TEST(DefaultStoresTest, LoadingProblemsComeBackAsWarnings) {
    TTempDir config, prefix;
    std::string error;
    std::filesystem::create_directories(config.File("Orvo"));
    ASSERT_TRUE(WriteFileAtomically(config.File("Orvo/Orvo.reg"), "REGEDIT4\r\n[HKEY_CU", error));
    ASSERT_TRUE(WriteFileAtomically(prefix.File("system.reg"), std::string(3, '\0'), error));
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("WINEPREFIX", prefix.Path().c_str(), 1);

    TDiagnostics diagnostics;
    EXPECT_FALSE(MakeDefaultUserRegistry(diagnostics)->KeyExists("Software"));
    EXPECT_FALSE(MakeDefaultMachineRegistry(diagnostics, {})->KeyExists("Software"));
    ASSERT_EQ(diagnostics.Count(), 2u);
    const std::string settings = config.File("Orvo/Orvo.reg");
    EXPECT_EQ(diagnostics.Items()[0].text,
              "The file " + settings +
                  " is damaged: line 2 cannot be read and it is cut short. What could be read of "
                  "it is used; the file as it was has been kept as " +
                  settings + ".bak.");
    EXPECT_EQ(diagnostics.Items()[1].text,
              "The file " + prefix.File("system.reg") + " is not a registry file.");
    for (const TDiagnostic& d : diagnostics.Items())
        EXPECT_EQ(d.severity, TSeverity::Warning);
}

} // namespace
