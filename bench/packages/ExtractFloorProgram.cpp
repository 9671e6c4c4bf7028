// The extract floor as a program of its own, linking only the C++ runtime
// and zlib, so it can be timed as a whole process beside orvo-cli:
//   pray_extract_floor PACKAGE FOLDER durable|plain
#include "ExtractFloor.h"

#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    return ExtractFloor(argv[1], argv[2], std::strcmp(argv[3], "durable") == 0) ? 0 : 1;
}
