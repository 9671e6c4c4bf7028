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
constexpr size_t kEntryBytes = 8; // a frame's entry without its further line offsets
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

// Where line y of the frame starts, as its table gives it.
size_t LineOffset(std::string_view bytes, const TC16Entry& entry, size_t y) {
    return y == 0 ? entry.firstLine : U32At(bytes.data() + entry.moreLines + 4 * (y - 1));
}

// Runs are mostly a few pixels long. Where the file has room past a short
// colour run, DecodeRoomyLine moves it as one fixed block of kShortRun words,
// which spares a call, and a branch on the run's length, for each run. The
// words it writes past the run are cleared again by the run itself, so a
// line needs kRoom words of the frame past its end (the next line's, which
// is cleared again before its own runs go in).
constexpr size_t kShortRun = 8;
constexpr size_t kRoom = 2 * kShortRun;
constexpr uint16_t kClear[kShortRun] = {};

// Decodes the line at `in` as DecodeLine does into a line cleared first, for
// a line whose every short colour run can be moved as a fixed block: the
// file holds a tag and a short run's words at each tag before inLimit. A
// transparent run writes nothing, and a colour run clears the words its
// block wrote past it. A line ends where its runs fill its width, and its end
// tag is checked then. False, with pixels written up to kRoom words past
// lineEnd, when the line is faulty or comes too near the end of the file:
// DecodeLine decodes it again and names the fault. Inlined by force: called
// from the two loops, the compiler kept it apart, and small frames decoded
// slower.
[[gnu::always_inline]] inline bool DecodeRoomyLine(const char* in, const char* inLimit,
                                                   const char* fileEnd, uint16_t* out,
                                                   uint16_t* lineEnd) {
    while (out < lineEnd) {
        if (in > inLimit)
            return false;
        const uint16_t tag = PixelWordAt(in);
        in += 2;
        const size_t run = tag >> 1;
        if (tag & 1) {
            if (run <= kShortRun) {
                std::memcpy(out, in, sizeof kClear);
                std::memcpy(out + run, kClear, sizeof kClear);
            } else if (run <= size_t(lineEnd - out) && 2 * run <= size_t(fileEnd - in)) {
                CopyPixelWords(in, run, out);
            } else {
                return false;
            }
            in += tag - 1; // 2 * run, without waiting on run
        } else if (tag == 0) {
            return false; // the line ends short
        }
        out += run;
    }
    return out == lineEnd && in <= inLimit && PixelWordAt(in) == 0;
}

// Writes a line of one short colour run between transparent ones, as most
// lines through a sprite's figure are, into a line cleared first: the line
// is checked whole before anything is written, so it costs no branch per
// run. False, with nothing written, for any other line.
bool DecodeMarginedLine(const char* in, const char* fileEnd, uint16_t* out, size_t width) {
    constexpr size_t kMostBytes = 8 + 2 * kShortRun; // four tags and a short run
    if (size_t(fileEnd - in) < kMostBytes)
        return false;
    const uint16_t left = PixelWordAt(in), colour = PixelWordAt(in + 2);
    const size_t margin = left >> 1, run = colour >> 1;
    if (left == 0 || (left & 1) != 0 || (colour & 1) == 0 || run > kShortRun)
        return false;
    const char* const after = in + 4 + 2 * run;
    const uint16_t right = PixelWordAt(after);
    if ((right & 1) != 0 || PixelWordAt(after + 2) != 0 || margin + run + (right >> 1) != width)
        return false;
    std::memcpy(out + margin, in + 4, sizeof kClear);
    std::memcpy(out + margin + run, kClear, sizeof kClear);
    return true;
}

// Decodes the first `lines` lines of the frame with DecodeRoomyLine, while
// they lie in the file and are whole; returns the first line it did not
// decode. The pixels have kRoom words past those lines. In a frame not
// cleared first each line is cleared just before its runs are written, so
// that it is still in the cache for them: its transparent runs then cost no
// call each, and clearing two lines at once, or the frame, was slower. Not
// inlined: within LoadFromBytes the loop's pointers no longer fit in
// registers, and it runs slower than the plain loop.
template <bool kCleared>
[[gnu::noinline]] size_t DecodeRoomyLines(std::string_view bytes, const TC16Entry& entry,
                                          size_t lines, uint16_t* pixels) {
    if (!kLittleEndianHost || bytes.size() < 2 + 2 * kShortRun)
        return 0;
    const size_t width = entry.width;
    const char* const fileEnd = bytes.data() + bytes.size();
    const char* const inLimit = fileEnd - (2 + 2 * kShortRun); // a tag and a short run
    // Most lines of the games' sprites are one transparent run; cleared,
    // such a line is whole as it stands, and is known by one comparison of
    // its run and end tag.
    const bool skipsClearLines = kCleared && width <= kMaxRun;
    const uint32_t clearLine = uint32_t(width) << 1;
    // The entry's fields as locals: the calls in the loop could change the
    // entry for all the compiler knows, and it would read them again a line.
    const size_t firstLine = entry.firstLine;
    const char* const moreLines = bytes.data() + entry.moreLines;
    uint16_t* out = pixels;
    for (size_t y = 0; y < lines; ++y, out += width) {
        const size_t line = y == 0 ? firstLine : U32At(moreLines + 4 * (y - 1));
        if (line > bytes.size())
            return y;
        const char* in = bytes.data() + line;
        if (skipsClearLines && in <= inLimit && U32At(in) == clearLine)
            continue;
        if (kCleared && DecodeMarginedLine(in, fileEnd, out, width))
            continue;
        // A frame no pixel wide has no buffer to clear.
        if (!kCleared && width != 0)
            std::memset(out, 0, 2 * width);
        if (!DecodeRoomyLine(in, inLimit, fileEnd, out, out + width))
            return y;
    }
    return lines;
}

