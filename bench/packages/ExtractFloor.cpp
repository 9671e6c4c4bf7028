#include "ExtractFloor.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr size_t kHeaderSize = 144;

bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool WriteFile(const std::string& path, const char* bytes, size_t size, bool durable) {
    const std::string target = durable ? path + ".floor-tmp" : path;
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes, size) && (!durable || ::fsync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    return ok && (!durable || std::rename(target.c_str(), path.c_str()) == 0);
}

std::string FileOf(const std::string& folder, const char* header) {
    return folder + "/" + std::string(header + 4, ::strnlen(header + 4, 128));
}

uint32_t U32At(const char* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value; // the format is little-endian, as this machine is
}

} // namespace

bool ExtractFloor(const std::string& package, const std::string& folder, bool durable) {
    ::mkdir(folder.c_str(), 0777); // as the command makes its folder
    int fd = ::open(package.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    std::unique_ptr<char[]> file(new char[size]);
    bool ok = static_cast<size_t>(::read(fd, file.get(), size)) == size;
    ::close(fd);
    if (!ok || size < 4 || std::memcmp(file.get(), "PRAY", 4) != 0)
        return false;
    for (size_t at = 4; ok && at + kHeaderSize <= size;) {
        const char* header = file.get() + at;
        const uint32_t stored = U32At(header + 132), unpacked = U32At(header + 136);
        const bool compressed = U32At(header + 140) & 1;
        const char* data = header + kHeaderSize;
        at += kHeaderSize + stored;
        const bool isFile = std::memcmp(header, "FILE", 4) == 0;
        if (!compressed) {
            ok = !isFile || WriteFile(FileOf(folder, header), data, stored, durable);
            continue;
        }
        std::unique_ptr<char[]> inflated(new char[unpacked]);
        uLongf length = unpacked;
        ok = uncompress(reinterpret_cast<Bytef*>(inflated.get()), &length,
                        reinterpret_cast<const Bytef*>(data), stored) == Z_OK;
        if (ok && isFile)
            ok = WriteFile(FileOf(folder, header), inflated.get(), length, durable);
    }
    return ok;
}
