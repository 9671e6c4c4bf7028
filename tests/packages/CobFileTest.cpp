#include "packages/AgentClasses.h"
#include "packages/PackageBytes.h"

#include <gtest/gtest.h>

namespace {

std::string AuthBody() {
    TByteWriter out;
    for (uint8_t v : {24, 12})
        out.U8(v);
    out.U16(2026);
    out.U8(1);
    out.U8(2);
    for (const char* s : {"Ann", "ann@example.org", "http://example.org", "hi"})
        out.Bytes(Cob2String(s));
    return out.Take();
}

std::string AgentBody(const std::vector<std::string>& events, uint16_t width, uint16_t height) {
    TByteWriter out;
    out.U16(5);
    out.U32(6);
    out.U32(7);
    out.U8(8);
    out.U8(9);
    out.U16(1999);
    for (uint32_t reserved : {0xA1u, 0xB2u, 0xC3u})
        out.U32(reserved);
    for (const char* s : {"Fish", "Swims", "inst", "rscr"})
        out.Bytes(Cob2String(s));
    out.U16(static_cast<uint16_t>(events.size()));
    for (const std::string& e : events)
        out.Bytes(Cob2String(e));
    out.U16(1);
    out.U16(2);
    out.Bytes(Cob2String("fish.s16"));
    out.U16(width);
    out.U16(height);
    for (int i = 0; i < width * height; ++i)
        out.U16(static_cast<uint16_t>(0x1234 + i));
    return out.Take();
}

std::string FileBody(const std::string& name, const std::string& data) {
    TByteWriter out;
    out.U16(2);
    out.U32(0xDEADBEEF);
    out.U32(static_cast<uint32_t>(data.size()));
    out.Bytes(Cob2String(name));
    out.Bytes(data);
    return out.Take();
}

bool HasMessage(const TDiagnostics& diagnostics, const std::string& start) {
    for (const TDiagnostic& m : diagnostics.Items())
        if (m.text.rfind(start, 0) == 0)
            return true;
    return false;
}

} // namespace

TEST(CobFile, Creatures2BlocksRoundTripByteForByte) {
    TDiagnostics diagnostics;
    std::string bytes = "cob2" + Cob2Block("auth", AuthBody()) +
                        Cob2Block("agnt", AgentBody({"scrp 2 3 4 1", "scrp 2 3 4 2"}, 2, 3)) +
                        Cob2Block("file", FileBody("fish.s16", std::string("\0\1\2", 3)));
    TCobFile file;
    ASSERT_TRUE(file.LoadFromBytes(bytes, diagnostics));
    EXPECT_FALSE(file.IsCreatures1());
    ASSERT_EQ(file.Count(), 3);
    EXPECT_EQ(file.Block(0).Caption(), "Author Information - [Ann]");
    EXPECT_EQ(file.Block(1).Caption(), "Agent - [Fish]");
    EXPECT_EQ(file.Block(2).Caption(), "File Dependancy - [fish.s16]");
    const auto& agent = dynamic_cast<const TAgentBlock&>(file.Block(1));
    EXPECT_EQ(agent.eventScripts.size(), 2u);
    EXPECT_EQ(agent.dependencies[0].fileName, "fish.s16");
    EXPECT_EQ(agent.reserved[2], 0xC3u);
    std::string saved;
    ASSERT_TRUE(file.SaveToBytes(saved, diagnostics));
    EXPECT_EQ(saved, bytes);
    EXPECT_TRUE(diagnostics.Empty());
}

TEST(CobFile, BareAgentSizeIs38PlusItsStrings) {
    TAgentBlock agent;
    agent.name = "Name";
    agent.description = "Desc";
    agent.installScript = "ins";
    agent.removalScript = "r";
    TByteWriter out;
    agent.Save(out);
    TByteReader in(out.Data());
    EXPECT_EQ(in.Bytes(4), "agnt");
    EXPECT_EQ(in.U32(), 38u + 4 + 4 + 3 + 1);
    EXPECT_EQ(in.Remaining(), 38u + 4 + 4 + 3 + 1);
}

