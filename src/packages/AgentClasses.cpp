#include "packages/AgentClasses.h"

#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "packages/ZlibOneShot.h"
#include "packages/ZlibStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <sys/stat.h>

// Sequential reading of a package that knows how much is left, so no stored
// size is believed beyond the bytes that are really there.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    virtual uint64_t Remaining() const = 0;
    virtual bool Read(char* into, size_t count) = 0;
    virtual bool Skip(size_t count) = 0;
};

namespace {

// zlib cannot expand data more than about 1032 to 1, so a larger claim is a
// lie; and no real block comes near 1 GB.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kInflateSlack = 1024;
constexpr uint64_t kMaxBlockBytes = uint64_t(1) << 30;

class TMemorySource : public TByteSource {
public:
    explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
    uint64_t Remaining() const override { return bytes_.size() - pos_; }
    bool Read(char* into, size_t count) override {
        if (count > Remaining())
            return false;
        std::memcpy(into, bytes_.data() + pos_, count);
        pos_ += count;
        return true;
    }
    bool Skip(size_t count) override {
        if (count > Remaining())
            return false;
        pos_ += count;
        return true;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

class TFileSource : public TByteSource {
public:
    TFileSource(FILE* file, uint64_t size) : file_(file), left_(size) {}
    uint64_t Remaining() const override { return left_; }
    bool Read(char* into, size_t count) override {
        if (count > left_ || std::fread(into, 1, count, file_) != count) {
            left_ = 0;
            return false;
        }
        left_ -= count;
        return true;
    }
    bool Skip(size_t count) override {
        if (count > left_ || std::fseek(file_, static_cast<long>(count), SEEK_CUR) != 0) {
            left_ = 0;
            return false;
        }
        left_ -= count;
        return true;
    }

private:
    FILE* file_;
    uint64_t left_;
};

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string BlockLabel(int number, const TPRAYBlockHeader& header) {
    return "Block " + std::to_string(number) + " (" + Quoted(header.Name()) + ")";
}

TPRAYBlockHeader ParseHeader(const char* bytes) {
    TByteReader in(bytes, kPRAYHeaderSize);
    TPRAYBlockHeader header;
    std::memcpy(header.type.data(), in.View(4).data(), 4);
    std::memcpy(header.name.data(), in.View(kPRAYNameSize).data(), kPRAYNameSize);
    header.storedSize = in.I32();
    header.uncompressedSize = in.U32();
    header.flags = in.I32();
    return header;
}

void WriteHeader(TByteWriter& out, const TPRAYBlockHeader& header) {
    out.Bytes(std::string_view(header.type.data(), header.type.size()));
    out.Bytes(std::string_view(header.name.data(), header.name.size()));
    out.I32(header.storedSize);
    out.U32(header.uncompressedSize);
    out.I32(header.flags);
}

// Replaces the file with bytes that were built in full; otherwise leaves it.
bool WritePackage(const std::string& path, bool built, const std::string& bytes,
                  TDiagnostics& diagnostics) {
    std::string error;
    if (!built) {
        diagnostics.Error("Nothing was written to " + Quoted(path) +
                          "; the old file is unchanged.");
        return false;
    }
    if (!WriteFileAtomically(path, bytes, error)) {
        diagnostics.Error(error);
        return false;
    }
    return true;
}

// Tag names and values end at their first NUL, if they hold one.
std::string UpToNul(std::string_view bytes) {
    return std::string(bytes.substr(0, bytes.find('\0')));
}

std::string_view LengthPrefixed(TByteReader& in) {
    return in.View(in.U32());
}

// Fetches a block's stored bytes, or skips them when no memory is to be had.
bool ReadStoredData(TByteSource& source, uint32_t stored, std::string& data, bool& skipped,
                    TDiagnostics& diagnostics, TDiagnosticPlace where) {
    skipped = false;
    try {
        data.resize(stored);
    } catch (const std::bad_alloc&) {
        diagnostics.Numbered(6, true, where);
        skipped = true;
        return source.Skip(stored);
    }
    return source.Read(data.data(), stored);
}

// What no zlib stream of that many stored bytes can unpack to.
bool ImpossibleClaim(uint64_t claimed, uint64_t stored) {
    return claimed > stored * kMaxInflateRatio + kInflateSlack || claimed > kMaxBlockBytes;
}

void ReportImpossibleClaim(int number, const TPRAYBlockHeader& header, TDiagnostics& diagnostics) {
    diagnostics.Error(BlockLabel(number, header) + " claims to unpack to " +
                          std::to_string(header.uncompressedSize) + " bytes from " +
                          std::to_string(static_cast<uint32_t>(header.storedSize)) +
                          " stored bytes, which no real block does; the block was left out.",
                      {number});
}

// Inflates a compressed block in place; false when the block is to be dropped.
bool InflateStoredData(std::string& data, uint32_t claimed, int number,
                       const TPRAYBlockHeader& header, bool& clean, TDiagnostics& diagnostics) {
    const TDiagnosticPlace where{number};
    if (ImpossibleClaim(claimed, data.size())) {
        ReportImpossibleClaim(number, header, diagnostics);
        clean = false;
        return false;
    }
    std::string inflated;
    TInflateResult result;
    try {
        result = InflateWhole(data, claimed, inflated);
    } catch (const std::bad_alloc&) {
        diagnostics.Numbered(7, true, where);
        clean = false;
        return false;
    }
    if (result != TInflateResult::Ok) {
        diagnostics.Numbered(result == TInflateResult::InitFailed ? 2 : 3, true, where);
        clean = false;
    }
    data = std::move(inflated);
    return true;
}

} // namespace

// ---- PRAY blocks --------------------------------------------------------------

void TPRAYBlock::SetType(std::string_view type) {
    header.type.fill(' ');
    std::memcpy(header.type.data(), type.data(), type.size() < 4 ? type.size() : 4);
}

std::string TPRAYBlockHeader::Name() const {
    const char* begin = name.data();
    const void* nul = std::memchr(begin, 0, kPRAYNameSize);
    return std::string(begin, nul ? static_cast<const char*>(nul) - begin : kPRAYNameSize);
}

bool TPRAYBlock::SetName(std::string_view name) {
    if (name.size() >= kPRAYNameSize)
        return false;
    std::memcpy(header.name.data(), name.data(), name.size());
    header.name[name.size()] = '\0';
    return true;
}

void TPRAYBlock::KeepStoredBytes(std::string stored) {
    storedAsRead_ = std::move(stored);
    flagsAsRead_ = header.flags;
    keepsStored_ = true;
}

const std::string* TPRAYBlock::UnchangedStoredBytes() const {
    const bool sameCompression = ((header.flags ^ flagsAsRead_) & kPRAYCompressedFlag) == 0;
    return keepsStored_ && sameCompression ? &storedAsRead_ : nullptr;
}

void TPRAYBlock::DataChanged() {
    keepsStored_ = false;
    storedAsRead_.clear();
}

void TPRAYBlock::SetCompressed(bool compressed) {
    header.flags =
        compressed ? header.flags | kPRAYCompressedFlag : header.flags & ~kPRAYCompressedFlag;
}

bool TStandardPRAYBlock::Load(std::string data) {
    DataChanged();
    integerTags_.clear();
    stringTags_.clear();
    TByteReader in(data);
    uint32_t count = in.U32();
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        std::string name = UpToNul(LengthPrefixed(in));
        int32_t value = in.I32();
        if (in.Ok())
            AddIntegerTag(std::move(name), value);
    }
    count = in.U32();
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        std::string name = UpToNul(LengthPrefixed(in));
        std::string value = UpToNul(LengthPrefixed(in));
        if (in.Ok())
            AddStringTag(std::move(name), std::move(value));
    }
    return in.Ok();
}

