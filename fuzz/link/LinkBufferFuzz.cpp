// The game's shared buffer as the link reads it back: any header, any sizes.
// The bytes sit in an allocation of exactly their size, so a read beyond the
// mapping is caught.
#include "link/SharedMemoryTransport.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < GameBuffer::kHeaderSize)
        return 0;
    auto view = std::make_unique<uint8_t[]>(size);
    std::memcpy(view.get(), data, size);
    std::string text = GameBuffer::DataText(view.get(), size);
    if (text.size() + GameBuffer::kHeaderSize > size ||
        GameBuffer::UsableCapacity(view.get(), size) > size - GameBuffer::kHeaderSize)
        __builtin_trap();
    return 0;
}