TEST(CobFile, UnknownBlockIsSkippedBySize) {
    TDiagnostics diagnostics;
    std::string bytes =
        "cob2" + Cob2Block("wxyz", std::string(12, '\x01')) + Cob2Block("auth", AuthBody());
    TCobFile file;
    EXPECT_FALSE(file.LoadFromBytes(bytes, diagnostics));
    ASSERT_EQ(file.Count(), 1);
    EXPECT_EQ(file.Block(0).Caption(), "Author Information - [Ann]");
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].text,
              "This file contains block type wxyz. This version of OrvoCOB doesn't know about "
              "this type of block, so we're ignoring it. This file *may* be corrupted.");
}

TEST(CobFile, BodyCutShortKeepsTheBlocksBefore) {
    TDiagnostics diagnostics;
    std::string agent = Cob2Block("agnt", AgentBody({}, 100, 100));
    TCobFile file;
    EXPECT_FALSE(file.LoadFromBytes(
        "cob2" + Cob2Block("auth", AuthBody()) + agent.substr(0, agent.size() - 1), diagnostics));
    EXPECT_EQ(file.Count(), 1);
    EXPECT_TRUE(HasMessage(diagnostics, "The file ends inside block 2 (agnt)"));
}

// A block's header gives its size: bytes of the body past its fields are
// kept, and fields running past it damage that block only.
TEST(CobFile, EachBlockIsReadWithinItsSize) {
    const std::string file = Cob2Block("file", FileBody("fish.s16", "abc"));
    const std::string agent = AgentBody({"scrp 2 3 4 1"}, 1, 1);
    for (const std::string& padding : {std::string(3, '\0'), std::string("file\1\0\0\0x", 9)}) {
        for (const std::string& body : {AuthBody(), agent, FileBody("a.wav", "wav")}) {
            const std::string type = body == AuthBody() ? "auth" : body == agent ? "agnt" : "file";
            const std::string bytes = "cob2" + Cob2Block(type, body + padding) + file;
            TDiagnostics diagnostics;
            TCobFile cob;
            ASSERT_TRUE(cob.LoadFromBytes(bytes, diagnostics)) << type << padding.size();
            ASSERT_EQ(cob.Count(), 2);
            EXPECT_EQ(cob.Block(1).Caption(), "File Dependancy - [fish.s16]");
            EXPECT_TRUE(diagnostics.Empty());
            std::string saved;
            ASSERT_TRUE(cob.SaveToBytes(saved, diagnostics));
            EXPECT_EQ(saved, bytes) << type << padding.size();
        }
    }
    // A size stored short of the fields is read past when the fields end at
    // the next block or the end of the file; a save stores the right size.
    for (const std::string& after : {file, std::string()}) {
        const std::string right = Cob2Block("auth", AuthBody());
        std::string shortSize = right;
        shortSize[4] = static_cast<char>(shortSize[4] - 3);
        TDiagnostics diagnostics;
        TCobFile cob;
        ASSERT_TRUE(cob.LoadFromBytes("cob2" + shortSize + after, diagnostics));
        ASSERT_EQ(cob.Count(), after.empty() ? 1 : 2);
        EXPECT_EQ(cob.Block(0).Caption(), "Author Information - [Ann]");
        std::string saved;
        ASSERT_TRUE(cob.SaveToBytes(saved, diagnostics));
        EXPECT_EQ(saved, "cob2" + right + after);
    }
    // The author's comments lack their NUL: the block is left out, not the
    // one after it.
    const std::string auth = AuthBody();
    TDiagnostics diagnostics;
    TCobFile cob;
    EXPECT_FALSE(cob.LoadFromBytes(
        "cob2" + Cob2Block("auth", auth.substr(0, auth.size() - 1)) + file, diagnostics));
    ASSERT_EQ(cob.Count(), 1);
    EXPECT_EQ(cob.Block(0).Caption(), "File Dependancy - [fish.s16]");
    EXPECT_TRUE(HasMessage(diagnostics, "The fields of block 1 (auth) run past the"));
}

