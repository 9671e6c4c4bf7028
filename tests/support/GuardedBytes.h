// Input placed so that a reader looking past its end crashes the test.
#pragma once

#include <cstddef>
#include <string_view>

// Bytes copied to the end of a page whose next page cannot be read. A
// sanitizer may miss a wide read that starts inside a buffer and ends past
// it; the guard page does not.
class TGuardedBytes {
public:
    explicit TGuardedBytes(std::string_view bytes);
    ~TGuardedBytes();
    TGuardedBytes(const TGuardedBytes&) = delete;
    TGuardedBytes& operator=(const TGuardedBytes&) = delete;

    std::string_view View() const { return {data_, size_}; }

private:
    char* map_ = nullptr;
    size_t mapSize_ = 0;
    const char* data_ = nullptr;
    size_t size_ = 0;
};