size_t TStandardPRAYBlock::PayloadLength() const {
    size_t length = 8;
    for (const TPRAYIntegerTag& tag : integerTags_)
        length += tag.name.size() + 8;
    for (const TPRAYStringTag& tag : stringTags_)
        length += tag.name.size() + tag.value.size() + 8;
    return length;
}

std::string_view TStandardPRAYBlock::Serialize(std::string& scratch) const {
    TByteWriter out;
    out.Reserve(PayloadLength());
    out.U32(static_cast<uint32_t>(integerTags_.size()));
    for (const TPRAYIntegerTag& tag : integerTags_) {
        out.U32(static_cast<uint32_t>(tag.name.size()));
        out.Bytes(tag.name);
        out.I32(tag.value);
    }
    out.U32(static_cast<uint32_t>(stringTags_.size()));
    for (const TPRAYStringTag& tag : stringTags_) {
        out.U32(static_cast<uint32_t>(tag.name.size()));
        out.Bytes(tag.name);
        out.U32(static_cast<uint32_t>(tag.value.size()));
        out.Bytes(tag.value);
    }
    scratch = out.Take();
    return scratch;
}

void TStandardPRAYBlock::AddIntegerTag(std::string name, int32_t value) {
    DataChanged();
    integerTags_.push_back({std::move(name), value});
}

void TStandardPRAYBlock::AddStringTag(std::string name, std::string value) {
    DataChanged();
    stringTags_.push_back({std::move(name), std::move(value)});
}

bool TNullPRAYBlock::Load(std::string data) {
    DataChanged();
    data_ = std::move(data);
    return true;
}

std::string_view TNullPRAYBlock::Serialize(std::string&) const {
    return data_;
}

