// The shell's rules without windows: the recent-files list, the settings read
// and write with their messages, and installed-game detection.
#include "base/FileIO.h"
#include "platform/RegFile.h"
#include "platform/Registry.h"
#include "platform/RegistryTree.h"
#include "shell/EditorOptions.h"
#include "shell/InstalledGames.h"
#include "shell/OrvoSession.h"
#include "shell/OrvoSettings.h"
#include "shell/RecentFiles.h"
#include "support/RecordingMessageSink.h"
#include "support/TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char* const kUpgradeText =
    "You have upgraded your version of Orvo. New settings may not be setup correctly.";
const char* const kFirstRunText = "Welcome to Orvo! Orvo is currently set to Creatures 3 mode. "
                                  "You'll need to change this if you're using another game.";
const char* const kCannotSaveText = "Orvo couldn't save your settings to the registry. Any "
                                    "changes to Orvo settings made will be lost.";
const char* const kWriteFailedText =
    "When Orvo was trying to write settings to the registry, the key opened fine but an "
    "exception occurred when trying to write. Null pointers? Contact Quillo...";

std::vector<std::string> List(std::initializer_list<const char*> entries) {
    return std::vector<std::string>(entries.begin(), entries.end());
}

TEST(RecentFilesTest, AddRecentFileTable) {
    struct TCase {
        const char* what;
        std::vector<std::string> before;
        const char* added;
        std::vector<std::string> after;
    };
    const TCase cases[] = {
        {"into an empty list", {}, "C:\\A.cos", List({"c:\\a.cos", "", "", "", "", "", "", ""})},
        {"differs in case from position 5",
         List({"p0", "p1", "p2", "p3", "p4", "c:\\x.cos", "p6", "p7"}), "C:\\X.COS",
         List({"c:\\x.cos", "p0", "p1", "p2", "p3", "p4", "p6", "p7"})},
        {"a ninth distinct path", List({"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"}), "new",
         List({"new", "p0", "p1", "p2", "p3", "p4", "p5", "p6"})},
        {"already first", List({"a", "b", "", "", "", "", "", ""}), "A",
         List({"a", "b", "", "", "", "", "", ""})},
        {"every equal entry goes", List({"a", "b", "a", "", "", "", "", ""}), "b",
         List({"b", "a", "a", "", "", "", "", ""})},
        {"only ASCII letters lower",
         {},
         "/Home/\xC9T\xC9/A.cos",
         List({"/home/\xC9t\xC9/a.cos", "", "", "", "", "", "", ""})},
    };
    for (const TCase& c : cases) {
        TRecentFiles files;
        for (const std::string& entry : c.before)
            files.Append(entry);
        files.AddRecentFile(c.added);
        EXPECT_EQ(files.Entries(), c.after) << c.what;
    }
}

const char* const kKey = "Software\\Zizuzudi Zodu\\Orvo";

TSettingsValues PriorValues() {
    TSettingsValues values;
    values.gameName = "";
    values.showWelcome = true;
    return values;
}

TEST(SettingsTest, FirstRunShowsTheWelcomeNoteAndAppliesTheDefaults) {
    TDiagnostics diagnostics;
    TRegistryTree registry;
    TSettingsValues values = PriorValues();
    ReadSettings(registry, values, diagnostics);
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].text, kFirstRunText);
    EXPECT_EQ(diagnostics.Items()[0].severity, TSeverity::Note);
    EXPECT_EQ(values.gameName, "Creatures 3");
    EXPECT_TRUE(values.showWelcome);
    EXPECT_TRUE(values.colorCode);
    EXPECT_FALSE(values.syntaxCheck);
    EXPECT_TRUE(values.caosRefSync);
    EXPECT_FALSE(values.autoIndent);
    EXPECT_TRUE(values.recentFiles.empty());
}