// The lines of the frame that end kRoom words or more before it does.
size_t LinesWithRoom(const TC16Entry& entry) {
    const size_t pixels = size_t(entry.width) * entry.height;
    if (entry.width == 0)
        return entry.height; // nothing to write
    return pixels < kRoom ? 0 : (pixels - kRoom) / entry.width;
}

// Whether clearing the whole frame first costs less than clearing each line
// as it is decoded: so where its lines hold few colour words, judged by the
// bytes from its first line to its last. Clearing the frame at once writes
// each colour pixel twice, the second time out of the cache, and in lines of
// long colour runs that outweighs a call for each line.
bool ClearsFirst(std::string_view bytes, const TC16Entry& entry) {
    constexpr size_t kClearedLineBytes = 128;
    if (entry.height < 2)
        return true;
    const size_t first = entry.firstLine, last = LineOffset(bytes, entry, entry.height - 1);
    return last < first || (last - first) / (entry.height - 1) < kClearedLineBytes;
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
            std::fill_n(out, run, uint16_t(0));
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

// The frame's pixels are sized once and written by its lines' runs; a frame
// with a faulty line is not kept. A frame cleared first is sized with room
// while it is decoded, so that its last lines take the roomy loop too.
// Others are sized exactly, and their last lines take the checking loop:
// with room, frames of 256 x 256 in lines of long runs decoded about a tenth
// slower, for reasons of how such buffers are placed that we did not pin
// down, and lines of long runs gain little from room.
bool DecodeFrame(std::string_view bytes, const TC16Entry& entry, bool is565, TS16Frame& frame,
                 std::string& fault) {
    frame.Width = entry.width;
    frame.Height = entry.height;
    frame.Is565 = is565;
    size_t roomyLines;
    if (ClearsFirst(bytes, entry)) {
        frame.Pixels.resize(frame.PixelCount() + kRoom);
        std::fill(frame.Pixels.begin(), frame.Pixels.end(), uint16_t(0));
        roomyLines = DecodeRoomyLines<true>(bytes, entry, entry.height, frame.Pixels.data());
        frame.Pixels.resize(frame.PixelCount());
    } else {
        frame.Pixels.resize(frame.PixelCount());
        roomyLines =
            DecodeRoomyLines<false>(bytes, entry, LinesWithRoom(entry), frame.Pixels.data());
    }
    const char* const fileEnd = bytes.data() + bytes.size();
    for (size_t y = roomyLines; y < entry.height; ++y) {
        const size_t line = LineOffset(bytes, entry, y);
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
    // Each frame is decoded as soon as its entry is read; a fault further on
    // in the table keeps the frames before it.
    std::string problem;
    // A 2-byte tag covers at most 32767 pixels.
    uint64_t pixelBudget = std::min(uint64_t(bytes.size()) * kMaxRun, kMaxC16Pixels);
    const size_t frames = std::min(count, kMaxS16Frames);
    Frames.reserve(std::min(frames, reader.Remaining() / kEntryBytes));
    for (size_t i = 0; i < frames; ++i) {
        TC16Entry entry;
        entry.firstLine = reader.U32();
        entry.width = reader.U16();
        entry.height = reader.U16();
        entry.moreLines = reader.Position();
        if (!reader.Ok() || !reader.Skip(4 * size_t(std::max<int>(entry.height - 1, 0)))) {
            problem = "its frame table ends early.";
            break;
        }
        uint64_t pixels = uint64_t(entry.width) * entry.height;
        if (pixels > pixelBudget) {
            problem = FrameText(i) + " claims more pixels than the file can hold.";
            break;
        }
        pixelBudget -= pixels;
        TS16Frame& frame = Frames.emplace_back();
        std::string fault;
        if (!DecodeFrame(bytes, entry, Is565, frame, fault)) {
            Frames.pop_back();
            problem = FrameText(i) + ", " + fault + ".";
            break;
        }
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
