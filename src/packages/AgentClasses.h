// The agent package formats: PRAY (Creatures 3 and later) with its tagged and
// raw blocks, and COB (Creatures 1 and 2) with its agent, author and file
// blocks. Readers take hostile bytes, add their problems to a list of
// diagnostics and keep what they could read; writers replace a file only once
// its bytes are built. Diagnostics are added to the list given, after what it
// holds.
#pragma once

#include "base/ByteStream.h"
#include "base/Diagnostics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ---- PRAY -------------------------------------------------------------------

inline constexpr size_t kPRAYHeaderSize = 144;
inline constexpr size_t kPRAYNameSize = 128;
inline constexpr int32_t kPRAYCompressedFlag = 1;

// The 144 header bytes of a block, kept as read until a save recomputes the
// sizes.
struct TPRAYBlockHeader {
    std::array<char, 4> type{};
    std::array<char, kPRAYNameSize> name{};
    int32_t storedSize = 0;
    uint32_t uncompressedSize = 0;
    int32_t flags = 0;

    // The name field up to its NUL (all 128 bytes when it holds none).
    std::string Name() const;
};

class TPRAYBlock {
public:
    virtual ~TPRAYBlock() = default;
    // Takes the block's uncompressed data; false when it is malformed, in
    // which case what could be read is kept.
    virtual bool Load(std::string data) = 0;
    // The block's data as it will be stored before compression; scratch may
    // hold the bytes the view refers to.
    virtual std::string_view Serialize(std::string& scratch) const = 0;

    std::string Type() const { return std::string(header.type.data(), header.type.size()); }
    void SetType(std::string_view type);
    std::string Name() const { return header.Name(); }
    // Copies the name and its NUL, keeping the bytes after it; refuses names
    // of 128 characters or more.
    bool SetName(std::string_view name);
    bool Compressed() const { return (header.flags & kPRAYCompressedFlag) != 0; }
    void SetCompressed(bool compressed);

    // A block read without a fault keeps the bytes it was stored as, so that
    // saving it unchanged writes them again rather than what this program's
    // compressor or tag writer would make of its contents.
    void KeepStoredBytes(std::string stored);
    // The kept bytes while the block's data and compression are as read;
    // null otherwise.
    const std::string* UnchangedStoredBytes() const;
    // False for a block read only in part (its data did not unpack whole, or
    // its tags were cut short): it holds what could be read of it.
    bool ReadWhole() const { return readWhole_; }
    void SetReadInPart() { readWhole_ = false; }

    TPRAYBlockHeader header;

protected:
    // Every change to the block's data forgets the kept bytes.
    void DataChanged();

private:
    std::string storedAsRead_;
    int32_t flagsAsRead_ = 0;
    bool keepsStored_ = false;
    bool readWhole_ = true;
};

struct TPRAYIntegerTag {
    std::string name;
    int32_t value = 0;
};
struct TPRAYStringTag {
    std::string name;
    std::string value;
};

// The tagged block of the agent, creature, family and egg types: integer
// tags, then string tags, each group in the order the tags were added.
class TStandardPRAYBlock : public TPRAYBlock {
public:
    bool Load(std::string data) override;
    std::string_view Serialize(std::string& scratch) const override;

    void AddIntegerTag(std::string name, int32_t value);
    void AddStringTag(std::string name, std::string value);
    const std::vector<TPRAYIntegerTag>& IntegerTags() const { return integerTags_; }
    const std::vector<TPRAYStringTag>& StringTags() const { return stringTags_; }
    size_t PayloadLength() const;

private:
    std::vector<TPRAYIntegerTag> integerTags_;
    std::vector<TPRAYStringTag> stringTags_;
};

// Every other block: its uncompressed bytes as they are.
class TNullPRAYBlock : public TPRAYBlock {
public:
    bool Load(std::string data) override;
    std::string_view Serialize(std::string& scratch) const override;

    const std::string& Data() const { return data_; }
    size_t UncompressedSize() const { return data_.size(); }

private:
    std::string data_;
};

// The class for a block type, by exact comparison of its four characters.
std::unique_ptr<TPRAYBlock> CreatePRAYBlock(std::string_view type);
bool IsTaggedPRAYType(std::string_view type);

class TByteSource;

// True when the file begins with "PRAY"; anything else is opened as COB.
bool StartsAsPRAYFile(const std::string& path);

