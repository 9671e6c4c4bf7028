#include "base/FileIO.h"
#include "packages/AgentClasses.h"
#include "packages/PackageBytes.h"
#include "packages/ZlibOneShot.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

const TStandardPRAYBlock* Tagged(const TPRAYFile& file, int index) {
    return dynamic_cast<const TStandardPRAYBlock*>(&file.Block(index));
}
TStandardPRAYBlock& TaggedToChange(TPRAYFile& file, int index) {
    return dynamic_cast<TStandardPRAYBlock&>(file.Block(index));
}
const TNullPRAYBlock* Raw(const TPRAYFile& file, int index) {
    return dynamic_cast<const TNullPRAYBlock*>(&file.Block(index));
}

std::string SaveBytes(TPRAYFile& file) {
    std::string out;
    TDiagnostics diagnostics;
    EXPECT_TRUE(file.SaveToBytes(out, diagnostics));
    EXPECT_TRUE(diagnostics.Empty());
    return out;
}

} // namespace

TEST(PRAYFile, MagicAloneIsAnEmptyPackageAndSavesBackTheSame) {
    TDiagnostics diagnostics;
    TPRAYFile file;
    EXPECT_TRUE(file.LoadFromBytes("PRAY", diagnostics));
    EXPECT_EQ(file.Count(), 0);
    EXPECT_EQ(file.LastIndex(), -1);
    EXPECT_EQ(SaveBytes(file), "PRAY");
    EXPECT_TRUE(diagnostics.Empty());
}

TEST(PRAYFile, WrongMagicShowsThePlainMessageAndLoadsNothing) {
    TDiagnostics diagnostics;
    TPRAYFile file;
    EXPECT_FALSE(file.LoadFromBytes("cob2" + PrayBlockBytes("FILE", "a", "x"), diagnostics));
    EXPECT_EQ(file.Count(), 0);
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].text, "This file is not a PRAY file.");
}

// A named pipe given as a package is refused at once, PRAY or COB: opening
// it waited for a program to write to it, and the window with it.
TEST(PRAYFile, ANamedPipeIsRefusedWithoutWaiting) {
    TTempDir dir;
    const std::string pipe = dir.File("pipe.agent");
    TDiagnostics pray, cob;
    bool startsAsPRAY = true, loaded = true;
    EXPECT_TRUE(ReturnsWithoutAWriter(pipe, [&] {
        startsAsPRAY = StartsAsPRAYFile(pipe);
        TPRAYFile file;
        loaded = file.LoadFromFile(pipe, pray);
        TCobFile cobFile;
        loaded = cobFile.LoadFromFile(pipe, cob) || loaded;
    }));
    EXPECT_FALSE(startsAsPRAY);
    EXPECT_FALSE(loaded);
    for (const TDiagnostics* diagnostics : {&pray, &cob}) {
        ASSERT_EQ(diagnostics->Count(), 1u);
        EXPECT_NE(diagnostics->Items()[0].text.find("\"" + pipe + "\""), std::string::npos);
        EXPECT_NE(diagnostics->Items()[0].text.find("not a"), std::string::npos);
    }
}

TEST(PRAYFile, BlockClassComesFromTheExactType) {
    const struct {
        const char* type;
        bool tagged;
    } cases[] = {{"AGNT", true},  {"EGGS", true},  {"DSAG", true},  {"MACH", true},
                 {"HAND", true},  {"LIVE", true},  {"MONK", true},  {"EXPC", true},
                 {"DSEX", true},  {"SFAM", true},  {"DFAM", true},  {"agnt", false},
                 {"Eggs", false}, {"dsag", false}, {"FILE", false}, {"GLST", false},
                 {"PHOT", false}};
    for (const auto& c : cases) {
        TDiagnostics diagnostics;
        TPRAYFile file;
        ASSERT_TRUE(file.LoadFromBytes("PRAY" + PrayBlockBytes(c.type, "b", TagPayload({}, {})),
                                       diagnostics));
        ASSERT_EQ(file.Count(), 1);
        EXPECT_EQ(Tagged(file, 0) != nullptr, c.tagged) << c.type;
        EXPECT_EQ(Raw(file, 0) != nullptr, !c.tagged) << c.type;
        EXPECT_EQ(file.Block(0).Type(), c.type);
    }
}

