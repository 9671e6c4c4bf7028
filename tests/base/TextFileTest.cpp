#include "base/TextFile.h"
#include "base/FileIO.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

using TLines = std::vector<std::string>;

std::string Bytes(const std::string& path) {
    std::string bytes, error;
    EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << error;
    return bytes;
}

void Put(const std::string& path, const std::string& bytes) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, bytes, error)) << error;
}

} // namespace

// Edited lines are written with the ends the file was read with; in a file
// that mixes them, a line added or removed moves no other line's end; a new
// document's end in CR LF, whatever was read before.
TEST(TextFile, EditsKeepTheEndsTheFileWasReadWith) {
    struct Case {
        const char* before;
        TLines edited;
        const char* after;
    } cases[] = {
        {"a\nb\n", {"a", "b", "c"}, "a\nb\nc\n"},
        {"a\rb", {"x", "b"}, "x\rb"},
        {"a\r\nb\nc", {"a", "b", "c", "d"}, "a\r\nb\nc\r\nd"},
        {"a\r\nb\nc\r\n", {"z", "a", "b", "c"}, "z\r\na\r\nb\nc\r\n"},
        {"a\nb\r\nc\n", {"b", "c"}, "b\r\nc\n"},
        {"a\nb\r\nc\rd", {"a", "b", "new", "c", "d"}, "a\nb\r\nnew\nc\rd"},
        {"a\nb\r\nc\rd", {"a", "c", "d"}, "a\nc\rd"},
        {"a\r\nb\nc\r\n", {"a", "bx", "c"}, "a\r\nbx\nc\r\n"},
        {"a\r\nb\nb\r\n", {"a", "b", "b", "b"}, "a\r\nb\nb\r\nb\r\n"},
        {"\x80\x81\x9d\xff\n", {"\x80\x81\x9d\xff"}, "\x80\x81\x9d\xff\n"},
        {"", {""}, ""},
    };
    TTempDir dir;
    const std::string path = dir.File("a.txt");
    for (const Case& k : cases) {
        Put(path, k.before);
        TTextFile file;
        TLines lines;
        std::string error;
        ASSERT_TRUE(file.Read(path, lines, error)) << error;
        EXPECT_EQ(lines, SplitLines(k.before));
        ASSERT_TRUE(file.Write(path, lines, error)) << error;
        EXPECT_EQ(Bytes(path), k.before);
        ASSERT_TRUE(file.Write(path, k.edited, error)) << error;
        EXPECT_EQ(Bytes(path), k.after) << k.before;
    }
    TTextFile file;
    TLines lines;
    std::string error;
    Put(path, "a\n");
    ASSERT_TRUE(file.Read(path, lines, error));
    file.Clear();
    ASSERT_TRUE(file.Write(path, {"a", "b"}, error));
    EXPECT_EQ(Bytes(path), "a\r\nb\r\n");
}

// A file that cannot be read changes neither the lines nor the ends; one that
// cannot be written is left as it was. Both say which file and why.
TEST(TextFile, FailuresLeaveLinesEndsAndFileAsTheyWere) {
    TTempDir dir;
    const std::string path = dir.File("keep.txt");
    Put(path, "old\n");
    TTextFile file;
    TLines lines;
    std::string error;
    ASSERT_TRUE(file.Read(path, lines, error));

    TLines kept = {"kept"};
    EXPECT_FALSE(file.Read(dir.File("missing.txt"), kept, error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
    EXPECT_EQ(kept, TLines{"kept"});
    // A file larger than the reader takes is refused whole; one of that size
    // is read.
    EXPECT_FALSE(file.Read(path, kept, error, 3));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(kept, TLines{"kept"});
    ASSERT_TRUE(file.Read(path, lines, error, 4)) << error;
    EXPECT_EQ(lines, TLines{"old"});

    {
        TFileSizeLimit full(4);
        EXPECT_FALSE(file.Write(path, {"more than four bytes"}, error));
    }
    EXPECT_NE(error.find("keep.txt"), std::string::npos) << error;
    EXPECT_EQ(Bytes(path), "old\n");
    ASSERT_TRUE(file.Write(path, {"new", ""}, error)) << error;
    EXPECT_EQ(Bytes(path), "new\n\n");
}