bool IsTaggedPRAYType(std::string_view type) {
    // Agents of each game, creature information, starter families and eggs.
    static constexpr std::string_view kTaggedTypes[] = {
        "AGNT", "DSAG", "MACH", "HAND", "LIVE", "MONK", "EXPC", "DSEX", "SFAM", "DFAM", "EGGS"};
    return std::find(std::begin(kTaggedTypes), std::end(kTaggedTypes), type) !=
           std::end(kTaggedTypes);
}

std::unique_ptr<TPRAYBlock> CreatePRAYBlock(std::string_view type) {
    std::unique_ptr<TPRAYBlock> block;
    if (IsTaggedPRAYType(type))
        block = std::make_unique<TStandardPRAYBlock>();
    else
        block = std::make_unique<TNullPRAYBlock>();
    block->SetType(type);
    return block;
}

// ---- PRAY file ----------------------------------------------------------------

bool StartsAsPRAYFile(const std::string& path) {
    char magic[4] = {};
    FILE* file = FOpenWithoutWaiting(path);
    bool pray = file && IsRegularFile(fileno(file)) && std::fread(magic, 1, 4, file) == 4 &&
                std::memcmp(magic, "PRAY", 4) == 0;
    if (file)
        std::fclose(file);
    return pray;
}

namespace {

// Reads a package file through read(source); false, with an error added,
// when it cannot be opened.
template <class TRead>
bool ReadPackageFile(const std::string& path, TDiagnostics& diagnostics, TRead read) {
    FILE* file = FOpenWithoutWaiting(path);
    struct stat st;
    if (!file || ::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        diagnostics.Error("Cannot open " + Quoted(path) + ": " +
                          (file ? "it is not a file." : std::string(std::strerror(errno)) + "."));
        if (file)
            std::fclose(file);
        return false;
    }
    TFileSource source(file, static_cast<uint64_t>(st.st_size));
    bool clean = read(source);
    std::fclose(file);
    return clean;
}

bool ReadMagic(TByteSource& source, TDiagnostics& diagnostics) {
    char magic[4];
    if (source.Read(magic, 4) && std::memcmp(magic, "PRAY", 4) == 0)
        return true;
    diagnostics.Error("This file is not a PRAY file.");
    return false;
}

enum class THeaderRead { Block, End, Fault };

// Reads the next block's header and checks it against what the file still
// holds. A fault ends the reading of the file.
THeaderRead ReadBlockHeader(TByteSource& source, int number, TPRAYBlockHeader& header,
                            TDiagnostics& diagnostics) {
    // A header cut short at the end is the format's only end marker.
    char raw[kPRAYHeaderSize];
    if (source.Remaining() < kPRAYHeaderSize || !source.Read(raw, kPRAYHeaderSize))
        return THeaderRead::End;
    header = ParseHeader(raw);
    const TDiagnosticPlace where{number};
    // Zeros where blocks should be: a real block always has a type and a name.
    if (std::memchr(header.type.data(), 0, header.type.size()) || header.Name().empty()) {
        diagnostics.Error("Block " + std::to_string(number) +
                              " has an empty type or name, so the file is damaged from there "
                              "on; the rest was not read.",
                          where);
        return THeaderRead::Fault;
    }
    uint32_t stored = static_cast<uint32_t>(header.storedSize);
    if (stored > source.Remaining()) {
        diagnostics.Error(BlockLabel(number, header) + " claims " + std::to_string(stored) +
                              " bytes of data but the file holds only " +
                              std::to_string(source.Remaining()) + " more; the rest was not read.",
                          where);
        return THeaderRead::Fault;
    }
    return THeaderRead::Block;
}

bool ReadHeaders(TByteSource& source, std::vector<TPRAYBlockHeader>& headers,
                 TDiagnostics& diagnostics) {
    bool clean = ReadMagic(source, diagnostics);
    TPRAYBlockHeader header;
    for (int number = 1; clean; ++number) {
        THeaderRead read = ReadBlockHeader(source, number, header, diagnostics);
        if (read == THeaderRead::End)
            break;
        clean = read == THeaderRead::Block;
        if (clean && !source.Skip(static_cast<uint32_t>(header.storedSize))) {
            diagnostics.Error(BlockLabel(number, header) + " could not be read.", {number});
            clean = false;
        }
        if (clean)
            headers.push_back(header);
    }
    return clean;
}

} // namespace

uint64_t DefaultPRAYInflateLimit(uint64_t fileBytes) {
    return std::min(fileBytes * kPRAYInflateRatio, kMaxPRAYInflatedBytes);
}

bool TPRAYFile::LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics) {
    TMemorySource source(bytes);
    return Load(source, diagnostics);
}

bool TPRAYFile::LoadFromFile(const std::string& path, TDiagnostics& diagnostics) {
    blocks_.clear();
    unreadBytes_ = 0;
    return ReadPackageFile(path, diagnostics,
                           [&](TByteSource& source) { return Load(source, diagnostics); });
}

