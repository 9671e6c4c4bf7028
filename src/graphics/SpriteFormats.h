// C16 sprites, the run-length encoded 16-bit sprites of Creatures 3 and
// Docking Station, and the writing of S16 and SPR sprites. 16-bit frames are
// held as TS16Frame pixels; the value 0 (index 0 in SPR) is transparent when
// the game draws them.
#pragma once

#include "base/Diagnostics.h"
#include "graphics/BLKClasses.h"
#include "graphics/SPRFile.h"

#include <string>
#include <string_view>
#include <vector>

class TC16File {
public:
    std::vector<TS16Frame> Frames;
    bool Is565 = false;

    size_t FrameCount() const { return Frames.size(); }

    // Reads C16 bytes. On a fault adds a diagnostic and keeps the frames
    // read whole before it; returns whether the whole file was read.
    // fileName only names the bytes in messages.
    bool LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                       const std::string& fileName = "C16 data");
    // The file's bytes; empty, with problem set, when a frame has no pixels
    // or there are more frames than the format holds.
    std::string SaveToBytes(std::string& problem) const;
};

// The S16 bytes of frames in the given format, and the SPR bytes of indexed
// frames; empty, with problem set, when a frame has no pixels or there are
// more frames than the format holds.
std::string S16Bytes(const std::vector<TS16Frame>& frames, bool is565, std::string& problem);
std::string SPRBytes(const std::vector<TSPRFrame>& frames, std::string& problem);
