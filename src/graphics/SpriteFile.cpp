#include "graphics/SpriteFile.h"

#include "base/AsciiCase.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "graphics/SpriteFormats.h"

namespace {

constexpr size_t kMaxSpriteFileBytes = size_t(256) << 20;

uint32_t Widen5(uint32_t v) {
    return v << 3 | v >> 2;
}

QRgb Colour16(uint16_t p, bool is565) {
    if (is565) {
        uint32_t g = (p >> 5) & 0x3F;
        return qRgb(Widen5(p >> 11), g << 2 | g >> 4, Widen5(p & 0x1F));
    }
    return qRgb(Widen5((p >> 10) & 0x1F), Widen5((p >> 5) & 0x1F), Widen5(p & 0x1F));
}

uint16_t Reduce16(QRgb c, bool is565) {
    uint32_t r = qRed(c) >> 3, b = qBlue(c) >> 3;
    uint16_t p = is565 ? uint16_t(r << 11 | (qGreen(c) >> 2) << 5 | b)
                       : uint16_t(r << 10 | (qGreen(c) >> 3) << 5 | b);
    return p == 0 ? 1 : p; // opaque black stays visible, as the darkest blue
}

int NearestIndex(QRgb c, const TPalette& palette) {
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        QRgb p = palette.Colours[i];
        long dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p), db = qBlue(c) - qBlue(p);
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool FitsAFrame(const QImage& image, size_t index, std::string& problem) {
    if (image.width() <= 0xFFFF && image.height() <= 0xFFFF)
        return true;
    problem = "picture " + std::to_string(index + 1) + " is larger than 65535 pixels a side";
    return false;
}

} // namespace

const char* SpriteFormatName(TSpriteFormat format) {
    switch (format) {
    case TSpriteFormat::C16:
        return "C16";
    case TSpriteFormat::SPR:
        return "SPR";
    case TSpriteFormat::S16:
        break;
    }
    return "S16";
}

bool SpriteFormatOfPath(const std::string& path, TSpriteFormat& format) {
    size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : LowerAscii(path.substr(dot));
    if (extension == ".s16")
        format = TSpriteFormat::S16;
    else if (extension == ".c16")
        format = TSpriteFormat::C16;
    else if (extension == ".spr")
        format = TSpriteFormat::SPR;
    else
        return false;
    return true;
}

size_t TSprite::FrameCount() const {
    return Format == TSpriteFormat::SPR ? Frames8.size() : Frames16.size();
}

QSize TSprite::FrameSize(size_t frame) const {
    if (frame >= FrameCount())
        return QSize();
    return Format == TSpriteFormat::SPR ? QSize(Frames8[frame].Width, Frames8[frame].Height)
                                        : QSize(Frames16[frame].Width, Frames16[frame].Height);
}

std::string TSprite::PixelFormat() const {
    if (Format == TSpriteFormat::SPR)
        return "8-bit";
    return Is565 ? "5-6-5" : "5-5-5";
}

int TSprite::PixelValue(size_t frame, int x, int y) const {
    QSize size = FrameSize(frame);
    if (x < 0 || y < 0 || x >= size.width() || y >= size.height())
        return -1;
    size_t at = size_t(y) * size.width() + x;
    return Format == TSpriteFormat::SPR ? Frames8[frame].Pixels[at] : Frames16[frame].Pixels[at];
}

QImage TSprite::FrameImage(size_t frame, const TPalette& palette) const {
    QSize size = FrameSize(frame);
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            size_t at = size_t(y) * size.width() + x;
            if (Format == TSpriteFormat::SPR) {
                uint8_t index = Frames8[frame].Pixels[at];
                row[x] = index == 0 ? 0 : palette.Colours[index];
            } else {
                uint16_t p = Frames16[frame].Pixels[at];
                row[x] = p == 0 ? 0 : Colour16(p, Is565);
            }
        }
    }
    return image;
}

namespace {

// Moves the frames of a 16-bit sprite file, read whole or not, to the sprite.
template <class TFile> bool Take16(bool whole, TFile& file, TSprite& sprite) {
    sprite.Is565 = file.Is565;
    sprite.Frames16 = std::move(file.Frames);
    return whole;
}

} // namespace

