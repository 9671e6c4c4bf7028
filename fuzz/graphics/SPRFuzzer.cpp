// SPR loading, then the colouring of each frame: the first 768 bytes also
// serve as a palette, so both readers see hostile input.
#include "graphics/SPRFile.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDiagnostics diagnostics;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TPalette palette;
    palette.LoadFromBytes(bytes.substr(0, kPaletteBytes), diagnostics);
    TSPRFile sprite;
    sprite.LoadFromBytes(bytes, diagnostics);
    for (const TSPRFrame& frame : sprite.Frames)
        SPRFrameImage(frame, palette);
    return 0;
}
