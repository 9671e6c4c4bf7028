// Reading a package block by block, raw blocks streamed in pieces, against
// loading it whole.
#include "base/FileIO.h"
#include "packages/AgentClasses.h"
#include "packages/PackageBytes.h"
#include "packages/ZlibOneShot.h"
#include "packages/ZlibStream.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

class TPiecesInput : public TInflateInput {
public:
    TPiecesInput(std::string_view bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
    std::string_view Next() override {
        std::string_view next = bytes_.substr(0, piece_);
        bytes_.remove_prefix(next.size());
        return next;
    }
    bool AtEnd() const override { return bytes_.empty(); }

private:
    std::string_view bytes_;
    size_t piece_;
};

class TRoomsOutput : public TInflateOutput {
public:
    explicit TRoomsOutput(size_t room) : room_(room, '\0') {}
    char* Room(size_t most, size_t& size) override {
        size = std::min(most, room_.size());
        return room_.data();
    }
    void Made(size_t count) override { made.append(room_.data(), count); }
    std::string made;

private:
    std::string room_;
};

std::string Varied(size_t size) {
    std::mt19937 random(3);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 3 ? 'a' + i % 7 : random());
    return bytes;
}

std::string Packed(const std::string& bytes) {
    std::string packed;
    EXPECT_TRUE(CompressWhole(bytes, packed));
    return packed;
}

// Streams every raw block, keeping what each sink was given, and checks that
// blocks come one at a time.
class TRecorder : public TPRAYBlockVisitor, private TPRAYDataSink {
public:
    struct TRecord {
        std::string name, data;
        bool streamed = false, kept = false;
    };
    TPRAYDataSink* SinkFor(const TPRAYBlockHeader& header) override {
        EXPECT_FALSE(open_) << "a block began before the last one ended";
        open_ = true;
        records.push_back({header.Name(), "", true, false});
        return this;
    }
    void Take(std::unique_ptr<TPRAYBlock> block) override {
        EXPECT_FALSE(open_);
        records.push_back({block->Name(), "", false, true});
    }
    bool KeepsStoredBytes() const override { return false; }
    std::vector<TRecord> records;

private:
    void Write(std::string_view piece) override { records.back().data += piece; }
    void End(bool kept) override {
        open_ = false;
        records.back().kept = kept;
    }
    bool open_ = false;
};

std::vector<std::string> Texts(const TDiagnostics& diagnostics) {
    std::vector<std::string> texts;
    for (const TDiagnostic& item : diagnostics.Items())
        texts.push_back(item.text);
    return texts;
}

} // namespace

// However the stored bytes are cut and however little room each step has,
// the stream unpacks to the same bytes and the same verdict.
TEST(InflateStream, AnyPiecesAndRoomsGiveWhatTheWholeStreamGives) {
    const std::string data = Varied(70000), packed = Packed(data);
    const std::string empty = Packed("");
    const size_t kSomePrefix = size_t(-1);
    const struct {
        const char* what;
        std::string stream;
        size_t capacity;
        TInflateResult result;
        size_t size;
    } cases[] = {
        {"whole", packed, data.size(), TInflateResult::Ok, data.size()},
        {"room to spare", packed, data.size() + 10, TInflateResult::Ok, data.size()},
        {"one byte short", packed, data.size() - 1, TInflateResult::NotAtStreamEnd,
         data.size() - 1},
        {"no room", packed, 0, TInflateResult::NotAtStreamEnd, 0},
        {"empty stream", empty, 0, TInflateResult::Ok, 0},
        {"cut in half", packed.substr(0, packed.size() / 2), data.size(),
         TInflateResult::NotAtStreamEnd, kSomePrefix},
        {"checksum cut", packed.substr(0, packed.size() - 2), data.size(),
         TInflateResult::NotAtStreamEnd, data.size()},
        {"bytes after the end", packed + "junk", data.size(), TInflateResult::Ok, data.size()},
        {"not zlib", std::string(300, 'g'), 1000, TInflateResult::NotAtStreamEnd, 0},
        {"nothing", "", 10, TInflateResult::NotAtStreamEnd, 0},
    };
    for (const auto& c : cases) {
        std::string whole;
        EXPECT_EQ(InflateWhole(c.stream, c.capacity, whole), c.result) << c.what;
        if (c.size != kSomePrefix) {
            EXPECT_EQ(whole.size(), c.size) << c.what;
        }
        EXPECT_EQ(whole, data.substr(0, whole.size())) << c.what;
        for (size_t piece : {size_t(1), size_t(5), size_t(4096), c.stream.size() + 1})
            for (size_t room : {size_t(1), size_t(3), size_t(1) << 16}) {
                TPiecesInput input(c.stream, piece);
                TRoomsOutput output(room);
                EXPECT_EQ(InflateStream(input, c.capacity, output), c.result)
                    << c.what << " piece " << piece << " room " << room;
                EXPECT_EQ(output.made, whole) << c.what << " piece " << piece << " room " << room;
            }
    }
}