TEST(PRAYFile, TagsLoadInOrderAndEndAtTheirFirstNul) {
    TDiagnostics diagnostics;
    std::string payload =
        TagPayload({{"Agent Type", 0}, {"Neg", -5}},
                   {{"Script 1", "inst\r\nendm\r\n"}, {"Cut", std::string("ab\0cd", 5)}});
    TPRAYFile file;
    ASSERT_TRUE(file.LoadFromBytes("PRAY" + PrayBlockBytes("AGNT", "Thing", payload), diagnostics));
    const TStandardPRAYBlock* block = Tagged(file, 0);
    ASSERT_TRUE(block);
    ASSERT_EQ(block->IntegerTags().size(), 2u);
    EXPECT_EQ(block->IntegerTags()[1].name, "Neg");
    EXPECT_EQ(block->IntegerTags()[1].value, -5);
    ASSERT_EQ(block->StringTags().size(), 2u);
    EXPECT_EQ(block->StringTags()[0].value, "inst\r\nendm\r\n");
    EXPECT_EQ(block->StringTags()[1].value, "ab");
    EXPECT_TRUE(diagnostics.Empty());
}

TEST(PRAYFile, TaggedBlockWithoutTagsIsEightBytes) {
    TStandardPRAYBlock block;
    std::string scratch;
    EXPECT_EQ(block.Serialize(scratch), std::string(8, '\0'));
    EXPECT_EQ(block.PayloadLength(), 8u);
}

TEST(PRAYFile, CompressedTaggedBlockRoundTrips) {
    TDiagnostics diagnostics;
    TPRAYFile file;
    auto block = std::make_unique<TStandardPRAYBlock>();
    block->SetType("AGNT");
    block->SetName("Ball");
    block->SetCompressed(true);
    block->AddIntegerTag("Agent Type", 0);
    block->AddStringTag("Script 1", std::string(5000, 'a'));
    size_t payload = block->PayloadLength();
    file.Append(std::move(block));
    std::string bytes = SaveBytes(file);

    TByteReader header(std::string_view(bytes).substr(4 + 132, 12));
    uint32_t stored = header.U32(), uncompressed = header.U32(), flags = header.U32();
    EXPECT_EQ(uncompressed, payload);
    EXPECT_EQ(stored, bytes.size() - 4 - kPRAYHeaderSize);
    EXPECT_LT(stored, payload);
    EXPECT_EQ(flags, 1u);

    TPRAYFile back;
    ASSERT_TRUE(back.LoadFromBytes(bytes, diagnostics));
    const TStandardPRAYBlock* loaded = Tagged(back, 0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->StringTags()[0].value, std::string(5000, 'a'));
    EXPECT_EQ(loaded->IntegerTags()[0].name, "Agent Type");
    EXPECT_EQ(back.Block(0).header.storedSize, static_cast<int32_t>(stored));
    EXPECT_TRUE(diagnostics.Empty());
}

TEST(PRAYFile, CompressedRawBlockIsRecompressedFromItsWholeData) {
    TDiagnostics diagnostics;
    std::string data(3000, 'z'), packed;
    ASSERT_TRUE(CompressWhole(data, packed));
    auto size = static_cast<uint32_t>(packed.size());
    TPRAYFile file;
    ASSERT_TRUE(file.LoadFromBytes("PRAY" + PrayBlockBytes("FILE", "z.txt", packed, size, 3000, 1),
                                   diagnostics));
    EXPECT_EQ(Raw(file, 0)->Data(), data);
    std::string saved = SaveBytes(file);
    EXPECT_EQ(file.Block(0).header.uncompressedSize, 3000u);
    TPRAYFile back;
    ASSERT_TRUE(back.LoadFromBytes(saved, diagnostics));
    EXPECT_EQ(Raw(back, 0)->Data(), data);
    EXPECT_TRUE(back.Block(0).Compressed());
}

TEST(PRAYFile, HeaderBytesStayAsReadUntilSaved) {
    TDiagnostics diagnostics;
    std::string name("Old\0trailing", 12);
    std::string bytes = "PRAY" + PrayBlockBytes("FILE", name, "data", 4, 4, 0x40);
    TPRAYFile file;
    ASSERT_TRUE(file.LoadFromBytes(bytes, diagnostics));
    EXPECT_EQ(file.Block(0).Name(), "Old");
    EXPECT_EQ(SaveBytes(file), bytes);
    ASSERT_TRUE(file.Block(0).SetName("Ne"));
    std::string renamed = SaveBytes(file);
    EXPECT_EQ(renamed.substr(8, 12), std::string("Ne\0\0trailing", 12));
}

