// The end of a reader's message about a fault part-way through a file: what
// it keeps of the entries before the fault.
#pragma once

#include <cstddef>
#include <string>

// " No frames are kept." or " The 3 frames before it are kept."; nouns is
// the plural of the entry's name.
inline std::string KeptText(size_t kept, const char* nouns) {
    if (kept == 0)
        return std::string(" No ") + nouns + " are kept.";
    return " The " + std::to_string(kept) + " " + nouns + " before it are kept.";
}