// The data of compressed blocks together may unpack to at most this many
// times the size of the file, and never beyond 2 GB, unless set otherwise:
// zlib cannot expand data much more than 1032 to 1.
inline constexpr uint64_t kPRAYInflateRatio = 1100;
inline constexpr uint64_t kMaxPRAYInflatedBytes = uint64_t(2) << 30;
uint64_t DefaultPRAYInflateLimit(uint64_t fileBytes);

// The headers of a package's blocks, read past their data without unpacking
// it. False when a problem was added; the headers before it are kept.
bool ReadPRAYHeaders(const std::string& path, std::vector<TPRAYBlockHeader>& headers,
                     TDiagnostics& diagnostics);

// Where the unpacked data of a raw block goes piece by piece, in place of a
// loaded block.
class TPRAYDataSink {
public:
    virtual ~TPRAYDataSink() = default;
    virtual void Write(std::string_view piece) = 0;
    // The block's data has all come. kept is false when the block is left out
    // of the package (its data could not be read, or it claims more than any
    // block unpacks to); a block kept after a fault holds what could be
    // unpacked, as a loaded block does.
    virtual void End(bool kept) = 0;
    // Told before End when the block's data did not unpack whole: what came
    // is all that could be unpacked of it.
    virtual void Incomplete() {}
};

// What a reading of a package does with its blocks, one at a time in order.
class TPRAYBlockVisitor {
public:
    virtual ~TPRAYBlockVisitor() = default;
    // Asked of each raw block before its data is read: the sink its data is
    // to stream to, or null to have the block loaded whole.
    virtual TPRAYDataSink* SinkFor(const TPRAYBlockHeader& header) = 0;
    // A block loaded whole.
    virtual void Take(std::unique_ptr<TPRAYBlock> block) = 0;
    // Whether loaded blocks keep their stored bytes, for a save that writes
    // them unchanged.
    virtual bool KeepsStoredBytes() const = 0;
};

// Reads the blocks of the package at path in order and hands each to the
// visitor once it is read, so no more than one block is held at a time.
// maxInflatedBytes as for TPRAYFile::SetMaxInflatedBytes. False when a
// problem was added; the blocks before it have been handed on.
bool ReadPRAYBlocks(const std::string& path, uint64_t maxInflatedBytes, TPRAYBlockVisitor& visitor,
                    TDiagnostics& diagnostics);

class TPRAYFile {
public:
    // Both return false when a warning or an error was added; the blocks read
    // before it stay in the file.
    bool LoadFromFile(const std::string& path, TDiagnostics& diagnostics);
    bool LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics);
    // Recomputes every block's sizes. False (numbered message 4 added) when a
    // block cannot be compressed; out is then not a usable file.
    bool SaveToBytes(std::string& out, TDiagnostics& diagnostics);
    // Writes the whole file or, on any failure, leaves the old one.
    bool SaveToFile(const std::string& path, TDiagnostics& diagnostics);

    int Count() const { return static_cast<int>(blocks_.size()); }
    int LastIndex() const { return Count() - 1; }
    TPRAYBlock& Block(int index) { return *blocks_[index]; }
    const TPRAYBlock& Block(int index) const { return *blocks_[index]; }
    void Append(std::unique_ptr<TPRAYBlock> block) { blocks_.push_back(std::move(block)); }
    void Clear() { blocks_.clear(); }
    // The most the compressed blocks of one load may unpack to in all; 0
    // for the default limit of the file's size.
    void SetMaxInflatedBytes(uint64_t bytes) { maxInflatedBytes_ = bytes; }
    // The bytes at the end of the file that the last load did not read: a
    // block header cut short, which the format takes as its end without a
    // word, or whatever followed a fault. Saving would drop them.
    uint64_t UnreadBytes() const { return unreadBytes_; }

private:
    bool Load(TByteSource& source, TDiagnostics& diagnostics);

    std::vector<std::unique_ptr<TPRAYBlock>> blocks_;
    uint64_t maxInflatedBytes_ = 0;
    uint64_t unreadBytes_ = 0;
};

// ---- COB --------------------------------------------------------------------

class TCobBlock {
public:
    virtual ~TCobBlock() = default;
    // Reads the body that follows the block header; false when the data ends
    // inside it.
    virtual bool Load(TByteReader& in, uint32_t size) = 0;
    // Writes type, size (from the current contents) and body.
    virtual void Save(TByteWriter& out) const = 0;
    virtual std::string Caption() const = 0;

