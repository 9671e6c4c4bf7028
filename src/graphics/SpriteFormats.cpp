#include "graphics/SpriteFormats.h"

#include "base/ByteStream.h"
#include "graphics/KeptText.h"
#include "graphics/PixelWords.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFlag565 = 1;
constexpr uint32_t kFlagEncoded = 2;
constexpr uint16_t kMaxRun = 0x7FFF;
// Lines may share their bytes, so the file's size alone does not bound what
// it decodes to; no sprite of the games comes near this (512 MB of pixels).
constexpr uint64_t kMaxC16Pixels = uint64_t(1) << 28;

// A frame's table entry; the offsets of its lines after the first stay in
// the table, whose bounds were checked as it was read.
struct TC16Entry {
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t firstLine = 0;
    size_t moreLines = 0; // where the offsets of lines 1 and on lie
};

std::string FrameText(size_t frame) {
    return "frame " + std::to_string(frame);
}

uint32_t U32At(const char* at) {
    return uint32_t(PixelWordAt(at)) | uint32_t(PixelWordAt(at + 2)) << 16;
}

// Runs are mostly a few pixels long. Where the frame and the file have room
// past a short run, DecodeRoomyLine moves it as one fixed block of kShortRun
// words, from the file or from kClear: the words written past its end belong
// to pixels that the frame's later runs write anyway, since lines are decoded
// in order. That spares a call, and a branch on the run's length, for each
// run.
constexpr size_t kShortRun = 32;
constexpr uint16_t kClear[kShortRun] = {};

// Decodes the line at `in` as DecodeLine does, for a line whose every short
// run can be moved as a fixed block: the file holds a tag and a short run's
// words at each tag before inLimit, and the frame kShortRun words past the
// line's end. One check a tag covers both the tag and its run's words, and
// the next tag's place is found from the tag alone; the tags of a line wait
// on each other, so that is where the time goes. False, with pixels written
// up to kShortRun words past lineEnd, when the line is faulty or comes too
// near the end of the file: DecodeLine decodes it again and names the fault.
bool DecodeRoomyLine(const char* in, const char* inLimit, const char* fileEnd, uint16_t* out,
                     uint16_t* lineEnd) {
    while (in <= inLimit && out <= lineEnd) {
        const uint16_t tag = PixelWordAt(in);
        in += 2;
        const size_t run = tag >> 1;
        if (tag & 1) {
            if (run <= kShortRun)
                std::memcpy(out, in, sizeof kClear);
            else if (run <= size_t(lineEnd - out) && 2 * run <= size_t(fileEnd - in))
                CopyPixelWords(in, run, out);
            else
                return false;
            in += tag - 1; // 2 * run, without waiting on run
        } else {
            if (tag == 0)
                return out == lineEnd;
            if (run <= kShortRun)
                std::memcpy(out, kClear, sizeof kClear);
            else if (run <= size_t(lineEnd - out))
                std::fill_n(out, run, uint16_t(0));
            else
                return false;
        }
        out += run;
    }
    return false;
}

// Decodes the frame's lines with DecodeRoomyLine from the first on, while
// they lie in the file, are whole and end kShortRun words before the frame
// does; returns the first line it did not decode. Not inlined: within
// LoadFromBytes the loop's pointers no longer fit in registers, and it runs
// slower than the plain loop.
[[gnu::noinline]] size_t DecodeRoomyLines(std::string_view bytes, const TC16Entry& entry,
                                          uint16_t* pixels) {
    const size_t width = entry.width;
    const size_t pixelCount = width * entry.height;
    if (!kLittleEndianHost || bytes.size() < 2 + 2 * kShortRun || pixelCount < kShortRun)
        return 0;
    const size_t roomyLines = (pixelCount - kShortRun) / width;
    const char* const fileEnd = bytes.data() + bytes.size();
    const char* const inLimit = fileEnd - (2 + 2 * kShortRun); // a tag and a short run
    const char* const moreLines = bytes.data() + entry.moreLines;
    uint16_t* out = pixels;
    for (size_t y = 0; y < roomyLines; ++y, out += width) {
        const size_t line = y == 0 ? entry.firstLine : U32At(moreLines + 4 * (y - 1));
        if (line > bytes.size() ||
            !DecodeRoomyLine(bytes.data() + line, inLimit, fileEnd, out, out + width))
            return y;
    }
    return roomyLines;
}

