// The floor orvo-cli's start-up is measured against: a C++ program that links
// only the C++ runtime and zlib and prints a few lines, as "help" does.
#include <cstdio>
#include <string>
#include <vector>
#include <zlib.h>

int main() {
    std::vector<std::string> lines = {"usage: floor COMMAND", zlibVersion()};
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
    return 0;
}
