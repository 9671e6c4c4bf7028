#include "base/FileIO.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(SplitLines, AllThreeLineEnds) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (V{"a", ""}));
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("\n"), V{""});
    EXPECT_EQ(JoinLinesCRLF({"x", ""}), "x\r\n\r\n");
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary) {
    TTempDir dir;
    std::string path = dir.File("out.txt"), error, back;
    ASSERT_TRUE(WriteFileAtomically(path, "first", error)) << error;
    ASSERT_TRUE(WriteFileAtomically(path, "second", error)) << error;
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    EXPECT_EQ(back, "second");
    EXPECT_FALSE(FileExists(path + ".orvo-tmp"));
}

TEST(AtomicWrite, FailureKeepsTheOldFile) {
    TTempDir dir;
    std::string path = dir.File("keep.txt"), error, back;
    ASSERT_TRUE(WriteFileAtomically(path, "old", error));
    // A folder where the temporary file should go makes the write fail.
    ASSERT_EQ(::mkdir((path + ".orvo-tmp").c_str(), 0700), 0);
    EXPECT_FALSE(WriteFileAtomically(path, "new", error));
    EXPECT_NE(error.find("keep.txt"), std::string::npos);
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    EXPECT_EQ(back, "old");
}

TEST(ReadWholeFile, MissingAndOversizedFilesAreRefusedWithAReason) {
    TTempDir dir;
    std::string out, error;
    EXPECT_FALSE(ReadWholeFile(dir.File("none"), out, error));
    EXPECT_NE(error.find("none"), std::string::npos);
    ASSERT_TRUE(WriteFileAtomically(dir.File("big"), "12345", error));
    EXPECT_FALSE(ReadWholeFile(dir.File("big"), out, error, 4));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ReadWholeFile(dir.Path(), out, error)); // a folder is not a file
}