// Another writer's compression and tag layout survive a save of an unchanged
// block; a change to a block's data or compression writes it anew.
TEST(PRAYFile, UnchangedBlocksKeepTheirStoredBytes) {
    TDiagnostics diagnostics;
    const std::string script(400, 's');
    std::string tags = TagPayload({{"Agent Type", 0}}, {{"Script 1", script}});
    std::string lightly(compressBound(tags.size()), '\0');
    uLongf lightLength = lightly.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(lightly.data()), &lightLength,
                        reinterpret_cast<const Bytef*>(tags.data()), tags.size(), 0),
              Z_OK);
    lightly.resize(lightLength);
    // A string holding a NUL and a byte after the last tag: both are lost
    // when the tags are written anew.
    std::string odd = TagPayload({}, {{"Cut", std::string("ab\0cd", 5)}}) + "!";
    const std::string bytes =
        "PRAY" +
        PrayBlockBytes("DSAG", "Packed", lightly, static_cast<uint32_t>(lightly.size()),
                       static_cast<uint32_t>(tags.size()), 1) +
        PrayBlockBytes("AGNT", "Odd", odd) +
        PrayBlockBytes("FILE", "f.wav", lightly, static_cast<uint32_t>(lightly.size()),
                       static_cast<uint32_t>(tags.size()), 1);
    TPRAYFile file;
    ASSERT_TRUE(file.LoadFromBytes(bytes, diagnostics));
    ASSERT_TRUE(Tagged(file, 0));
    EXPECT_EQ(Tagged(file, 0)->StringTags()[0].value, script);
    EXPECT_EQ(SaveBytes(file), bytes);

    // A rename changes the name field alone.
    ASSERT_TRUE(file.Block(1).SetName("Even"));
    std::string renamed = SaveBytes(file);
    std::string expected = bytes;
    const size_t second = 4 + kPRAYHeaderSize + lightly.size();
    expected.replace(second + 4, 5, std::string("Even\0", 5));
    EXPECT_EQ(renamed, expected);

    const struct {
        const char* change;
        std::function<void(TPRAYFile&)> apply;
        int block;
    } cases[] = {
        {"a tag added", [](TPRAYFile& f) { TaggedToChange(f, 0).AddIntegerTag("More", 1); }, 0},
        {"compression dropped", [](TPRAYFile& f) { f.Block(0).SetCompressed(false); }, 0},
        {"tags of the odd block", [](TPRAYFile& f) { TaggedToChange(f, 1).AddStringTag("x", "y"); },
         1},
    };
    for (const auto& c : cases) {
        TPRAYFile changed;
        ASSERT_TRUE(changed.LoadFromBytes(bytes, diagnostics));
        c.apply(changed);
        std::string saved = SaveBytes(changed);
        TPRAYFile back;
        ASSERT_TRUE(back.LoadFromBytes(saved, diagnostics)) << c.change;
        EXPECT_NE(saved, bytes) << c.change;
        const TStandardPRAYBlock* before = Tagged(changed, c.block);
        const TStandardPRAYBlock* after = Tagged(back, c.block);
        ASSERT_TRUE(after) << c.change;
        EXPECT_EQ(after->StringTags().size(), before->StringTags().size()) << c.change;
        EXPECT_EQ(after->IntegerTags().size(), before->IntegerTags().size()) << c.change;
        // The untouched raw block still holds its original bytes.
        EXPECT_EQ(saved.substr(saved.size() - kPRAYHeaderSize - lightly.size()),
                  bytes.substr(bytes.size() - kPRAYHeaderSize - lightly.size()))
            << c.change;
    }
    EXPECT_TRUE(diagnostics.Empty());
}

TEST(PRAYFile, NamesOfUpTo127CharactersAreAccepted) {
    TNullPRAYBlock block;
    EXPECT_TRUE(block.SetName(std::string(127, 'n')));
    EXPECT_EQ(block.Name(), std::string(127, 'n'));
    EXPECT_FALSE(block.SetName(std::string(128, 'm')));
    EXPECT_EQ(block.Name(), std::string(127, 'n'));
}

TEST(PRAYFile, TruncatedTrailingHeaderEndsLoadingQuietly) {
    TDiagnostics diagnostics;
    std::string block = PrayBlockBytes("FILE", "a", "abc");
    TPRAYFile file;
    EXPECT_TRUE(file.LoadFromBytes("PRAY" + block + block.substr(0, 100), diagnostics));
    EXPECT_EQ(file.Count(), 1);
    EXPECT_TRUE(diagnostics.Empty());
    // Quietly, but the bytes saving would drop are known.
    EXPECT_EQ(file.UnreadBytes(), 100u);
    EXPECT_TRUE(file.Block(0).ReadWhole());
    EXPECT_TRUE(file.LoadFromBytes("PRAY" + block, diagnostics));
    EXPECT_EQ(file.UnreadBytes(), 0u);
}