TEST(SettingsTest, AFaultyValueStopsTheReadingWithOneWarning) {
    struct TCase {
        const char* what;
        const char* text;
        bool warned;
        bool autoIndent;
        size_t recent;
    };
    const std::string head = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zizuzudi Zodu\\Orvo]\n"
                             "\"GameName\"=\"Creatures 2\"\n\"ShowWelcome\"=dword:00000000\n"
                             "\"ColorCode\"=dword:00000000\n\"SyntaxCheck\"=dword:00000001\n"
                             "\"CAOSRefSync\"=dword:00000000\n";
    const TCase cases[] = {
        {"older version without AutoIndent", "", true, false, 0},
        {"AutoIndent stored as text", "\"AutoIndent\"=\"1\"\n", true, false, 0},
        {"every value", "\"AutoIndent\"=dword:1\n\"RecentFile1\"=\"a\"\n\"RecentFile2\"=\"\"\n",
         false, true, 8},
        {"a recent file of the wrong type",
         "\"AutoIndent\"=dword:1\n\"RecentFile1\"=\"a\"\n\"RecentFile2\"=dword:0\n", true, true, 1},
    };
    for (const TCase& c : cases) {
        TDiagnostics diagnostics;
        TRegistryTree registry;
        ParseRegText(head + c.text, "HKEY_CURRENT_USER", registry);
        TSettingsValues values = PriorValues();
        ReadSettings(registry, values, diagnostics);
        ASSERT_EQ(diagnostics.Count(), c.warned ? 1u : 0u) << c.what;
        if (c.warned) {
            EXPECT_EQ(diagnostics.Items()[0].text, kUpgradeText);
            EXPECT_EQ(diagnostics.Items()[0].severity, TSeverity::Warning);
        }
        EXPECT_EQ(values.gameName, "Creatures 2") << c.what;
        EXPECT_FALSE(values.showWelcome) << c.what;
        EXPECT_FALSE(values.colorCode) << c.what;
        EXPECT_TRUE(values.syntaxCheck) << c.what;
        EXPECT_FALSE(values.caosRefSync) << c.what;
        EXPECT_EQ(values.autoIndent, c.autoIndent) << c.what;
        EXPECT_EQ(values.recentFiles.size(), c.recent) << c.what;
    }
}

TEST(SettingsTest, WritingEveryValueMakesTheNextReadClean) {
    TDiagnostics diagnostics;
    TRegistryTree registry;
    TSettingsValues values;
    values.gameName = "Creatures Village";
    values.showWelcome = false;
    values.autoIndent = true;
    values.recentFiles = List({"a", "", "", "b"});
    WriteSettings(registry, values, diagnostics);
    EXPECT_TRUE(diagnostics.Empty());

    TSettingsValues back = PriorValues();
    ReadSettings(registry, back, diagnostics);
    EXPECT_TRUE(diagnostics.Empty());
    EXPECT_EQ(back.gameName, "Creatures Village");
    EXPECT_FALSE(back.showWelcome);
    EXPECT_TRUE(back.autoIndent);
    EXPECT_EQ(back.recentFiles, List({"a", "", "", "b", "", "", "", ""}));
    int32_t number = 0;
    EXPECT_EQ(registry.ReadInteger(kKey, "ShowWelcome", number), TRegRead::Ok);
}

// A store whose failures are chosen by the test.
class TFailingRegistry : public TRegistryTree {
public:
    bool failCreate = false;
    std::string failName;
    bool failCommit = false;
    std::vector<std::string> written;

    bool CreateKey(const std::string& key) override {
        return !failCreate && TRegistryTree::CreateKey(key);
    }
    bool WriteString(const std::string& key, const std::string& name,
                     const std::string& value) override {
        written.push_back(name);
        return name != failName && TRegistryTree::WriteString(key, name, value);
    }
    bool WriteInteger(const std::string& key, const std::string& name, int32_t value) override {
        written.push_back(name);
        return name != failName && TRegistryTree::WriteInteger(key, name, value);
    }
    bool Commit(std::string& error) override {
        error = "disk full";
        return !failCommit;
    }
};

