#include "graphics/SPRFile.h"

#include "base/ByteStream.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "graphics/KeptText.h"

#include <algorithm>
#include <new>

namespace {

// An SPR file is a few megabytes at most; a palette file is exactly 768 bytes.
constexpr size_t kMaxSPRFileBytes = size_t(64) << 20;

struct TSPREntry {
    uint32_t offset;
    uint16_t width;
    uint16_t height;
};

// Checks one frame's place in the file; pixel bytes of all frames together
// may not exceed the file, so frames sharing one region cannot make the
// reader allocate more than the file justifies.
bool FrameFits(const TSPREntry& entry, size_t fileSize, uint64_t& budget, std::string& fault) {
    uint64_t size = uint64_t(entry.width) * entry.height;
    if (entry.offset > fileSize || size > fileSize - entry.offset) {
        fault = "lies outside the file.";
        return false;
    }
    if (size > budget) {
        fault = "claims more pixel data than the file holds.";
        return false;
    }
    budget -= size;
    return true;
}

uint8_t Widen6(uint8_t v) {
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

} // namespace

bool TSPRFile::LoadFromFile(const std::string& fileName, TDiagnostics& diagnostics) {
    Frames.clear();
    TFileBytes bytes;
    std::string error;
    if (!ReadWholeFile(fileName, bytes, error, kMaxSPRFileBytes)) {
        diagnostics.Error(error);
        return false;
    }
    return LoadFromBytes(bytes.View(), diagnostics, fileName);
}

bool TSPRFile::LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                             const std::string& fileName) {
    Frames.clear();
    TByteReader reader(bytes);
    size_t count = reader.U16();
    if (!reader.Ok()) {
        diagnostics.Damaged(fileName, "it is too short to be an SPR file.");
        return false;
    }
    size_t wanted = std::min(count, kMaxSPRFrames);
    std::vector<TSPREntry> table;
    table.reserve(std::min(wanted, reader.Remaining() / 8));
    for (size_t i = 0; i < wanted; ++i) {
        TSPREntry entry{reader.U32(), reader.U16(), reader.U16()};
        if (!reader.Ok())
            break;
        table.push_back(entry);
    }
    uint64_t budget = bytes.size();
    for (size_t i = 0; i < table.size(); ++i) {
        std::string fault;
        if (!FrameFits(table[i], bytes.size(), budget, fault)) {
            diagnostics.Damaged(fileName,
                                "frame " + std::to_string(i + 1) + " of " + std::to_string(count) +
                                    " " + fault + KeptText(Frames.size(), "frames"),
                                {-1, static_cast<int>(i)});
            return false;
        }
        TSPRFrame frame;
        frame.Width = table[i].width;
        frame.Height = table[i].height;
        try {
            frame.Pixels.assign(bytes.begin() + table[i].offset,
                                bytes.begin() + table[i].offset + frame.PixelCount());
        } catch (const std::bad_alloc&) {
            diagnostics.Numbered(12, true);
            return false;
        }
        Frames.push_back(std::move(frame));
    }
    if (table.size() < wanted) {
        diagnostics.Damaged(fileName,
                            "its frame table ends early." + KeptText(Frames.size(), "frames"),
                            {-1, static_cast<int>(Frames.size())});
        return false;
    }
    if (count > kMaxSPRFrames) {
        diagnostics.Damaged(fileName, "it has " + std::to_string(count) +
                                          " frames; only the first " +
                                          std::to_string(kMaxSPRFrames) + " are read.");
        return false;
    }
    return true;
}

bool TPalette::LoadFromFile(const std::string& fileName, TDiagnostics& diagnostics) {
    std::string bytes, error;
    if (!ReadWholeFile(fileName, bytes, error, kPaletteBytes + 1)) {
        diagnostics.Error(error);
        return false;
    }
    return LoadFromBytes(bytes, diagnostics, fileName);
}

bool TPalette::LoadFromBytes(std::string_view bytes, TDiagnostics& diagnostics,
                             const std::string& fileName) {
    if (bytes.size() != kPaletteBytes) {
        diagnostics.Error("\"" + fileName + "\" is not a palette file: it has " +
                          std::to_string(bytes.size()) + " bytes instead of " +
                          std::to_string(kPaletteBytes) + ".");
        return false;
    }
    auto above63 = [](char c) { return static_cast<uint8_t>(c) > 63; };
    if (std::any_of(bytes.begin(), bytes.end(), above63)) {
        diagnostics.Error("\"" + fileName +
                          "\" is not a palette file: its colour values must be 0 to 63.");
        return false;
    }
    for (size_t i = 0; i < Colours.size(); ++i) {
        auto channel = [&](size_t c) { return Widen6(static_cast<uint8_t>(bytes[3 * i + c])); };
        Colours[i] = qRgb(channel(0), channel(1), channel(2));
    }
    return true;
}

QImage SPRFrameImage(const TSPRFrame& frame, const TPalette& palette) {
    if (frame.Pixels.empty() || frame.Pixels.size() != frame.PixelCount())
        return QImage();
    QImage image(frame.Width, frame.Height, QImage::Format_RGB32);
    for (int y = 0; y < frame.Height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint8_t* in = frame.Pixels.data() + size_t(y) * frame.Width;
        for (int x = 0; x < frame.Width; ++x)
            row[x] = palette.Colours[in[x]];
    }
    return image;
}