namespace {

// Stored bytes are read in pieces of this size, and unpacked ones handed on.
constexpr size_t kReadPiece = size_t(128) << 10;
constexpr size_t kUnpackedPiece = size_t(256) << 10;

// The buffers of streamed blocks, made once for the whole reading and
// uninitialised, since every byte is written before it is read.
class TPieceBuffers {
public:
    char* Read() { return Made(read_, kReadPiece); }
    char* Unpacked() { return Made(unpacked_, kUnpackedPiece); }

private:
    static char* Made(std::unique_ptr<char[]>& buffer, size_t size) {
        if (!buffer)
            buffer.reset(new char[size]);
        return buffer.get();
    }
    std::unique_ptr<char[]> read_, unpacked_;
};

// A block's stored bytes, read piece by piece; a read that fails ends them.
class TStoredPieces : public TInflateInput {
public:
    TStoredPieces(TByteSource& source, uint32_t stored, char* buffer)
        : source_(source), left_(stored), buffer_(buffer) {}
    std::string_view Next() override {
        size_t count = left_ < kReadPiece ? left_ : kReadPiece;
        left_ -= count;
        if (!source_.Read(buffer_, count)) {
            failed_ = true;
            left_ = 0;
            return {};
        }
        return std::string_view(buffer_, count);
    }
    bool AtEnd() const override { return left_ == 0; }
    // Reads what is left, as a loaded block reads all its bytes.
    void Drain() {
        while (!AtEnd())
            Next();
    }
    bool Failed() const { return failed_; }

private:
    TByteSource& source_;
    size_t left_;
    char* buffer_;
    bool failed_ = false;
};

// Gathers unpacked bytes into pieces for a sink.
class TSinkOutput : public TInflateOutput {
public:
    TSinkOutput(TPRAYDataSink& sink, char* buffer) : sink_(sink), buffer_(buffer) {}
    char* Room(size_t most, size_t& size) override {
        if (filled_ == kUnpackedPiece)
            Flush();
        size = std::min(most, kUnpackedPiece - filled_);
        return buffer_ + filled_;
    }
    void Made(size_t count) override { filled_ += count; }
    void Flush() {
        if (filled_)
            sink_.Write(std::string_view(buffer_, filled_));
        filled_ = 0;
    }

private:
    TPRAYDataSink& sink_;
    char* buffer_;
    size_t filled_ = 0;
};

// Streams one raw block's data to the sink; false when a problem was added.
// Every stored byte is read before the block is judged, as a loaded block's
// are, so both ways report the same problems.
bool StreamBlock(TByteSource& source, int number, const TPRAYBlockHeader& header,
                 TPRAYDataSink& sink, TPieceBuffers& buffers, TDiagnostics& diagnostics) {
    const uint32_t stored = static_cast<uint32_t>(header.storedSize);
    const bool compressed = (header.flags & kPRAYCompressedFlag) != 0;
    const bool impossible = compressed && ImpossibleClaim(header.uncompressedSize, stored);
    TStoredPieces input(source, stored, buffers.Read());
    TInflateResult result = TInflateResult::Ok;
    if (!compressed) {
        while (!input.AtEnd())
            sink.Write(input.Next());
    } else if (!impossible) {
        TSinkOutput output(sink, buffers.Unpacked());
        result = InflateStream(input, header.uncompressedSize, output);
        output.Flush();
    }
    input.Drain();
    const TDiagnosticPlace where{number};
    if (input.Failed()) {
        diagnostics.Error(BlockLabel(number, header) + " could not be read.", where);
    } else if (impossible) {
        ReportImpossibleClaim(number, header, diagnostics);
    } else {
        if (result != TInflateResult::Ok) {
            diagnostics.Numbered(result == TInflateResult::InitFailed ? 2 : 3, true, where);
            sink.Incomplete();
        }
        sink.End(true);
        return result == TInflateResult::Ok;
    }
    sink.End(false);
    return false;
}

// Reads one block's data whole; false when a problem was added.
bool LoadBlock(TByteSource& source, int number, const TPRAYBlockHeader& header,
               TPRAYBlockVisitor& visitor, TDiagnostics& diagnostics) {
    const TDiagnosticPlace where{number};
    uint32_t stored = static_cast<uint32_t>(header.storedSize);
    std::string data;
    bool skipped;
    if (!ReadStoredData(source, stored, data, skipped, diagnostics, where)) {
        diagnostics.Error(BlockLabel(number, header) + " could not be read.", where);
        return false;
    }
    if (skipped)
        return false;
    const std::string_view type(header.type.data(), header.type.size());
    const bool compressed = (header.flags & kPRAYCompressedFlag) != 0;
    const bool keepStored = visitor.KeepsStoredBytes() && (compressed || IsTaggedPRAYType(type));
    // A raw block stored uncompressed is its own stored bytes already.
    std::string asStored = keepStored ? data : std::string();
    bool clean = true;
    if (compressed &&
        !InflateStoredData(data, header.uncompressedSize, number, header, clean, diagnostics))
        return false;
    std::unique_ptr<TPRAYBlock> block = CreatePRAYBlock(type);
    if (!block->Load(std::move(data))) {
        diagnostics.Error(BlockLabel(number, header) +
                              " holds tags cut short; only the tags before the fault were read.",
                          where);
        clean = false;
    }
    block->header = header;
    if (!clean)
        block->SetReadInPart();
    else if (keepStored)
        block->KeepStoredBytes(std::move(asStored));
    visitor.Take(std::move(block));
    return clean;
}

bool ReadBlocks(TByteSource& source, uint64_t maxInflatedBytes, TPRAYBlockVisitor& visitor,
                TDiagnostics& diagnostics) {
    const uint64_t limit =
        maxInflatedBytes ? maxInflatedBytes : DefaultPRAYInflateLimit(source.Remaining());
    uint64_t budget = limit;
    if (!ReadMagic(source, diagnostics))
        return false;
    bool clean = true;
    TPRAYBlockHeader header;
    TPieceBuffers buffers;
    for (int number = 1;; ++number) {
        THeaderRead read = ReadBlockHeader(source, number, header, diagnostics);
        if (read != THeaderRead::Block)
            return clean && read == THeaderRead::End;
        // A claim no stream can meet drops only its block, and costs nothing.
        if ((header.flags & kPRAYCompressedFlag) &&
            !ImpossibleClaim(header.uncompressedSize, static_cast<uint32_t>(header.storedSize))) {
            if (header.uncompressedSize > budget) {
                diagnostics.Error(BlockLabel(number, header) +
                                      " would take the unpacked data of this package beyond "
                                      "its limit of " +
                                      std::to_string(limit) +
                                      " bytes; it and the blocks after it were not read.",
                                  {number});
                return false;
            }
            budget -= header.uncompressedSize;
        }
        const std::string_view type(header.type.data(), header.type.size());
        TPRAYDataSink* sink = IsTaggedPRAYType(type) ? nullptr : visitor.SinkFor(header);
        bool ok = sink ? StreamBlock(source, number, header, *sink, buffers, diagnostics)
                       : LoadBlock(source, number, header, visitor, diagnostics);
        clean = ok && clean;
    }
}

// Collects the blocks of a whole load.
class TBlockCollector : public TPRAYBlockVisitor {
public:
    explicit TBlockCollector(std::vector<std::unique_ptr<TPRAYBlock>>& blocks) : blocks_(blocks) {}
    TPRAYDataSink* SinkFor(const TPRAYBlockHeader&) override { return nullptr; }
    void Take(std::unique_ptr<TPRAYBlock> block) override { blocks_.push_back(std::move(block)); }
    bool KeepsStoredBytes() const override { return true; }

private:
    std::vector<std::unique_ptr<TPRAYBlock>>& blocks_;
};

} // namespace

