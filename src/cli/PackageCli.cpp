#include "cli/PackageCli.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

bool ParseBlockNumber(const std::string& text, int count, int& index) {
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < 1 || number > count)
        return false;
    index = static_cast<int>(number - 1);
    return true;
}

bool ParseByteCount(const std::string& text, uint64_t& bytes) {
    char* end = nullptr;
    errno = 0;
    unsigned long long number = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || number == 0)
        return false;
    bytes = number;
    return true;
}

void PrintBlocks(int count, int only,
                 const std::function<std::vector<std::string>(int index)>& linesOf) {
    for (int i = 0; i < count; ++i) {
        if (only >= 0 && i != only)
            continue;
        if (only < 0)
            std::printf("== block %d\n", i + 1);
        for (const std::string& line : linesOf(i))
            std::printf("%s\n", line.c_str());
    }
}