// Writes the runs of the line that starts at `in` to its width pixels at out;
// false with the fault otherwise. Every tag and run is checked against the
// end of the file before it is read.
bool DecodeLine(const char* in, const char* fileEnd, uint16_t* out, size_t width,
                std::string& fault) {
    uint16_t* const lineStart = out;
    uint16_t* const lineEnd = out + width;
    while (true) {
        if (fileEnd - in < 2) {
            fault = "a line runs past the end of the file";
            return false;
        }
        const uint16_t tag = PixelWordAt(in);
        in += 2;
        if (tag == 0)
            break;
        const size_t run = tag >> 1;
        if (run > size_t(lineEnd - out)) {
            fault = "a run of " + std::to_string(run) + " pixels crosses the frame's width";
            return false;
        }
        const size_t fileBytes = tag & 1 ? 2 * run : 0;
        if (size_t(fileEnd - in) < fileBytes) {
            fault = "a run of pixels runs past the end of the file";
            return false;
        }
        if (tag & 1)
            CopyPixelWords(in, run, out);
        else
            std::fill_n(out, run, uint16_t(0)); // the frame's pixels start unset
        in += fileBytes;
        out += run;
    }
    if (out != lineEnd) {
        fault = "a line holds " + std::to_string(out - lineStart) + " of its " +
                std::to_string(width) + " pixels";
        return false;
    }
    return true;
}

// The frame's pixels are sized once, unset, and each is written once by its
// line's runs; a frame with a faulty line is not kept.
bool DecodeFrame(std::string_view bytes, const TC16Entry& entry, bool is565, TS16Frame& frame,
                 std::string& fault) {
    frame.Width = entry.width;
    frame.Height = entry.height;
    frame.Is565 = is565;
    frame.Pixels.resize(frame.PixelCount());
    const char* const fileEnd = bytes.data() + bytes.size();
    for (size_t y = DecodeRoomyLines(bytes, entry, frame.Pixels.data()); y < entry.height; ++y) {
        size_t line =
            y == 0 ? entry.firstLine : U32At(bytes.data() + entry.moreLines + 4 * (y - 1));
        if (line > bytes.size()) {
            fault = "line " + std::to_string(y) + " lies outside the file";
            return false;
        }
        if (!DecodeLine(bytes.data() + line, fileEnd, frame.Pixels.data() + y * entry.width,
                        entry.width, fault)) {
            fault = "line " + std::to_string(y) + ": " + fault;
            return false;
        }
    }
    return true;
}

void EncodeLine(const uint16_t* row, size_t width, TByteWriter& out) {
    for (size_t x = 0; x < width;) {
        bool transparent = row[x] == 0;
        size_t run = 1;
        while (x + run < width && run < kMaxRun && (row[x + run] == 0) == transparent)
            ++run;
        out.U16(static_cast<uint16_t>(run << 1 | (transparent ? 0 : 1)));
        if (!transparent)
            for (size_t i = 0; i < run; ++i)
                out.U16(row[x + i]);
        x += run;
    }
    out.U16(0);
}

template <class TFrame> bool CheckFrames(const std::vector<TFrame>& frames, std::string& problem) {
    if (frames.size() > 0xFFFF) {
        problem = "a sprite holds at most 65535 frames";
        return false;
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].Pixels.size() != frames[i].PixelCount()) {
            problem = FrameText(i) + " has no pixels";
            return false;
        }
    }
    return true;
}

} // namespace

bool TC16File::LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                             const std::string& fileName) {
    Frames.clear();
    TByteReader reader(bytes);
    uint32_t flags = reader.U32();
    size_t count = reader.U16();
    if (!reader.Ok()) {
        diagnostics.Damaged(fileName, "it is too short to be a C16 file.");
        return false;
    }
    Is565 = (flags & kFlag565) != 0;
    if ((flags & kFlagEncoded) == 0) {
        diagnostics.Damaged(fileName, "its header does not mark it as run-length encoded.");
        return false;
    }
    std::string problem;
    std::vector<TC16Entry> table;
    table.reserve(std::min(count, kMaxS16Frames));
    for (size_t i = 0; i < std::min(count, kMaxS16Frames); ++i) {
        TC16Entry entry;
        entry.firstLine = reader.U32();
        entry.width = reader.U16();
        entry.height = reader.U16();
        entry.moreLines = reader.Position();
        if (!reader.Ok() || !reader.Skip(4 * size_t(std::max<int>(entry.height - 1, 0)))) {
            problem = "its frame table ends early.";
            break;
        }
        table.push_back(entry);
    }
    // A 2-byte tag covers at most 32767 pixels.
    uint64_t pixelBudget = std::min(uint64_t(bytes.size()) * kMaxRun, kMaxC16Pixels);
    Frames.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        uint64_t pixels = uint64_t(table[i].width) * table[i].height;
        if (pixels > pixelBudget) {
            problem = FrameText(i) + " claims more pixels than the file can hold.";
            break;
        }
        pixelBudget -= pixels;
        TS16Frame frame;
        std::string fault;
        if (!DecodeFrame(bytes, table[i], Is565, frame, fault)) {
            problem = FrameText(i) + ", " + fault + ".";
            break;
        }
        Frames.push_back(std::move(frame));
    }
    if (problem.empty() && count > kMaxS16Frames)
        problem = "it has " + std::to_string(count) + " frames; only the first " +
                  std::to_string(kMaxS16Frames) + " are read.";
    if (problem.empty())
        return true;
    if (Frames.size() < count)
        problem += KeptText(Frames.size(), "frames");
    TDiagnosticPlace where;
    where.frame = static_cast<int>(Frames.size());
    diagnostics.Damaged(fileName, problem, where);
    return false;
}