TEST(PRAYFile, SavingTwiceWritesTheSameBytes) {
    TDiagnostics diagnostics;
    TPRAYFile file;
    ASSERT_TRUE(file.LoadFromBytes(
        "PRAY" + PrayBlockBytes("AGNT", "a", TagPayload({{"x", 1}}, {{"s", "v"}})) +
            PrayBlockBytes("FILE", "f", "bytes"),
        diagnostics));
    file.Block(0).SetCompressed(true);
    std::string first = SaveBytes(file);
    EXPECT_EQ(SaveBytes(file), first);
}

// Hostile files: each case is reported, keeps the good block before it and
// reads nothing beyond the data.
TEST(PRAYFile, HostileBlocksAreReportedAndTheGoodOnesKept) {
    std::string good = PrayBlockBytes("FILE", "good", "ok");
    std::string garbage(40, 'g');
    TByteWriter longName;
    longName.U32(1);
    longName.U32(0x7FFFFFFF);
    longName.Bytes("short");
    const struct {
        const char* what;
        std::string block;
        int blocksKept;
        const char* messageStart;
    } cases[] = {
        {"stored size beyond the end", PrayBlockBytes("FILE", "big", "xy", 1000, 1000, 0), 1,
         "Block 2 (\"big\") claims 1000 bytes"},
        {"negative stored size", PrayBlockBytes("FILE", "neg", "", 0xFFFFFFF0u, 0, 0), 1,
         "Block 2 (\"neg\") claims"},
        {"unpacked size beyond any zlib stream",
         PrayBlockBytes("FILE", "bomb", garbage, 40, 0xFFFFFFFFu, 1) + good, 2,
         "Block 2 (\"bomb\") claims to unpack"},
        {"stream that is not zlib", PrayBlockBytes("FILE", "junk", garbage, 40, 100, 1), 2,
         "E0003: "},
        {"tag name longer than the block", PrayBlockBytes("AGNT", "t", longName.Data()), 2,
         "Block 2 (\"t\") holds tags cut short"},
        {"tag count beyond the block", PrayBlockBytes("AGNT", "n", "\xff\xff\xff\xff"), 2,
         "Block 2 (\"n\") holds tags cut short"},
        {"zeros where a block should be", std::string(300, '\0') + good, 1,
         "Block 2 has an empty type or name"},
        {"block without a name", PrayBlockBytes("FILE", "", "x") + good, 1,
         "Block 2 has an empty type or name"},
    };
    for (const auto& c : cases) {
        TDiagnostics diagnostics;
        TPRAYFile file;
        EXPECT_FALSE(file.LoadFromBytes("PRAY" + good + c.block, diagnostics)) << c.what;
        EXPECT_EQ(file.Count(), c.blocksKept) << c.what;
        EXPECT_EQ(file.Block(0).Name(), "good") << c.what;
        ASSERT_FALSE(diagnostics.Empty()) << c.what;
        EXPECT_EQ(diagnostics.Items()[0].text.rfind(c.messageStart, 0), 0u)
            << c.what << ": " << diagnostics.Items()[0].text;
        EXPECT_EQ(diagnostics.Items()[0].severity, TSeverity::Error) << c.what;
    }
}

TEST(PRAYFile, UnpackedDataOfAllBlocksIsCapped) {
    std::string packed;
    ASSERT_TRUE(CompressWhole(std::string(3000, 'z'), packed));
    auto size = static_cast<uint32_t>(packed.size());
    std::string bytes = "PRAY";
    for (const char* name : {"a", "b", "c"})
        bytes += PrayBlockBytes("FILE", name, packed, size, 3000, 1);
    const struct {
        uint64_t limit;
        int blocksKept;
    } cases[] = {{0, 3}, {9000, 3}, {8999, 2}, {3000, 1}, {2999, 0}};
    for (const auto& c : cases) {
        TDiagnostics diagnostics;
        TPRAYFile file;
        file.SetMaxInflatedBytes(c.limit);
        EXPECT_EQ(file.LoadFromBytes(bytes, diagnostics), c.blocksKept == 3) << c.limit;
        EXPECT_EQ(file.Count(), c.blocksKept) << c.limit;
        if (c.blocksKept < 3) {
            ASSERT_EQ(diagnostics.Count(), 1u) << c.limit;
            EXPECT_EQ(diagnostics.Items()[0].where.block, c.blocksKept + 1);
            EXPECT_NE(diagnostics.Items()[0].text.find(
                          "would take the unpacked data of this package beyond its limit of " +
                          std::to_string(c.limit) + " bytes"),
                      std::string::npos)
                << diagnostics.Items()[0].text;
        }
    }
    EXPECT_EQ(DefaultPRAYInflateLimit(1000), 1100000u);
    EXPECT_EQ(DefaultPRAYInflateLimit(uint64_t(1) << 30), kMaxPRAYInflatedBytes);
}

