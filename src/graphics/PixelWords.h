// The 16-bit pixels of the games' files as they lie in the bytes: little-end
// first. TPixelWords walks them so that a frame's pixel vector is built or
// extended straight from the file's bytes (vector assign or insert), each
// pixel written once, with no zero-filled buffer before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

// The files are little-endian, as is every machine the games run on; others
// take the byte-by-byte road.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline constexpr bool kLittleEndianHost = true;
#else
inline constexpr bool kLittleEndianHost = false;
#endif

class TPixelWords {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = uint16_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const uint16_t*;
    using reference = uint16_t;

    // The word at the given byte; the caller has checked the range it walks.
    explicit TPixelWords(const char* at) : at_(at) {}

    uint16_t operator*() const {
        uint16_t word;
        if constexpr (kLittleEndianHost) {
            std::memcpy(&word, at_, 2); // the optimiser makes a loop of these a block copy
        } else {
            const auto* in = reinterpret_cast<const unsigned char*>(at_);
            word = static_cast<uint16_t>(in[0] | in[1] << 8);
        }
        return word;
    }
    TPixelWords& operator++() { return *this += 1; }
    TPixelWords& operator--() { return *this += -1; }
    TPixelWords& operator+=(difference_type n) {
        at_ += 2 * n;
        return *this;
    }
    difference_type operator-(const TPixelWords& other) const { return (at_ - other.at_) / 2; }

    bool operator==(const TPixelWords& other) const { return at_ == other.at_; }
    bool operator!=(const TPixelWords& other) const { return at_ != other.at_; }

private:
    const char* at_;
};