TEST(SettingsTest, WriteFailuresAreReportedAndTheRestIsStillWritten) {
    const std::vector<std::string> all =
        List({"GameName", "ShowWelcome", "ColorCode", "SyntaxCheck", "CAOSRefSync", "AutoIndent",
              "RecentFile1", "RecentFile2", "RecentFile3", "RecentFile4", "RecentFile5",
              "RecentFile6", "RecentFile7", "RecentFile8"});
    std::vector<std::string> withoutWelcome = all;
    withoutWelcome.erase(withoutWelcome.begin() + 1);
    struct TCase {
        const char* what;
        bool failCreate;
        const char* failName;
        bool failCommit;
        std::string message;
        std::vector<std::string> written;
    };
    const TCase cases[] = {
        {"key cannot be created", true, "", false, kCannotSaveText, {}},
        {"GameName fails", false, "GameName", false, kWriteFailedText, withoutWelcome},
        {"ShowWelcome fails", false, "ShowWelcome", false, kWriteFailedText, all},
        {"the store cannot be saved", false, "", true,
         std::string(kCannotSaveText) + "\n\ndisk full", all},
    };
    for (const TCase& c : cases) {
        TDiagnostics diagnostics;
        TFailingRegistry registry;
        registry.failCreate = c.failCreate;
        registry.failName = c.failName;
        registry.failCommit = c.failCommit;
        WriteSettings(registry, TSettingsValues(), diagnostics);
        ASSERT_EQ(diagnostics.Count(), 1u) << c.what;
        EXPECT_EQ(diagnostics.Items()[0].text, c.message) << c.what;
        EXPECT_EQ(diagnostics.Items()[0].severity, TSeverity::Error) << c.what;
        EXPECT_EQ(registry.written, c.written) << c.what;
    }
}

// Colour coding switched off by an internal fault is off for this run only:
// the settings keep the user's choice.
TEST(SettingsTest, ColourCodingOffAfterAFaultIsNotSaved) {
    TRecordingMessageSink sink;
    const struct {
        bool colorCode, faulted;
        int32_t saved;
    } cases[] = {{true, false, 1}, {true, true, 1}, {false, false, 0}};
    for (const auto& c : cases) {
        TRegistryTree registry, games;
        TOrvoSession session(registry, games, "");
        session.SetMessageSink(&sink);
        session.EditorOptions().ColorCode = c.colorCode;
        session.EditorOptions().ColorCodeFaulted = c.faulted;
        EXPECT_EQ(session.EditorOptions().Colouring(), c.colorCode && !c.faulted);
        session.SaveSettings();
        int32_t saved = -1;
        EXPECT_EQ(registry.ReadInteger(kKey, "ColorCode", saved), TRegRead::Ok);
        EXPECT_EQ(saved, c.saved) << c.colorCode << c.faulted;
    }
}

TEST(InstalledGamesTest, BothGameKeysInRegistryOrder) {
    TRegistryTree machine;
    ParseRegText("WINE REGISTRY Version 2\n"
                 "[Software\\\\CyberLife Technology\\\\Creatures 2] 1\n"
                 "[Software\\\\Cyberlife Technology\\\\Creatures 3] 1\n"
                 "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n",
                 "", machine);
    EXPECT_EQ(DetectInstalledGames(machine), List({"Creatures 1", "Creatures 2", "Creatures 3"}));
    EXPECT_TRUE(DetectInstalledGames(TRegistryTree()).empty());
}

#ifndef _WIN32
// A Wine prefix's registry runs to hundreds of thousands of keys, of which
// the games' are a handful: the games store holds those alone, in either
// view of a 64-bit prefix, and none of the rest.
TEST(InstalledGamesTest, TheGamesStoreHoldsTheGamesKeysAlone) {
    TTempDir prefix;
    std::string text = "WINE REGISTRY Version 2\n#arch=win64\n\n";
    for (int i = 0; i < 1000; ++i)
        text +=
            "[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(i) + "}] 1\n@=\"Component\"\n\n";
    text += "[Software\\\\Wow6432Node\\\\CyberLife Technology\\\\Creatures 3] 1\n"
            "\"Backgrounds Directory\"=\"C:\\\\C3\\\\Backgrounds\\\\\"\n\n"
            "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n\n"
            "[Software\\\\Millennium Interactive\\\\Creatures Adventures] 1\n\n"
            "[Software\\\\Wine] 1\n\"Version\"=\"win10\"\n\n";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(prefix.File("system.reg"), text, error));
    const char* old = std::getenv("WINEPREFIX");
    const std::string saved = old ? old : "";
    setenv("WINEPREFIX", prefix.Path().c_str(), 1);
    TDiagnostics diagnostics;
    const std::unique_ptr<TRegistry> games = MakeGamesRegistry(diagnostics);
    const std::unique_ptr<TRegistry> whole = MakeDefaultMachineRegistry(diagnostics, {});
    setenv("WINEPREFIX", saved.c_str(), 1);
    EXPECT_TRUE(diagnostics.Empty());
    EXPECT_EQ(DetectInstalledGames(*games), List({"Creatures 1", "Creatures 3"}));
    std::string folder;
    EXPECT_EQ(games->ReadString("Software\\Cyberlife Technology\\Creatures 3",
                                "Backgrounds Directory", folder),
              TRegRead::Ok);
    EXPECT_EQ(folder, "C:\\C3\\Backgrounds\\");
    for (const char* other : {"Software\\Classes", "Software\\Wine",
                              "Software\\Millennium Interactive\\Creatures Adventures"}) {
        EXPECT_FALSE(games->KeyExists(other)) << other;
        EXPECT_TRUE(whole->KeyExists(other)) << other;
    }
}

