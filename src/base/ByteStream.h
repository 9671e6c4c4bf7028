// Bounds-checked little-endian reading and writing of fixed-width integers.
// A read past the end yields zeros and sets a sticky failure flag, so readers
// of hostile files check Ok() once after a group of fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TByteReader {
public:
    TByteReader(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    explicit TByteReader(std::string_view bytes) : TByteReader(bytes.data(), bytes.size()) {}

    bool Ok() const { return ok_; }
    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // Copies count bytes; fails (and returns empty) when fewer remain.
    std::string Bytes(size_t count);
    // A view of the next count bytes, valid while the underlying data lives.
    std::string_view View(size_t count);
    // Reads up to and excluding a NUL, consuming the NUL; fails without one.
    std::string CString(size_t maxLength);
    bool Skip(size_t count);
    bool Seek(size_t position);

private:
    bool Take(size_t count);

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

class TByteWriter {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Bytes(std::string_view bytes) { out_.append(bytes.data(), bytes.size()); }
    // Overwrites four bytes already written, for size fields known later.
    void PatchU32(size_t position, uint32_t v);
    void Reserve(size_t n) { out_.reserve(n); }

    size_t Size() const { return out_.size(); }
    const std::string& Data() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};