TEST(PRAYFile, HeadersAreReadWithoutTheData) {
    TTempDir dir;
    std::string error, junk(40, 'g');
    std::string path = dir.File("h.agent");
    ASSERT_TRUE(WriteFileAtomically(path,
                                    "PRAY" + PrayBlockBytes("FILE", "j", junk, 40, 100, 1) +
                                        PrayBlockBytes("DSAG", "d", "xy") + std::string(144, '\0'),
                                    error));
    std::vector<TPRAYBlockHeader> headers;
    TDiagnostics diagnostics;
    EXPECT_FALSE(ReadPRAYHeaders(path, headers, diagnostics));
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].uncompressedSize, 100u);
    EXPECT_EQ(headers[1].Name(), "d");
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].text.rfind("Block 3 has an empty type or name", 0), 0u);
}

TEST(PRAYFile, ShortStreamKeepsWhatWasInflated) {
    TDiagnostics diagnostics;
    std::string packed;
    ASSERT_TRUE(CompressWhole(std::string(2000, 'q'), packed));
    packed.resize(packed.size() / 2);
    auto size = static_cast<uint32_t>(packed.size());
    TPRAYFile file;
    EXPECT_FALSE(file.LoadFromBytes("PRAY" + PrayBlockBytes("FILE", "half", packed, size, 2000, 1),
                                    diagnostics));
    ASSERT_EQ(file.Count(), 1);
    EXPECT_FALSE(file.Block(0).ReadWhole());
    EXPECT_LE(Raw(file, 0)->Data().size(), 2000u);
    EXPECT_EQ(Raw(file, 0)->Data().find_first_not_of('q'), std::string::npos);
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].text, NumberedMessageText(3));
}

TEST(InflateWhole, GrowsWithTheStreamUpToTheCapacity) {
    std::string zeros(1 << 20, '\0'), packed, out;
    ASSERT_TRUE(CompressWhole(zeros, packed));
    const struct {
        size_t capacity;
        TInflateResult result;
        size_t size;
    } cases[] = {{zeros.size(), TInflateResult::Ok, zeros.size()},
                 {2 * zeros.size(), TInflateResult::Ok, zeros.size()},
                 {zeros.size() / 2, TInflateResult::NotAtStreamEnd, zeros.size() / 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(InflateWhole(packed, c.capacity, out), c.result) << c.capacity;
        EXPECT_EQ(out.size(), c.size) << c.capacity;
        EXPECT_EQ(out.find_first_not_of('\0'), std::string::npos);
    }
    EXPECT_EQ(InflateWhole(packed.substr(0, packed.size() / 2), zeros.size(), out),
              TInflateResult::NotAtStreamEnd);
    EXPECT_LT(out.size(), zeros.size());
}

TEST(PRAYFile, OnlyFilesBeginningWithTheMagicOpenAsPRAY) {
    TTempDir dir;
    std::string error;
    const std::pair<const char*, bool> cases[] = {
        {"PRAY", true}, {"PRAYmore", true}, {"PRA", false}, {"pray", false}, {"cob2", false}};
    for (const auto& [bytes, pray] : cases) {
        ASSERT_TRUE(WriteFileAtomically(dir.File("f"), bytes, error));
        EXPECT_EQ(StartsAsPRAYFile(dir.File("f")), pray) << bytes;
    }
    EXPECT_FALSE(StartsAsPRAYFile(dir.File("missing")));
}

TEST(PRAYFile, FailedSaveKeepsTheOldFile) {
    TTempDir dir;
    TDiagnostics diagnostics;
    std::string path = dir.File("keep.agent"), error, back;
    ASSERT_TRUE(WriteFileAtomically(path, "old", error));
    TPRAYFile file;
    file.Append(CreatePRAYBlock("FILE"));
    {
        TFileSizeLimit full(16);
        EXPECT_FALSE(file.SaveToFile(path, diagnostics));
    }
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_NE(diagnostics.Items()[0].text.find("keep.agent"), std::string::npos);
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    EXPECT_EQ(back, "old");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"keep.agent"});
}
