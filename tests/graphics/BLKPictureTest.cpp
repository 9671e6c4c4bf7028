#include "graphics/BLKPicture.h"
#include "graphics/GraphicsFixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <random>

namespace {

// What the picture paints of area, on black, the rest left black.
QImage PaintedArea(const TBLKPicture& picture, QSize size, const QRect& area) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setClipRect(area);
    picture.Paint(painter, area);
    return image;
}

QImage Cropped(const QImage& whole, const QRect& area) {
    QImage image(whole.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawImage(area.topLeft(), whole.copy(area));
    return image;
}

// Any area of the picture shows what the exported picture has there, for
// full grids, grids with missing or smaller blocks, and blocks that
// overflow their cells.
TEST(BLKPicture, AnyAreaShowsTheExportedPixels) {
    TDiagnostics diagnostics;
    std::mt19937 random(5);
    struct TCase {
        const char* name;
        uint16_t wide, high;
        std::vector<QSize> blocks;
        bool covers;
    };
    const TCase cases[] = {
        {"full 3 x 2", 3, 2, std::vector<QSize>(6, QSize(128, 128)), true},
        {"missing and small", 3, 2, {{128, 128}, {128, 64}, {128, 128}, {40, 128}}, false},
        {"overflowing", 2, 2, {{128, 128}, {128, 128}, {200, 60}, {128, 128}}, false},
    };
    const QRect areas[] = {{0, 0, 384, 256},
                           {100, 100, 60, 60},
                           {127, 127, 2, 2},
                           {130, 0, 1, 256},
                           {0, 200, 384, 10}};
    for (uint32_t format : {0u, 1u}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(format));
            std::vector<TFixtureFrame> blocks;
            for (QSize size : c.blocks)
                blocks.push_back(
                    NoiseFrame(random, uint16_t(size.width()), uint16_t(size.height())));
            TBLKFile background;
            background.LoadFromBytes(BLKBytes(format, c.wide, c.high, blocks), diagnostics);
            TBLKPicture picture(background);
            ASSERT_EQ(picture.Size(), QSize(background.Width, background.Height));
            EXPECT_EQ(picture.Covers(), c.covers);
            QImage whole = background.ToImage();
            for (const QRect& area : areas) {
                SCOPED_TRACE(area.x() * 1000 + area.y());
                QRect inside = area & whole.rect();
                EXPECT_EQ(PaintedArea(picture, whole.size(), inside), Cropped(whole, inside));
            }
        }
    }
}

TEST(BLKPicture, BlockUnderAPixel) {
    TDiagnostics diagnostics;
    TBLKFile background;
    background.LoadFromBytes(
        BLKBytes(1, 2, 3,
                 {SolidFrame(128, 128, 0), SolidFrame(128, 128, 0), SolidFrame(128, 128, 0),
                  SolidFrame(128, 128, 0), SolidFrame(64, 64, 0)}),
        diagnostics);
    TBLKPicture picture(background);
    struct TCase {
        QPoint at;
        int block;
    };
    // Block i sits at column i div 3, row i mod 3.
    for (TCase c : {TCase{{0, 0}, 0}, TCase{{0, 128}, 1}, TCase{{5, 300}, 2}, TCase{{128, 0}, 3},
                    TCase{{191, 191}, 4}, TCase{{192, 130}, -1}, TCase{{130, 300}, -1},
                    TCase{{256, 0}, -1}, TCase{{-1, 5}, -1}, TCase{{5, 384}, -1}}) {
        SCOPED_TRACE(c.at.x() * 1000 + c.at.y());
        EXPECT_EQ(picture.BlockAt(c.at), c.block);
    }
    EXPECT_TRUE(TBLKPicture(TBLKFile()).IsEmpty());
    EXPECT_EQ(TBLKPicture(TBLKFile()).BlockAt(QPoint(0, 0)), -1);
}

} // namespace
