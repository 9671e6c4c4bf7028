#include "base/ByteStream.h"

#include <cstring>

bool TByteReader::Take(size_t count) {
    if (!ok_ || count > size_ - pos_) {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t TByteReader::U8() {
    if (!Take(1))
        return 0;
    return data_[pos_++];
}

uint16_t TByteReader::U16() {
    if (!Take(2))
        return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t TByteReader::U32() {
    if (!Take(4))
        return 0;
    uint32_t v = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 |
                 uint32_t(data_[pos_ + 2]) << 16 | uint32_t(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
}

std::string TByteReader::Bytes(size_t count) {
    std::string_view v = View(count);
    return std::string(v.data(), v.size());
}

std::string_view TByteReader::View(size_t count) {
    if (!Take(count))
        return {};
    std::string_view v(reinterpret_cast<const char*>(data_ + pos_), count);
    pos_ += count;
    return v;
}

std::string TByteReader::CString(size_t maxLength) {
    if (!ok_)
        return {};
    size_t limit = size_ - pos_ < maxLength + 1 ? size_ - pos_ : maxLength + 1;
    const void* nul = std::memchr(data_ + pos_, 0, limit);
    if (!nul) {
        ok_ = false;
        return {};
    }
    size_t length = static_cast<const uint8_t*>(nul) - (data_ + pos_);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length + 1;
    return s;
}

bool TByteReader::Skip(size_t count) {
    if (!Take(count))
        return false;
    pos_ += count;
    return true;
}

bool TByteReader::Seek(size_t position) {
    if (!ok_ || position > size_) {
        ok_ = false;
        return false;
    }
    pos_ = position;
    return true;
}

void TByteWriter::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void TByteWriter::U32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        U8(static_cast<uint8_t>(v >> shift));
}

void TByteWriter::PatchU32(size_t position, uint32_t v) {
    for (int i = 0; i < 4 && position + i < out_.size(); ++i)
        out_[position + i] = static_cast<char>(v >> (8 * i));
}