bool TPRAYFile::Load(TByteSource& source, TDiagnostics& diagnostics) {
    blocks_.clear();
    TBlockCollector collector(blocks_);
    const bool clean = ReadBlocks(source, maxInflatedBytes_, collector, diagnostics);
    unreadBytes_ = source.Remaining();
    return clean;
}

bool ReadPRAYBlocks(const std::string& path, uint64_t maxInflatedBytes, TPRAYBlockVisitor& visitor,
                    TDiagnostics& diagnostics) {
    return ReadPackageFile(path, diagnostics, [&](TByteSource& source) {
        return ReadBlocks(source, maxInflatedBytes, visitor, diagnostics);
    });
}

bool ReadPRAYHeaders(const std::string& path, std::vector<TPRAYBlockHeader>& headers,
                     TDiagnostics& diagnostics) {
    headers.clear();
    return ReadPackageFile(path, diagnostics, [&](TByteSource& source) {
        return ReadHeaders(source, headers, diagnostics);
    });
}

bool TPRAYFile::SaveToBytes(std::string& out, TDiagnostics& diagnostics) {
    TByteWriter writer;
    writer.Bytes("PRAY");
    std::string scratch, packed;
    for (std::unique_ptr<TPRAYBlock>& block : blocks_) {
        if (const std::string* stored = block->UnchangedStoredBytes()) {
            block->header.storedSize = static_cast<int32_t>(stored->size());
            WriteHeader(writer, block->header);
            writer.Bytes(*stored);
            continue;
        }
        std::string_view data = block->Serialize(scratch);
        block->header.storedSize = static_cast<int32_t>(data.size());
        block->header.uncompressedSize = static_cast<uint32_t>(data.size());
        if (block->Compressed()) {
            if (!CompressWhole(data, packed)) {
                diagnostics.Numbered(4, true);
                out.clear();
                return false;
            }
            data = packed;
            block->header.storedSize = static_cast<int32_t>(data.size());
        }
        WriteHeader(writer, block->header);
        writer.Bytes(data);
    }
    out = writer.Take();
    return true;
}