TEST(CobFile, HeaderCutShortEndsTheFileQuietlyButIsKnown) {
    TDiagnostics diagnostics;
    const std::string auth = Cob2Block("auth", AuthBody());
    TCobFile file;
    EXPECT_TRUE(file.LoadFromBytes("cob2" + auth + auth.substr(0, 7), diagnostics));
    EXPECT_EQ(file.Count(), 1);
    EXPECT_TRUE(diagnostics.Empty());
    EXPECT_EQ(file.UnreadBytes(), 7u);
    EXPECT_TRUE(file.LoadFromBytes("cob2" + auth, diagnostics));
    EXPECT_EQ(file.UnreadBytes(), 0u);
}

TEST(CobFile, NeitherLayoutShowsMessageZero) {
    for (std::string bytes : {std::string(), std::string("\2\0junk", 6), std::string("c")}) {
        TDiagnostics diagnostics;
        TCobFile file;
        EXPECT_FALSE(file.LoadFromBytes(bytes, diagnostics));
        EXPECT_EQ(file.Count(), 0);
        ASSERT_EQ(diagnostics.Count(), 1u);
        EXPECT_EQ(diagnostics.Items()[0].text, NumberedMessageText(0));
        EXPECT_EQ(diagnostics.Items()[0].severity, TSeverity::Error);
    }
}

TEST(CobFile, Creatures1WithThreeImportsKeepsTheFirstAndReadsOn) {
    TDiagnostics diagnostics;
    TCobFile file;
    ASSERT_TRUE(file.LoadFromBytes(
        Cob1File({"scrp 2 7 65 1", "scrp 2 7 65 2"}, {"first", "second", "third"}, 3, 2, "Cocoa"),
        diagnostics));
    EXPECT_TRUE(file.IsCreatures1());
    ASSERT_EQ(file.Count(), 1);
    const auto& agent = dynamic_cast<const TAgentBlock&>(file.Block(0));
    EXPECT_EQ(agent.installScript, "first");
    EXPECT_EQ(agent.eventScripts, (std::vector<std::string>{"scrp 2 7 65 1", "scrp 2 7 65 2"}));
    EXPECT_EQ(agent.name, "Cocoa");
    EXPECT_EQ(agent.expiresMonth, 4);
    EXPECT_EQ(agent.expiresYear, 1998);
    EXPECT_EQ(agent.thumbnailWidth, 0);
    EXPECT_TRUE(HasMessage(diagnostics, NumberedMessageText(1)));
    EXPECT_TRUE(HasMessage(diagnostics, "You appear to be opening a Creatures 1 COB file."));
    EXPECT_TRUE(HasMessage(diagnostics, "Warning: Creatures 1 thumbnails are not supported"));
}

TEST(CobFile, Creatures1SavesOneImportAndNoThumbnail) {
    TDiagnostics diagnostics;
    std::string longScript(300, 's');
    TCobFile file;
    ASSERT_TRUE(file.LoadFromBytes(Cob1File({longScript}, {"a", "b"}, 4, 4, "Cocoa"), diagnostics));
    std::string saved;
    ASSERT_TRUE(file.SaveToBytes(saved, diagnostics));
    EXPECT_EQ(saved, Cob1File({longScript}, {"a"}, 0, 0, "Cocoa"));
    // The 300-character script: 255, then the length in two bytes, then the text.
    size_t at = 2 + 2 + 12 + 2 + 2 + 4;
    EXPECT_EQ(saved.substr(at, 3), std::string("\xff\x2c\x01", 3));
    EXPECT_TRUE(HasMessage(diagnostics, "You appear to be saving a Creatures 1 COB file."));
    // The import "b" with its length, and the 4 x 4 pixels.
    EXPECT_EQ(file.DroppedBytes(), 2u + 16u);
    TCobFile back;
    ASSERT_TRUE(back.LoadFromBytes(saved, diagnostics));
    EXPECT_EQ(dynamic_cast<const TAgentBlock&>(back.Block(0)).eventScripts[0], longScript);
    EXPECT_EQ(back.DroppedBytes(), 0u);
}

