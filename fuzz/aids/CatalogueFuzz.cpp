// Checking and colouring arbitrary catalogue text: every fault and every
// coloured range lies inside its line, the ranges of a line ascend without
// overlapping, and there is at most one fault a line.
#include "aids/CatalogueRules.h"
#include "base/FileIO.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::vector<std::string> lines =
        SplitLines(std::string_view(reinterpret_cast<const char*>(bytes), size));
    const std::vector<TCatalogueFault> faults = CheckCatalogue(lines);
    int previousLine = -1;
    for (const TCatalogueFault& fault : faults) {
        if (fault.line <= previousLine || fault.line >= static_cast<int>(lines.size()) ||
            fault.start < 0 || fault.length <= 0 || fault.reason.empty() ||
            fault.start + fault.length > static_cast<int>(lines[fault.line].size()))
            std::abort();
        previousLine = fault.line;
    }
    size_t next = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TCatalogueFault* fault =
            next < faults.size() && faults[next].line == static_cast<int>(i) ? &faults[next++]
                                                                             : nullptr;
        int end = 0;
        for (const TCatalogueRange& r : CatalogueLineRanges(lines[i], fault)) {
            if (r.start < end || r.length <= 0 ||
                r.start + r.length > static_cast<int>(lines[i].size()))
                std::abort();
            end = r.start + r.length;
        }
    }
    return 0;
}