bool TPRAYFile::SaveToFile(const std::string& path, TDiagnostics& diagnostics) {
    std::string bytes;
    bool built = SaveToBytes(bytes, diagnostics);
    return WritePackage(path, built, bytes, diagnostics);
}

// ---- COB blocks ---------------------------------------------------------------

namespace {

constexpr const char* kCreatures1OpenNotice =
    "You appear to be opening a Creatures 1 COB file. Please note that Creatures 1 support is "
    "currently in beta-test stage, and may not work perfectly.";
constexpr const char* kCreatures1SaveNotice =
    "You appear to be saving a Creatures 1 COB file. Please note that Creatures 1 support is "
    "currently in beta-test stage, and may not work perfectly.";
constexpr const char* kCreatures1ThumbnailNotice =
    "Warning: Creatures 1 thumbnails are not supported at this time. The thumbnail will be "
    "blanked out.";
// A Creatures 1 length prefix is one byte, or 255 and then two bytes.
constexpr size_t kMaxCreatures1String = 0xFFFF;

// Creatures 2 strings run to their NUL, bounded only by the data.
std::string Cob2String(TByteReader& in) {
    return in.CString(in.Remaining());
}

void WriteCob2String(TByteWriter& out, const std::string& text) {
    out.Bytes(text);
    out.U8(0);
}

std::string Cob1String(TByteReader& in) {
    size_t length = in.U8();
    if (length == 255)
        length = in.U16();
    return in.Bytes(length);
}

void WriteCob1String(TByteWriter& out, const std::string& text) {
    if (text.size() < 255) {
        out.U8(static_cast<uint8_t>(text.size()));
    } else {
        out.U8(255);
        out.U16(static_cast<uint16_t>(text.size()));
    }
    out.Bytes(text);
}

uint32_t Length(const std::string& text) {
    return static_cast<uint32_t>(text.size());
}

std::unique_ptr<TCobBlock> CreateCobBlock(std::string_view type) {
    if (type == "agnt")
        return std::make_unique<TAgentBlock>();
    if (type == "auth")
        return std::make_unique<TAuthBlock>();
    if (type == "file")
        return std::make_unique<TFileBlock>();
    return nullptr;
}

} // namespace

bool TAgentBlock::Load(TByteReader& in, uint32_t bodySize) {
    size = bodySize;
    quantityRemaining = in.U16();
    lastUsage = in.U32();
    reuseInterval = in.U32();
    expiresDay = in.U8();
    expiresMonth = in.U8();
    expiresYear = in.U16();
    for (uint32_t& value : reserved)
        value = in.U32();
    for (std::string* text : {&name, &description, &installScript, &removalScript})
        *text = Cob2String(in);
    eventScripts.clear();
    for (uint16_t i = 0, count = in.U16(); i < count && in.Ok(); ++i)
        eventScripts.push_back(Cob2String(in));
    dependencies.clear();
    for (uint16_t i = 0, count = in.U16(); i < count && in.Ok(); ++i) {
        uint16_t type = in.U16();
        dependencies.push_back({type, Cob2String(in)});
    }
    thumbnailWidth = in.U16();
    thumbnailHeight = in.U16();
    thumbnail = in.Bytes(size_t(thumbnailWidth) * thumbnailHeight * 2);
    return in.Ok();
}

uint32_t TAgentBlock::BodySize() const {
    uint32_t total = 38 + Length(name) + Length(description) + Length(installScript) +
                     Length(removalScript) + Length(thumbnail) + Length(trailing);
    for (const std::string& script : eventScripts)
        total += Length(script) + 1;
    for (const TCobDependency& dependency : dependencies)
        total += Length(dependency.fileName) + 3;
    return total;
}

void TAgentBlock::Save(TByteWriter& out) const {
    out.Bytes("agnt");
    out.U32(BodySize());
    out.U16(quantityRemaining);
    out.U32(lastUsage);
    out.U32(reuseInterval);
    out.U8(expiresDay);
    out.U8(expiresMonth);
    out.U16(expiresYear);
    for (uint32_t value : reserved)
        out.U32(value);
    for (const std::string* text : {&name, &description, &installScript, &removalScript})
        WriteCob2String(out, *text);
    out.U16(static_cast<uint16_t>(eventScripts.size()));
    for (const std::string& script : eventScripts)
        WriteCob2String(out, script);
    out.U16(static_cast<uint16_t>(dependencies.size()));
    for (const TCobDependency& dependency : dependencies) {
        out.U16(dependency.type);
        WriteCob2String(out, dependency.fileName);
    }
    out.U16(thumbnailWidth);
    out.U16(thumbnailHeight);
    out.Bytes(thumbnail);
    out.Bytes(trailing);
}