// Blocks read one at a time, raw ones streamed, hold what a whole load holds
// and report the same problems; the blocks a load leaves out end unkept.
TEST(ReadPRAYBlocks, StreamedBlocksMatchAWholeLoad) {
    const std::string data = Varied(300000), packed = Packed(data);
    const auto stored = static_cast<uint32_t>(packed.size());
    const std::string good = PrayBlockBytes("FILE", "good", "ok");
    const std::string agent = PrayBlockBytes("AGNT", "agent", TagPayload({{"a", 1}}, {}));
    const struct {
        const char* what;
        std::string blocks;
        uint64_t limit;
    } cases[] = {
        {"compressed and plain", PrayBlockBytes("FILE", "big", packed, stored, 300000, 1) + good,
         0},
        {"claims less than it holds",
         PrayBlockBytes("FILE", "less", packed, stored, 299999, 1) + good, 0},
        {"claims more", PrayBlockBytes("FILE", "more", packed, stored, 400000, 1) + good, 0},
        {"stream cut short",
         PrayBlockBytes("FILE", "cut", packed.substr(0, 1000), 1000, 300000, 1) + good, 0},
        {"not zlib", PrayBlockBytes("GLST", "junk", std::string(40, 'g'), 40, 100, 1) + good, 0},
        {"claim beyond any stream",
         PrayBlockBytes("FILE", "bomb", std::string(40, 'g'), 40, 0xFFFFFFFFu, 1) + good, 0},
        {"beyond the unpacked limit",
         good + PrayBlockBytes("FILE", "big", packed, stored, 300000, 1) + good, 299999},
        {"data beyond the end", PrayBlockBytes("FILE", "end", "xy", 1000, 1000, 0), 0},
        {"tags cut short", PrayBlockBytes("AGNT", "n", "\xff\xff\xff\xff") + good, 0},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        std::string path = dir.File("p.agent"), error;
        ASSERT_TRUE(WriteFileAtomically(path, "PRAY" + agent + c.blocks, error)) << error;
        TPRAYFile file;
        file.SetMaxInflatedBytes(c.limit);
        TDiagnostics loading, streaming;
        const bool loaded = file.LoadFromFile(path, loading);
        TRecorder recorder;
        EXPECT_EQ(ReadPRAYBlocks(path, c.limit, recorder, streaming), loaded) << c.what;
        EXPECT_EQ(Texts(streaming), Texts(loading)) << c.what;
        std::vector<TRecorder::TRecord> kept;
        for (const TRecorder::TRecord& record : recorder.records)
            if (record.kept)
                kept.push_back(record);
        ASSERT_EQ(static_cast<int>(kept.size()), file.Count()) << c.what;
        for (int i = 0; i < file.Count(); ++i) {
            EXPECT_EQ(kept[i].name, file.Block(i).Name()) << c.what;
            auto* raw = dynamic_cast<const TNullPRAYBlock*>(&file.Block(i));
            EXPECT_EQ(kept[i].streamed, raw != nullptr) << c.what;
            if (raw) {
                EXPECT_EQ(kept[i].data, raw->Data()) << c.what << " block " << i + 1;
            }
        }
    }
}