bool LoadSprite(const std::string& path, TSprite& sprite, TDiagnostics& diagnostics) {
    sprite = TSprite();
    if (!SpriteFormatOfPath(path, sprite.Format)) {
        diagnostics.Error("\"" + path + "\" is not a sprite file (.s16, .c16 or .spr).");
        return false;
    }
    if (sprite.Format == TSpriteFormat::S16) {
        TS16File s16;
        return Take16(s16.LoadFromS16(path, diagnostics, kMaxSpriteFileBytes), s16, sprite);
    }
    TFileBytes bytes;
    std::string problem;
    if (!ReadWholeFile(path, bytes, problem, kMaxSpriteFileBytes)) {
        diagnostics.Error(problem);
        return false;
    }
    return LoadSpriteBytes(bytes.View(), sprite.Format, path, sprite, diagnostics);
}

bool LoadSpriteBytes(std::string_view bytes, TSpriteFormat format, const std::string& name,
                     TSprite& sprite, TDiagnostics& diagnostics) {
    sprite = TSprite();
    sprite.Format = format;
    if (format == TSpriteFormat::SPR) {
        TSPRFile spr;
        bool whole = spr.LoadFromBytes(bytes, diagnostics, name);
        sprite.Frames8 = std::move(spr.Frames);
        return whole;
    }
    if (format == TSpriteFormat::S16) {
        TS16File s16;
        return Take16(s16.LoadFromBytes(bytes, diagnostics, name), s16, sprite);
    }
    TC16File c16;
    return Take16(c16.LoadFromBytes(bytes, diagnostics, name), c16, sprite);
}

bool SpriteFromImages(const std::vector<QImage>& images, TSpriteFormat format, bool is565,
                      const TPalette& palette, TSprite& sprite, std::string& problem) {
    sprite = TSprite();
    sprite.Format = format;
    sprite.Is565 = format != TSpriteFormat::SPR && is565;
    for (size_t i = 0; i < images.size(); ++i) {
        if (!FitsAFrame(images[i], i, problem))
            return false;
        QImage argb = images[i].convertToFormat(QImage::Format_ARGB32);
        // A null picture is an empty frame, as sprites may hold.
        const size_t width = argb.isNull() ? 0 : argb.width();
        const size_t height = argb.isNull() ? 0 : argb.height();
        TS16Frame frame16;
        TSPRFrame frame8;
        frame16.Width = frame8.Width = static_cast<uint16_t>(width);
        frame16.Height = frame8.Height = static_cast<uint16_t>(height);
        frame16.Is565 = sprite.Is565;
        (format == TSpriteFormat::SPR ? frame8.Pixels.resize(width * height)
                                      : frame16.Pixels.resize(width * height));
        for (size_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(int(y)));
            for (size_t x = 0; x < width; ++x) {
                bool transparent = qAlpha(row[x]) == 0;
                if (format == TSpriteFormat::SPR)
                    frame8.Pixels[y * width + x] =
                        transparent ? 0 : static_cast<uint8_t>(NearestIndex(row[x], palette));
                else
                    frame16.Pixels[y * width + x] = transparent ? 0 : Reduce16(row[x], is565);
            }
        }
        if (format == TSpriteFormat::SPR)
            sprite.Frames8.push_back(std::move(frame8));
        else
            sprite.Frames16.push_back(std::move(frame16));
    }
    return true;
}

bool SaveSprite(const TSprite& sprite, const std::string& path, std::string& problem) {
    std::string bytes;
    if (sprite.Format == TSpriteFormat::C16) {
        TC16File c16;
        c16.Is565 = sprite.Is565;
        c16.Frames = sprite.Frames16;
        bytes = c16.SaveToBytes(problem);
    } else if (sprite.Format == TSpriteFormat::S16) {
        bytes = S16Bytes(sprite.Frames16, sprite.Is565, problem);
    } else {
        bytes = SPRBytes(sprite.Frames8, problem);
    }
    return !bytes.empty() && WriteFileAtomically(path, bytes, problem);
}

TPalette GreyPalette() {
    TPalette palette;
    for (int i = 0; i < 256; ++i)
        palette.Colours[i] = qRgb(i, i, i);
    return palette;
}