bool TAgentBlock::LoadCreatures1(TByteReader& in, TDiagnostics& diagnostics, uint64_t& dropped) {
    dropped = 0;
    quantityRemaining = in.U16();
    lastUsage = reuseInterval = 0;
    expiresMonth = static_cast<uint8_t>(in.U32());
    expiresDay = static_cast<uint8_t>(in.U32());
    expiresYear = static_cast<uint16_t>(in.U32());
    uint16_t objectCount = in.U16();
    dependencies.clear();
    uint16_t importCount = in.U16();
    if (importCount > 1)
        diagnostics.Numbered(1, false);
    withoutImport = importCount == 0;
    quantityUsed = in.U32();
    eventScripts.clear();
    for (uint16_t i = 0; i < objectCount && in.Ok(); ++i)
        eventScripts.push_back(Cob1String(in));
    installScript.clear();
    for (uint16_t i = 0; i < importCount && in.Ok(); ++i) {
        const size_t start = in.Position();
        std::string script = Cob1String(in);
        if (i == 0)
            installScript = std::move(script);
        else
            dropped += in.Position() - start;
    }
    removalScript.clear();
    diagnostics.Note(kCreatures1ThumbnailNotice);
    const size_t pictureStart = in.Position();
    uint64_t width = in.U32(), height = in.U32();
    in.U16();
    emptyPictureFields.clear();
    const size_t pictureFields = in.Position() - pictureStart;
    if (width * height == 0 && in.Ok() && in.Seek(pictureStart))
        emptyPictureFields = std::string(in.View(pictureFields));
    in.Skip(width * height);
    dropped += width * height;
    thumbnailWidth = thumbnailHeight = 0;
    thumbnail.clear();
    name = Cob1String(in);
    description.clear();
    return in.Ok();
}

bool TAgentBlock::SaveCreatures1(TByteWriter& out, TDiagnostics& diagnostics) {
    bool fits = eventScripts.size() <= 0xFFFF && installScript.size() <= kMaxCreatures1String &&
                name.size() <= kMaxCreatures1String;
    for (const std::string& script : eventScripts)
        fits = fits && script.size() <= kMaxCreatures1String;
    if (!fits) {
        diagnostics.Error("A script or name of this agent is too long for a Creatures 1 COB file.");
        return false;
    }
    out.U16(1);
    out.U16(quantityRemaining);
    out.U32(expiresMonth);
    out.U32(expiresDay);
    out.U32(expiresYear);
    const bool import = !withoutImport || !installScript.empty();
    out.U16(static_cast<uint16_t>(eventScripts.size()));
    out.U16(import ? 1 : 0);
    out.U32(quantityUsed);
    for (const std::string& script : eventScripts)
        WriteCob1String(out, script);
    if (import)
        WriteCob1String(out, installScript);
    diagnostics.Note(kCreatures1ThumbnailNotice);
    thumbnailWidth = thumbnailHeight = 0;
    thumbnail.clear();
    if (!emptyPictureFields.empty()) {
        out.Bytes(emptyPictureFields);
    } else {
        out.U32(0);
        out.U32(0);
        out.U16(0);
    }
    WriteCob1String(out, name);
    return true;
}

bool TAuthBlock::Load(TByteReader& in, uint32_t bodySize) {
    size = bodySize;
    day = in.U8();
    month = in.U8();
    year = in.U16();
    version = in.U8();
    revision = in.U8();
    for (std::string* text : {&authorName, &authorEmail, &authorURL, &authorComments})
        *text = Cob2String(in);
    return in.Ok();
}

uint32_t TAuthBlock::BodySize() const {
    return 10 + Length(authorName) + Length(authorEmail) + Length(authorURL) +
           Length(authorComments) + Length(trailing);
}

void TAuthBlock::Save(TByteWriter& out) const {
    out.Bytes("auth");
    out.U32(BodySize());
    out.U8(day);
    out.U8(month);
    out.U16(year);
    out.U8(version);
    out.U8(revision);
    for (const std::string* text : {&authorName, &authorEmail, &authorURL, &authorComments})
        WriteCob2String(out, *text);
    out.Bytes(trailing);
}

bool TFileBlock::Load(TByteReader& in, uint32_t bodySize) {
    size = bodySize;
    fileType = in.U16();
    reserved = in.U32();
    uint32_t length = in.U32();
    fileName = Cob2String(in);
    data = in.Bytes(length);
    return in.Ok();
}

uint32_t TFileBlock::BodySize() const {
    return 11 + Length(fileName) + DataLength() + Length(trailing);
}

void TFileBlock::Save(TByteWriter& out) const {
    out.Bytes("file");
    out.U32(BodySize());
    out.U16(fileType);
    out.U32(reserved);
    out.U32(DataLength());
    WriteCob2String(out, fileName);
    out.Bytes(data);
    out.Bytes(trailing);
}

// ---- COB file -----------------------------------------------------------------