    uint32_t size = 0; // as read from the block header
    // The bytes of the body past the fields read, written back after them so
    // that a save keeps what no field here holds.
    std::string trailing;
};

struct TCobDependency {
    uint16_t type = 0;
    std::string fileName;
};

class TAgentBlock : public TCobBlock {
public:
    bool Load(TByteReader& in, uint32_t size) override;
    void Save(TByteWriter& out) const override;
    std::string Caption() const override { return "Agent - [" + name + "]"; }
    uint32_t BodySize() const;

    // The single object of a Creatures 1 file; both add their notices. dropped
    // is set to the bytes read that a save leaves out: the imports after the
    // first and the thumbnail's pixels.
    bool LoadCreatures1(TByteReader& in, TDiagnostics& diagnostics, uint64_t& dropped);
    // False (nothing written) when a string is too long for the layout.
    bool SaveCreatures1(TByteWriter& out, TDiagnostics& diagnostics);

    uint16_t quantityRemaining = 0;
    uint32_t lastUsage = 0;
    uint32_t reuseInterval = 0;
    uint8_t expiresDay = 0;
    uint8_t expiresMonth = 0;
    uint16_t expiresYear = 0;
    std::array<uint32_t, 3> reserved{};
    std::string name, description, installScript, removalScript;
    std::vector<std::string> eventScripts;
    std::vector<TCobDependency> dependencies;
    uint16_t thumbnailWidth = 0;
    uint16_t thumbnailHeight = 0;
    std::string thumbnail; // width x height 16-bit pixels, uninterpreted

    // Fields only a Creatures 1 file has, written back as they were read:
    // the count of uses so far, whether the object came without an import,
    // and the picture's size fields when it has no pixels to drop.
    uint32_t quantityUsed = 0;
    bool withoutImport = false;
    std::string emptyPictureFields;
};

class TAuthBlock : public TCobBlock {
public:
    bool Load(TByteReader& in, uint32_t size) override;
    void Save(TByteWriter& out) const override;
    std::string Caption() const override { return "Author Information - [" + authorName + "]"; }
    uint32_t BodySize() const;

    uint8_t day = 0, month = 0;
    uint16_t year = 0;
    uint8_t version = 0, revision = 0;
    std::string authorName, authorEmail, authorURL, authorComments;
};

class TFileBlock : public TCobBlock {
public:
    bool Load(TByteReader& in, uint32_t size) override;
    void Save(TByteWriter& out) const override;
    std::string Caption() const override { return "File Dependancy - [" + fileName + "]"; }
    uint32_t BodySize() const;
    uint32_t DataLength() const { return static_cast<uint32_t>(data.size()); }

    uint16_t fileType = 0;
    uint32_t reserved = 0;
    std::string fileName;
    std::string data;
};

class TCobFile {
public:
    // Both return false when a warning or an error was added; the blocks read
    // before it stay in the file.
    bool LoadFromFile(const std::string& path, TDiagnostics& diagnostics);
    bool LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics);
    // In the layout the file was read in; false (with an error) when it
    // cannot be written in that layout.
    bool SaveToBytes(std::string& out, TDiagnostics& diagnostics);
    bool SaveToFile(const std::string& path, TDiagnostics& diagnostics);

    bool IsCreatures1() const { return creatures1_; }
    int Count() const { return static_cast<int>(blocks_.size()); }
    TCobBlock& Block(int index) { return *blocks_[index]; }
    const TCobBlock& Block(int index) const { return *blocks_[index]; }
    // The bytes at the end of a Creatures 2 file that the last load did not
    // read: a block header cut short, which ends the file without a word, or
    // whatever followed a fault. Saving would drop them.
    size_t UnreadBytes() const { return unreadBytes_; }
    // The bytes of a Creatures 1 file that the last load read past and a
    // save leaves out (its thumbnail and the imports after the first).
    uint64_t DroppedBytes() const { return droppedBytes_; }

private:
    void Clear();
    bool LoadCreatures1(TByteReader& in, TDiagnostics& diagnostics);
    bool LoadCreatures2(TByteReader& in, TDiagnostics& diagnostics);

    std::vector<std::unique_ptr<TCobBlock>> blocks_;
    bool creatures1_ = false;
    size_t unreadBytes_ = 0;
    uint64_t droppedBytes_ = 0;
    // What follows the object of a Creatures 1 file. Nothing reads past the
    // object's name, so these bytes are written back after it as they were.
    std::string creatures1Tail_;
};
