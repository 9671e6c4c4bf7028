#include "graphics/ImageFiles.h"
#include "base/FileIO.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace {

QImage Noise(int width, int height, QImage::Format format) {
    std::mt19937 random(static_cast<unsigned>(width * 31 + height));
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = static_cast<uint32_t>(random());
            // Fully transparent and fully opaque pixels as well as partial ones.
            uint32_t alpha = x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : pixel >> 24;
            image.setPixel(x, y, alpha << 24 | (pixel & 0xFFFFFFu));
        }
    return image.convertToFormat(format);
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    auto byte = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The file's image data inflated: each row's filter byte, then its pixels.
std::string InflatedRows(const std::string& png, size_t expected) {
    std::string compressed;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = BigEndian32(png, at);
        if (png.compare(at + 4, 4, "IDAT") == 0)
            compressed += png.substr(at + 8, length);
        at += 12 + length;
    }
    std::string rows(expected, '\0');
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                   reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        size != rows.size())
        return std::string();
    return rows;
}

struct TPNGCase {
    int width, height;
    QImage::Format format;
    bool alpha;
};

class PNGRoundTrip : public testing::TestWithParam<TPNGCase> {};

TEST_P(PNGRoundTrip, ReadsBackTheSamePixelsFromUnfilteredRows) {
    const TPNGCase& c = GetParam();
    TTempDir dir;
    std::string path = dir.File("picture.png"), problem, bytes;
    QImage image = Noise(c.width, c.height, c.format);
    ASSERT_TRUE(SaveImageFile(image, path, problem)) << problem;

    QImage back = LoadImageFile(path, problem);
    ASSERT_FALSE(back.isNull()) << problem;
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.hasAlphaChannel(), c.alpha);
    QImage expected = image.convertToFormat(c.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage actual = back.convertToFormat(expected.format());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << x << "," << y;

    ASSERT_TRUE(ReadWholeFile(path, bytes, problem));
    ASSERT_GT(bytes.size(), 33u);
    ASSERT_EQ(bytes.compare(12, 4, "IHDR"), 0);
    EXPECT_EQ(static_cast<int>(bytes[25]), c.alpha ? 6 : 2); // RGBA or RGB, 8 bits each
    size_t rowBytes = 1 + static_cast<size_t>(c.width) * (c.alpha ? 4 : 3);
    std::string rows = InflatedRows(bytes, rowBytes * c.height);
    ASSERT_FALSE(rows.empty());
    for (int y = 0; y < c.height; ++y)
        EXPECT_EQ(rows[y * rowBytes], '\0') << "row " << y << " is filtered";
}

INSTANTIATE_TEST_SUITE_P(Images, PNGRoundTrip,
                         testing::Values(TPNGCase{1, 1, QImage::Format_RGB32, false},
                                         TPNGCase{1, 1, QImage::Format_ARGB32, true},
                                         TPNGCase{7, 3, QImage::Format_RGB32, false},
                                         TPNGCase{13, 11, QImage::Format_ARGB32, true},
                                         TPNGCase{129, 65, QImage::Format_RGB32, false},
                                         TPNGCase{33, 17, QImage::Format_RGB16, false},
                                         TPNGCase{5, 9, QImage::Format_RGB888, false},
                                         // noise enough for several IDAT chunks
                                         TPNGCase{700, 600, QImage::Format_ARGB32, true}));

TEST(PNGWriting, AFailedWriteKeepsTheOldFile) {
    TTempDir dir;
    std::string path = dir.File("keep.png"), problem, back;
    ASSERT_TRUE(WriteFileAtomically(path, "old", problem));
    {
        TFileSizeLimit full(16);
        EXPECT_FALSE(SaveImageFile(Noise(64, 64, QImage::Format_RGB32), path, problem));
    }
    EXPECT_FALSE(problem.empty());
    ASSERT_TRUE(ReadWholeFile(path, back, problem));
    EXPECT_EQ(back, "old");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"keep.png"});
}

TEST(PNGWriting, OtherExtensionsStillGoThroughQt) {
    TTempDir dir;
    std::string path = dir.File("picture.bmp"), problem, bytes;
    ASSERT_TRUE(SaveImageFile(Noise(5, 3, QImage::Format_RGB32), path, problem)) << problem;
    ASSERT_TRUE(ReadWholeFile(path, bytes, problem));
    EXPECT_EQ(bytes.substr(0, 2), "BM");
}

// An empty frame has no picture, whatever the name: the message says so,
// not that the name's type cannot be written.
TEST(PNGWriting, NoPictureIsSaidSoForEveryType) {
    TTempDir dir;
    for (const char* name : {"empty.png", "empty.bmp", "empty.blk"}) {
        std::string problem;
        EXPECT_FALSE(SaveImageFile(QImage(), dir.File(name), problem));
        EXPECT_EQ(problem, "There is no picture to write.") << name;
    }
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

} // namespace
