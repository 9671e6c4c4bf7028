// C16 reading of arbitrary bytes: no crash, no read outside the data, no
// allocation the file cannot justify; and the frames read write back to a
// file that reads to the same frames.
#include "graphics/SpriteFormats.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TC16File file;
    TDiagnostics diagnostics;
    file.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), diagnostics);
    std::string problem;
    std::string bytes = file.SaveToBytes(problem);
    if (bytes.empty())
        return 0; // more frames than a file holds
    TC16File back;
    TDiagnostics again;
    if (!back.LoadFromBytes(bytes, again) || !again.Empty() ||
        back.FrameCount() != file.FrameCount())
        std::abort();
    for (size_t i = 0; i < file.FrameCount(); ++i) {
        // Colour values of 0 read back as transparent, which is also 0.
        if (back.Frames[i].Pixels != file.Frames[i].Pixels)
            std::abort();
    }
    return 0;
}