TEST(InstalledGamesTest, LinkLooksForTheGamesOfTheWinePrefix) {
    TRegistryTree machine;
    ParseRegText("WINE REGISTRY Version 2\n"
                 "[Software\\\\CyberLife Technology\\\\Docking Station] 1\n",
                 "", machine);
    const char* old = std::getenv("WINEPREFIX");
    std::string saved = old ? old : "";
    setenv("WINEPREFIX", "/games/prefix", 1);
    TCreatureLabsCommLink link;
    PointLinkAtWine(link, machine, "/opt/orvo/bin");
    if (old)
        setenv("WINEPREFIX", saved.c_str(), 1);
    else
        unsetenv("WINEPREFIX");
    EXPECT_EQ(link.Settings().winePrefix, "/games/prefix");
    EXPECT_EQ(link.Settings().wineGames, List({"Docking Station"}));
    EXPECT_EQ(link.Settings().wineBridgePath, "/opt/orvo/bin/orvo-winebridge.exe");
    EXPECT_EQ(link.Settings().sharedMemoryReplyTimeoutMs, 30000); // the rest is kept
}
#endif
TEST(InstalledGamesTest, PRAYDirectoriesComeFromTheGamesKey) {
    TTempDir prefix;
    TRegistryTree machine;
    setenv("WINEPREFIX", prefix.Path().c_str(), 1);
    std::filesystem::create_directories(prefix.File("drive_c/Games/C3/Images"));
    machine.CreateKey("Software\\CyberLife Technology\\Creatures 3");
    machine.WriteString("Software\\CyberLife Technology\\Creatures 3", "Images Directory",
                        "C:\\games\\c3\\images\\");
    machine.CreateKey("Software\\CyberLife Technology\\Creatures 2");
    std::string images, sounds;
    TDiagnostics found;
    EXPECT_TRUE(GamePRAYDirectories(machine, "Creatures 3", images, sounds, found));
    EXPECT_EQ(images, prefix.File("drive_c/Games/C3/Images/"));
    EXPECT_EQ(sounds, "");
    EXPECT_TRUE(found.Empty());
    for (const char* game : {"Creatures 2", "Creatures Village"}) {
        TDiagnostics diagnostics;
        EXPECT_FALSE(GamePRAYDirectories(machine, game, images, sounds, diagnostics));
        ASSERT_EQ(diagnostics.Count(), 1u);
        EXPECT_EQ(diagnostics.Items()[0].text,
                  std::string("The game ") + game + " doesn't support PRAY!");
        EXPECT_EQ(diagnostics.Items()[0].severity, TSeverity::Warning);
    }
    unsetenv("WINEPREFIX");
}

TEST(SessionTest, SettingsGoToItsOwnStoreAndComeBackInTheNextSession) {
    TRegistryTree user, machine;
    TRecordingMessageSink sink;
    {
        TOrvoSession session(user, machine, "");
        session.SetMessageSink(&sink);
        session.LoadSettings();
        ASSERT_EQ(sink.messages.size(), 1u); // the first-run note
        EXPECT_EQ(session.CommLink().GameName(), "Creatures 3");
        session.ShowWelcomeSetting() = false;
        session.EditorOptions().AutoIndent = true;
        session.AddRecentFile("/Work/Ball.cos");
        session.SaveSettings();
    }
    TOrvoSession next(user, machine, "");
    next.SetMessageSink(&sink);
    next.LoadSettings();
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(next.CommLink().GameName(), "Creatures 3");
    EXPECT_FALSE(next.ShowWelcomeSetting());
    EXPECT_TRUE(next.EditorOptions().AutoIndent && next.EditorOptions().ColorCode);
    EXPECT_EQ(next.RecentFiles().Entries(), List({"/work/ball.cos", "", "", "", "", "", "", ""}));
}

