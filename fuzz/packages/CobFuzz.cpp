// COB loading of arbitrary bytes in both layouts: no crash, no read outside
// the data, no allocation the file cannot justify; a file that loaded cleanly
// saves and loads back to the same bytes.
#include "packages/AgentClasses.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDiagnostics diagnostics;
    TCobFile file;
    if (!file.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                            diagnostics))
        return 0;
    std::string saved, again;
    if (!file.SaveToBytes(saved, diagnostics))
        return 0; // a Creatures 1 string too long for its layout
    TCobFile back;
    if (!back.LoadFromBytes(saved, diagnostics) || back.Count() != file.Count() ||
        !back.SaveToBytes(again, diagnostics) || again != saved)
        std::abort();
    return 0;
}