std::string TC16File::SaveToBytes(std::string& problem) const {
    if (!CheckFrames(Frames, problem))
        return {};
    size_t header = 6;
    for (const TS16Frame& frame : Frames)
        header += 8 + 4 * size_t(std::max<int>(frame.Height - 1, 0));
    TByteWriter body;
    std::vector<std::vector<uint32_t>> lineOffsets(Frames.size());
    for (size_t i = 0; i < Frames.size(); ++i) {
        const TS16Frame& frame = Frames[i];
        for (size_t y = 0; y < frame.Height; ++y) {
            lineOffsets[i].push_back(static_cast<uint32_t>(header + body.Size()));
            EncodeLine(frame.Pixels.data() + y * frame.Width, frame.Width, body);
        }
        if (frame.Height == 0)
            lineOffsets[i].push_back(static_cast<uint32_t>(header + body.Size()));
        body.U16(0); // after the last line of a frame
    }
    if (header + body.Size() > 0xFFFFFFFFu) {
        problem = "the sprite is too large for a C16 file";
        return {};
    }
    TByteWriter out;
    out.U32(kFlagEncoded | (Is565 ? kFlag565 : 0));
    out.U16(static_cast<uint16_t>(Frames.size()));
    for (size_t i = 0; i < Frames.size(); ++i) {
        out.U32(lineOffsets[i][0]);
        out.U16(Frames[i].Width);
        out.U16(Frames[i].Height);
        for (size_t y = 1; y < lineOffsets[i].size(); ++y)
            out.U32(lineOffsets[i][y]);
    }
    out.Bytes(body.Take());
    return out.Take();
}

std::string S16Bytes(const std::vector<TS16Frame>& frames, bool is565, std::string& problem) {
    if (!CheckFrames(frames, problem))
        return {};
    uint64_t offset = 6 + 8 * uint64_t(frames.size());
    TByteWriter out;
    out.U32(is565 ? 1 : 0);
    out.U16(static_cast<uint16_t>(frames.size()));
    for (const TS16Frame& frame : frames) {
        out.U32(static_cast<uint32_t>(offset));
        out.U16(frame.Width);
        out.U16(frame.Height);
        offset += 2 * uint64_t(frame.PixelCount());
    }
    if (offset > 0xFFFFFFFFu) {
        problem = "the sprite is too large for an S16 file";
        return {};
    }
    for (const TS16Frame& frame : frames)
        for (uint16_t p : frame.Pixels)
            out.U16(p);
    return out.Take();
}

std::string SPRBytes(const std::vector<TSPRFrame>& frames, std::string& problem) {
    if (!CheckFrames(frames, problem))
        return {};
    uint64_t offset = 2 + 8 * uint64_t(frames.size());
    TByteWriter out;
    out.U16(static_cast<uint16_t>(frames.size()));
    for (const TSPRFrame& frame : frames) {
        out.U32(static_cast<uint32_t>(offset));
        out.U16(frame.Width);
        out.U16(frame.Height);
        offset += frame.PixelCount();
    }
    if (offset > 0xFFFFFFFFu) {
        problem = "the sprite is too large for an SPR file";
        return {};
    }
    for (const TSPRFrame& frame : frames)
        out.Bytes(std::string_view(reinterpret_cast<const char*>(frame.Pixels.data()),
                                   frame.Pixels.size()));
    return out.Take();
}
