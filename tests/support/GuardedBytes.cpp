#include "support/GuardedBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

TGuardedBytes::TGuardedBytes(std::string_view bytes) : size_(bytes.size()) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t dataPages = (bytes.size() + page - 1) / page;
    mapSize_ = (dataPages + 1) * page;
    void* map =
        ::mmap(nullptr, mapSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        throw std::runtime_error("cannot map a guarded buffer");
    map_ = static_cast<char*>(map);
    char* const guard = map_ + dataPages * page;
    if (::mprotect(guard, page, PROT_NONE) != 0) {
        ::munmap(map_, mapSize_);
        throw std::runtime_error("cannot guard a buffer");
    }
    char* const data = guard - bytes.size();
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    data_ = data;
}

TGuardedBytes::~TGuardedBytes() {
    ::munmap(map_, mapSize_);
}