// Nothing is read past the object's name; the bytes there, dropped, would
// make a save of an unchanged file shorter.
TEST(CobFile, Creatures1BytesAfterTheObjectAreSavedBackAfterIt) {
    const struct {
        std::vector<std::string> imports;
        uint32_t width, height;
    } objects[] = {{{"inst"}, 0, 0}, {{"first", "second"}, 3, 2}};
    for (const auto& object : objects) {
        for (const std::string& tail :
             {std::string(1, '\0'), std::string("\0\0\1\xff", 4), std::string(700, 'q')}) {
            TDiagnostics diagnostics;
            TCobFile file;
            ASSERT_TRUE(file.LoadFromBytes(
                Cob1File({"scrp 2 7 65 1"}, object.imports, object.width, object.height, "Cocoa") +
                    tail,
                diagnostics));
            EXPECT_EQ(file.UnreadBytes(), 0u);
            std::string saved;
            ASSERT_TRUE(file.SaveToBytes(saved, diagnostics));
            EXPECT_EQ(saved, Cob1File({"scrp 2 7 65 1"}, {object.imports[0]}, 0, 0, "Cocoa") + tail)
                << tail.size();
        }
    }
    // A file loaded after one with such bytes saves without them.
    TDiagnostics diagnostics;
    TCobFile file;
    const std::string plain = Cob1File({"scrp 2 7 65 1"}, {"inst"}, 0, 0, "Cocoa");
    ASSERT_TRUE(file.LoadFromBytes(plain + "tail", diagnostics));
    ASSERT_TRUE(file.LoadFromBytes(plain, diagnostics));
    std::string saved;
    ASSERT_TRUE(file.SaveToBytes(saved, diagnostics));
    EXPECT_EQ(saved, plain);
}

// What a save does not drop comes back as it was read, however the window
// would show it.
TEST(CobFile, Creatures1FieldsNotShownAreSavedAsRead) {
    const struct {
        std::vector<std::string> imports;
        uint32_t width, height, used;
        uint16_t pictureWord;
    } objects[] = {
        {{"inst"}, 0, 0, 7, 0},   {{}, 0, 0, 0, 0},        {{}, 0, 0, 0xFFFFFFFF, 3},
        {{"inst"}, 12, 0, 1, 12}, {{""}, 0, 9, 2, 0x8001},
    };
    for (const auto& object : objects) {
        const std::string bytes = Cob1File({"scrp 2 7 65 1"}, object.imports, object.width,
                                           object.height, "Cocoa", object.used, object.pictureWord);
        TDiagnostics diagnostics;
        TCobFile file;
        ASSERT_TRUE(file.LoadFromBytes(bytes, diagnostics));
        EXPECT_EQ(file.DroppedBytes(), 0u);
        std::string saved;
        ASSERT_TRUE(file.SaveToBytes(saved, diagnostics));
        EXPECT_EQ(saved, bytes) << object.used << " " << object.imports.size();
    }
    // A thumbnail that is dropped takes its size fields with it.
    TDiagnostics diagnostics;
    TCobFile file;
    ASSERT_TRUE(file.LoadFromBytes(Cob1File({"scrp 2 7 65 1"}, {"inst"}, 2, 3, "Cocoa", 4, 2),
                                   diagnostics));
    std::string saved;
    ASSERT_TRUE(file.SaveToBytes(saved, diagnostics));
    EXPECT_EQ(saved, Cob1File({"scrp 2 7 65 1"}, {"inst"}, 0, 0, "Cocoa", 4, 0));
}

TEST(CobFile, EmptyCreatures1FileIsNotSaved) {
    TDiagnostics diagnostics;
    TCobFile file;
    file.LoadFromBytes(std::string("\3\0", 2), diagnostics);
    std::string saved;
    EXPECT_FALSE(file.SaveToBytes(saved, diagnostics));
    EXPECT_TRUE(HasMessage(diagnostics, "This Creatures 1 COB file holds no agent to save."));
}