// The per-user settings file of a session, in a config folder of the test's
// own.
class TSettingsFileSession {
public:
    TSettingsFileSession() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldConfig_ = old ? old : "";
        setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
    }
    ~TSettingsFileSession() { setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1); }

    std::string Path() const { return config_.File("Orvo/Orvo.reg"); }
    void Write(const std::string& text) const {
        std::filesystem::create_directories(config_.File("Orvo"));
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(Path(), text, error)) << error;
    }
    // Starts a session on the file and returns what it and the store showed.
    std::vector<TRecordedMessage> Load() {
        TRecordingMessageSink sink;
        TOrvoSession session(MakeDefaultUserRegistry, games_, "");
        session.SetMessageSink(&sink);
        session.LoadSettings();
        gameName = session.CommLink().GameName();
        recentFile = session.RecentFiles().Entry(0);
        return sink.messages;
    }
    // What the last Load read.
    std::string gameName, recentFile;

private:
    TTempDir config_;
    std::string oldConfig_;
    TRegistryTree games_;
};

size_t CountText(const std::vector<TRecordedMessage>& messages, const std::string& text) {
    size_t count = 0;
    for (const TRecordedMessage& message : messages)
        count += message.text == text;
    return count;
}

// A settings file cut short at any byte is damaged: it is kept beside as .bak
// with a warning that says so, and the settings read before the cut are used,
// so that losing the end of the file does not lose the selected game or the
// recent files too.
TEST(SessionTest, ASettingsFileCutShortIsKeptAndWhatWasReadOfItIsUsed) {
    TSettingsFileSession files;
    TSettingsValues values;
    values.gameName = "Docking Station";
    values.showWelcome = false;
    values.recentFiles = List({"/work/ball.cos"});
    TRegistryTree written;
    TDiagnostics diagnostics;
    WriteSettings(written, values, diagnostics);
    const std::string full = FormatRegText(written, "HKEY_CURRENT_USER");
    const size_t keyRead = full.find("\\Orvo]") + 6;
    const size_t gameRead = full.find("\"Docking Station\"") + 17;
    const size_t recentRead = full.find("\"/work/ball.cos\"") + 16;
    const std::string kept = ". What could be read of it is used; the file as it was has been "
                             "kept as " +
                             files.Path() + ".bak.";

    files.Write(full);
    EXPECT_TRUE(files.Load().empty());
    EXPECT_EQ(files.gameName, "Docking Station");
    // Only the very last byte, the final line feed, holds nothing.
    for (size_t cut = 1; cut + 1 < full.size(); ++cut) {
        const std::string text = full.substr(0, cut);
        files.Write(text);
        const std::vector<TRecordedMessage> shown = files.Load();
        // The header alone is not yet a registry file; with its empty line it
        // is an empty store, and a first run.
        if (cut < 8) {
            ASSERT_EQ(shown.size(), 2u) << "cut at " << cut;
            EXPECT_EQ(shown[0].text, "The file " + files.Path() +
                                         " is not a registry file. It has been kept as " +
                                         files.Path() + ".bak.");
            EXPECT_EQ(shown[1].text, kFirstRunText);
        } else if (text == "REGEDIT4\r\n\r" || text == "REGEDIT4\r\n\r\n") {
            ASSERT_EQ(shown.size(), 1u) << "cut at " << cut;
            EXPECT_EQ(shown[0].text, kFirstRunText);
            continue;
        } else {
            ASSERT_GE(shown.size(), 1u) << "cut at " << cut;
            EXPECT_EQ(shown[0].text.rfind("The file " + files.Path() + " is damaged: ", 0), 0u)
                << "cut at " << cut << ": " << shown[0].text;
            EXPECT_NE(shown[0].text.find("it is cut short" + kept), std::string::npos)
                << "cut at " << cut << ": " << shown[0].text;
            // A missing GameName reads as empty; a missing key is a first run.
            EXPECT_EQ(files.gameName, cut >= gameRead  ? "Docking Station"
                                      : cut >= keyRead ? ""
                                                       : "Creatures 3")
                << "cut at " << cut;
            EXPECT_EQ(files.recentFile, cut >= recentRead ? "/work/ball.cos" : "")
                << "cut at " << cut;
            EXPECT_EQ(CountText(shown, kFirstRunText), cut < keyRead ? 1u : 0u) << "cut at " << cut;
        }
        std::string backup, error;
        ASSERT_TRUE(ReadWholeFile(files.Path() + ".bak", backup, error)) << error;
        ASSERT_EQ(backup, text);
        std::remove((files.Path() + ".bak").c_str()); // each cut is kept under the same name
    }
}

