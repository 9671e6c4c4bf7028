// The real packages in the shared sample folder load without a problem and
// save back to files that load to the same blocks.
#include "base/FileIO.h"
#include "packages/AgentClasses.h"
#include "packages/PRAYSource.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

// The stored bytes (header and data) of each block, read by the sizes alone.
std::vector<std::string_view> RawBlocks(std::string_view file) {
    std::vector<std::string_view> blocks;
    for (size_t at = 4; at + kPRAYHeaderSize <= file.size();) {
        TByteReader header(file.substr(at + 132, 4));
        size_t length = kPRAYHeaderSize + header.U32();
        blocks.push_back(file.substr(at, length));
        at += length;
    }
    return blocks;
}

std::string Source(const TPRAYFile& file) {
    std::string text;
    for (int i = 0; i < file.Count(); ++i) {
        for (const std::string& line : PRAYBlockSourceLines(file.Block(i), "x.agent"))
            text += line + "\n";
        if (auto* raw = dynamic_cast<const TNullPRAYBlock*>(&file.Block(i)))
            text += raw->Data();
    }
    return text;
}

} // namespace

TEST(SamplePackages, PRAYFilesRoundTrip) {
    std::vector<std::string> files = SampleFiles("agent");
    if (files.empty())
        GTEST_SKIP() << "no sample packages on this machine";
    TTempDir temp;
    for (const std::string& path : files) {
        TDiagnostics diagnostics;
        TPRAYFile file;
        EXPECT_TRUE(file.LoadFromFile(path, diagnostics)) << path;
        EXPECT_GT(file.Count(), 0) << path;
        ASSERT_TRUE(file.SaveToFile(temp.File("copy.agent"), diagnostics)) << path;
        TPRAYFile back;
        EXPECT_TRUE(back.LoadFromFile(temp.File("copy.agent"), diagnostics)) << path;
        EXPECT_EQ(Source(back), Source(file)) << path;
        EXPECT_TRUE(diagnostics.Empty()) << path << ": " << diagnostics.Items()[0].text;

        std::string original, saved, error;
        ASSERT_TRUE(ReadWholeFile(path, original, error));
        ASSERT_TRUE(ReadWholeFile(temp.File("copy.agent"), saved, error));
        std::vector<std::string_view> before = RawBlocks(original), after = RawBlocks(saved);
        ASSERT_EQ(before.size(), after.size()) << path;
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(before[i], after[i]) << path << " block " << i + 1;
    }
}

TEST(SamplePackages, CobFilesRoundTrip) {
    std::vector<std::string> files = SampleFiles("cob");
    if (files.empty())
        GTEST_SKIP() << "no sample packages on this machine";
    TTempDir temp;
    for (const std::string& path : files) {
        TDiagnostics diagnostics;
        TCobFile file;
        EXPECT_TRUE(file.LoadFromFile(path, diagnostics)) << path;
        ASSERT_GT(file.Count(), 0) << path;
        ASSERT_TRUE(file.SaveToFile(temp.File("copy.cob"), diagnostics)) << path;
        TCobFile back;
        EXPECT_TRUE(back.LoadFromFile(temp.File("copy.cob"), diagnostics)) << path;
        EXPECT_EQ(back.IsCreatures1(), file.IsCreatures1()) << path;
        ASSERT_EQ(back.Count(), file.Count()) << path;
        for (int i = 0; i < file.Count(); ++i)
            EXPECT_EQ(CobBlockSourceLines(back.Block(i), back.IsCreatures1(), path),
                      CobBlockSourceLines(file.Block(i), file.IsCreatures1(), path))
                << path << " block " << i + 1;
        // Only the notices every Creatures 1 file brings: no problem reported.
        for (const TDiagnostic& message : diagnostics.Items())
            EXPECT_NE(message.severity, TSeverity::Error) << path << ": " << message.text;
        if (!file.IsCreatures1()) {
            EXPECT_TRUE(diagnostics.Empty()) << path;
        }
        std::string original, saved, error;
        ASSERT_TRUE(ReadWholeFile(path, original, error));
        ASSERT_TRUE(ReadWholeFile(temp.File("copy.cob"), saved, error));
        EXPECT_EQ(saved, original) << path;
    }
}
