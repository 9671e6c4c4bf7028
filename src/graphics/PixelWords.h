// The 16-bit pixels of the games' files as they lie in the bytes: little-end
// first. Readers size a frame's pixels once (TPixels16 leaves them unset) and
// copy each run of words straight in, so every pixel is written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// The files are little-endian, as is every machine the games run on; others
// take the byte-by-byte road.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline constexpr bool kLittleEndianHost = true;
#else
inline constexpr bool kLittleEndianHost = false;
#endif

// The word at the given byte; the caller has checked the range it reads.
inline uint16_t PixelWordAt(const char* at) {
    uint16_t word;
    if constexpr (kLittleEndianHost) {
        std::memcpy(&word, at, 2);
    } else {
        const auto* in = reinterpret_cast<const unsigned char*>(at);
        word = static_cast<uint16_t>(in[0] | in[1] << 8);
    }
    return word;
}

// Copies count words from the bytes at `from`, which the caller has checked,
// to out.
inline void CopyPixelWords(const char* from, size_t count, uint16_t* out) {
    if constexpr (kLittleEndianHost) {
        if (count != 0)
            std::memcpy(out, from, 2 * count);
    } else {
        for (size_t i = 0; i < count; ++i)
            out[i] = PixelWordAt(from + 2 * i);
    }
}

// Puts words read from a file as they lay there into the host's order.
template <class TWords> void PixelWordsInHostOrder(TWords& words) {
    if constexpr (!kLittleEndianHost)
        for (auto& word : words)
            word = static_cast<uint16_t>(word << 8 | word >> 8);
}

// An allocator that leaves new elements unset when a vector grows by resize,
// instead of zeroing them: a reader writes every pixel of a frame anyway, and
// zeroing them first costs as much again. Whoever resizes such a vector must
// write each new element, transparent ones included.
template <class T> class TUnsetAllocator : public std::allocator<T> {
public:
    template <class U> struct rebind { using other = TUnsetAllocator<U>; };
    TUnsetAllocator() = default;
    template <class U> TUnsetAllocator(const TUnsetAllocator<U>&) noexcept {}

    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using TPixels16 = std::vector<uint16_t, TUnsetAllocator<uint16_t>>;