// Where the settings cannot be saved, the message names the file or folder
// in the way and why, so the user can tell what to put right.
TEST(SessionTest, SettingsThatCannotBeSavedNameWhatIsInTheWay) {
    const struct {
        const char* what;
        const char* blocker; // made a file in the config folder
        const char* named;
    } cases[] = {
        {"the Orvo folder is a file", "Orvo", "Orvo"},
        {"the config folder is a file", "", ""},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        std::string error;
        std::string config = dir.File("config");
        ASSERT_TRUE(std::filesystem::create_directory(config));
        if (*c.blocker)
            ASSERT_TRUE(
                WriteFileAtomically(dir.File(std::string("config/") + c.blocker), "x", error));
        else
            ASSERT_TRUE(WriteFileAtomically(config = dir.File("config-file"), "x", error));
        const char* old = std::getenv("XDG_CONFIG_HOME");
        const std::string oldConfig = old ? old : "";
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        TRegistryTree games;
        TRecordingMessageSink sink;
        {
            TOrvoSession session(MakeDefaultUserRegistry, games, "");
            session.SetMessageSink(&sink);
            session.LoadSettings();
            session.SaveSettings();
        }
        setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
        ASSERT_EQ(sink.messages.size(), 2u) << c.what; // the first-run note, then the failure
        const std::string& shown = sink.messages[1].text;
        EXPECT_EQ(shown.rfind(std::string(kCannotSaveText) + "\n\n", 0), 0u)
            << c.what << ": " << shown;
        const std::string named = *c.named ? config + "/" + c.named : config;
        EXPECT_NE(shown.find("\"" + named), std::string::npos) << c.what << ": " << shown;
        EXPECT_EQ(sink.messages[1].icon, TMessageIcon::Error) << c.what;
    }
}

TEST(SessionTest, ASettingsFileOfAnOlderVersionStillGivesTheUpgradeWarning) {
    TSettingsFileSession files;
    TRegistryTree older;
    older.CreateKey(kKey);
    older.WriteString(kKey, "GameName", "Creatures 2");
    for (const char* flag : {"ShowWelcome", "ColorCode", "SyntaxCheck", "CAOSRefSync"})
        older.WriteInteger(kKey, flag, 1);
    files.Write(FormatRegText(older, "HKEY_CURRENT_USER"));
    const std::vector<TRecordedMessage> shown = files.Load();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kUpgradeText);
    EXPECT_EQ(shown[0].icon, TMessageIcon::Warning);
    EXPECT_FALSE(FileExists(files.Path() + ".bak"));
}

TEST(SessionTest, SelectingAGameLoadsItsKeywordsFromTheDataFolder) {
    TTempDir data;
    std::filesystem::create_directories(data.File("Test Game"));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(data.File("Test Game/syntaxdata.txt"), "inst,x,command,0,0\r\n",
                                    error));
    TRegistryTree user, machine;
    ParseRegText("WINE REGISTRY Version 2\n[Software\\\\Cyberlife Technology\\\\Test Game] 1\n", "",
                 machine);
    TRecordingMessageSink sink;
    TOrvoSession session(user, machine, data.Path());
    session.SetMessageSink(&sink);
    EXPECT_EQ(session.DetectInstalledGames(), List({"Test Game"}));
    session.SelectGame("Test Game");
    EXPECT_EQ(session.CommLink().GameName(), "Test Game");
    EXPECT_EQ(session.SyntaxData().RecordCount(), 1);
    EXPECT_TRUE(sink.messages.empty());
    session.SelectGame("Other Game");
    EXPECT_EQ(session.SyntaxData().RecordCount(), 0);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "No syntax data is available for game Other Game, so syntax "
                                     "checking will not be operational.");
}

} // namespace
