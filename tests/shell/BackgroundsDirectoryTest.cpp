#include "shell/BackgroundsDirectory.h"
#include "platform/RegistryTree.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class BackgroundsDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.File("prefix/drive_c/Games/C3/Backgrounds"));
        std::filesystem::create_directories(dir_.File("prefix/dosdevices"));
        const char* old = std::getenv("WINEPREFIX");
        old_ = old ? old : "";
        setenv("WINEPREFIX", dir_.File("prefix").c_str(), 1);
    }
    void TearDown() override {
        if (old_.empty())
            unsetenv("WINEPREFIX");
        else
            setenv("WINEPREFIX", old_.c_str(), 1);
    }
    std::string Backgrounds() const { return dir_.File("prefix/drive_c/Games/C3/Backgrounds"); }
    void Touch(const std::string& name) const { std::ofstream(Backgrounds() + "/" + name) << "x"; }

    TTempDir dir_;
    std::string old_;
};

TEST_F(BackgroundsDirectoryTest, RegistryValueIsMappedIntoTheWinePrefix) {
    TRegistryTree machine;
    EXPECT_EQ(ReadBackgroundsDirectory(machine), "");
    ASSERT_TRUE(machine.CreateKey("Software\\Cyberlife Technology\\Creatures 3"));
    for (const char* value : {"c:\\games\\c3\\backgrounds\\", "C:\\Games\\C3\\Backgrounds"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(machine.WriteString("Software\\Cyberlife Technology\\Creatures 3",
                                        "Backgrounds Directory", value));
        EXPECT_EQ(ReadBackgroundsDirectory(machine), Backgrounds() + "/");
    }
}

TEST_F(BackgroundsDirectoryTest, ListsBLKFilesByNameAndFindsThemWithoutRegardToCase) {
    for (const char* name : {"Ocean.BLK", "ark.blk", "notes.txt", "blk", "zeta.blk.bak"})
        Touch(name);
    std::filesystem::create_directories(Backgrounds() + "/folder.blk");
    EXPECT_EQ(BackgroundNames(Backgrounds()), (std::vector<std::string>{"ark", "Ocean"}));
    EXPECT_TRUE(BackgroundNames("").empty());
    EXPECT_TRUE(BackgroundNames(dir_.File("missing")).empty());

    std::string folder = Backgrounds() + "/";
    EXPECT_EQ(BackgroundFile(folder, "ark"), folder + "ark.blk");
    EXPECT_EQ(BackgroundFile(folder, "OCEAN"), folder + "Ocean.BLK");
    EXPECT_EQ(BackgroundFile(Backgrounds(), "ark"), folder + "ark.blk");
    EXPECT_EQ(BackgroundFile(folder, "none"), folder + "none.blk");
}

} // namespace