bool TCobFile::LoadFromFile(const std::string& path, TDiagnostics& diagnostics) {
    std::string bytes, error;
    if (!ReadWholeFile(path, bytes, error)) {
        Clear();
        diagnostics.Error(error);
        return false;
    }
    return LoadFromBytes(bytes, diagnostics);
}

void TCobFile::Clear() {
    blocks_.clear();
    unreadBytes_ = 0;
    droppedBytes_ = 0;
    creatures1Tail_.clear();
}

bool TCobFile::LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics) {
    Clear();
    TByteReader in(bytes);
    creatures1_ = bytes.substr(0, 4) != "cob2";
    if (creatures1_)
        return LoadCreatures1(in, diagnostics);
    in.Skip(4);
    const bool clean = LoadCreatures2(in, diagnostics);
    unreadBytes_ = in.Remaining();
    return clean;
}

bool TCobFile::LoadCreatures1(TByteReader& in, TDiagnostics& diagnostics) {
    if (in.U16() != 1) {
        diagnostics.Numbered(0, true);
        return false;
    }
    diagnostics.Note(kCreatures1OpenNotice);
    auto agent = std::make_unique<TAgentBlock>();
    if (!agent->LoadCreatures1(in, diagnostics, droppedBytes_)) {
        diagnostics.Error("The file ends inside its agent; nothing was loaded.");
        return false;
    }
    blocks_.push_back(std::move(agent));
    creatures1Tail_ = in.Bytes(in.Remaining());
    return true;
}

namespace {

// Reads the block from in without the bound of its size; true, with in past
// its fields, when they end at the end of the file or at a block header.
bool ReadPastSize(TByteReader& in, TCobBlock& block, uint32_t size) {
    const size_t start = in.Position();
    TByteReader rest(in.View(in.Remaining()));
    in.Seek(start);
    if (!block.Load(rest, size))
        return false;
    TByteReader next = rest;
    if (next.Remaining() >= 8 && !CreateCobBlock(next.Bytes(4)))
        return false;
    return in.Skip(rest.Position());
}

} // namespace

// Each block is read within the size its header gives, so fields that run
// past it (a string without its NUL, say) cannot take the blocks after it.
bool TCobFile::LoadCreatures2(TByteReader& in, TDiagnostics& diagnostics) {
    bool clean = true;
    for (int number = 1; in.Remaining() >= 8; ++number) {
        std::string type = in.Bytes(4);
        uint32_t bodySize = in.U32();
        const std::string label = "block " + std::to_string(number) + " (" + type + ")";
        if (bodySize > in.Remaining()) {
            diagnostics.Error("The file ends inside " + label + "; the blocks before it were kept.",
                              {number});
            return false;
        }
        TByteReader body(in.View(bodySize));
        std::unique_ptr<TCobBlock> block = CreateCobBlock(type);
        if (!block) {
            diagnostics.Warning("This file contains block type " + type +
                                    ". This version of OrvoCOB doesn't know about this type of "
                                    "block, so we're ignoring it. This file *may* be corrupted.",
                                {number});
            clean = false;
            continue;
        }
        if (block->Load(body, bodySize)) {
            block->trailing = body.Bytes(body.Remaining());
            blocks_.push_back(std::move(block));
            continue;
        }
        // A writer that stored the size short of the fields still made a
        // file whose next block, or its end, follows them. Tried only while
        // the file is sound, so a damaged one is not read on again from
        // every header after the fault.
        const size_t start = in.Position() - bodySize;
        block = CreateCobBlock(type);
        if (clean && in.Seek(start) && ReadPastSize(in, *block, bodySize)) {
            blocks_.push_back(std::move(block));
            continue;
        }
        in.Seek(start + bodySize);
        diagnostics.Error("The fields of " + label + " run past the " + std::to_string(bodySize) +
                              " bytes its header gives, so it is damaged and was left out.",
                          {number});
        clean = false;
    }
    return clean;
}

bool TCobFile::SaveToBytes(std::string& out, TDiagnostics& diagnostics) {
    TByteWriter writer;
    out.clear();
    if (creatures1_) {
        auto* agent = blocks_.empty() ? nullptr : dynamic_cast<TAgentBlock*>(blocks_[0].get());
        if (!agent) {
            diagnostics.Error("This Creatures 1 COB file holds no agent to save.");
            return false;
        }
        diagnostics.Note(kCreatures1SaveNotice);
        if (!agent->SaveCreatures1(writer, diagnostics))
            return false;
        writer.Bytes(creatures1Tail_);
    } else {
        writer.Bytes("cob2");
        for (const std::unique_ptr<TCobBlock>& block : blocks_)
            block->Save(writer);
    }
    out = writer.Take();
    return true;
}

bool TCobFile::SaveToFile(const std::string& path, TDiagnostics& diagnostics) {
    std::string bytes;
    bool built = SaveToBytes(bytes, diagnostics);
    return WritePackage(path, built, bytes, diagnostics);
}
