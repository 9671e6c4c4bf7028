// S16 loading, then the operations the background creator applies to a sprite.
#include "graphics/BLKClasses.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDiagnostics diagnostics;
    TS16File sprite;
    sprite.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), diagnostics);
    if (!sprite.Frames.empty()) {
        const TS16Frame& first = sprite.Frames[0];
        TS16File blocks =
            TS16File::CutIntoBlocks(first, first.Width / kBlockSize, first.Height / kBlockSize);
        std::string error;
        blocks.BLKBytes(first.Width / kBlockSize, first.Height / kBlockSize, error);
    }
    sprite.ConvertTo565();
    return 0;
}
