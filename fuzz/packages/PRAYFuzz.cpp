// PRAY loading of arbitrary bytes: no crash, no read outside the data, no
// allocation the file cannot justify; and what was loaded saves and loads
// back to the same blocks.
#include "packages/AgentClasses.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDiagnostics diagnostics;
    TPRAYFile file;
    file.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), diagnostics);
    std::string saved, again;
    if (!file.SaveToBytes(saved, diagnostics))
        std::abort();
    TPRAYFile back;
    if (!back.LoadFromBytes(saved, diagnostics) || back.Count() != file.Count() ||
        !back.SaveToBytes(again, diagnostics) || again != saved)
        std::abort();
    return 0;
}
