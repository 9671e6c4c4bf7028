// The keyword file reader on arbitrary bytes; every record read must be
// usable by the lookups.
#include "caos/unitSyntaxInformation.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TSyntaxData syntax;
    syntax.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int i = 1; i <= syntax.RecordCount(); ++i) {
        const TKeywordInfo& r = syntax.Record(i);
        if (r.parameters.size() != static_cast<size_t>(r.parameterCount))
            __builtin_trap();
        syntax.GetKeywordData(r.name, vtNonCommand);
    }
    return 0;
}
