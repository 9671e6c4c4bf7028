// A loaded background ready to paint: each block converted once to a 32-bit
// image, so that a paint only draws the blocks that meet the area it is
// asked for and never decodes or composes the whole background again.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QPainter;
class TBLKFile;

class TBLKPicture {
public:
    TBLKPicture() = default;
    explicit TBLKPicture(const TBLKFile& background);

    bool IsEmpty() const { return blocks_.empty(); }
    // The background's size in pixels; empty when none is loaded.
    QSize Size() const { return size_; }
    // The index of the stored block covering the pixel; -1 when none does.
    int BlockAt(QPoint pixel) const;
    // Whether every cell of the grid holds a whole 128 x 128 block, so that a
    // paint covers every pixel of the background.
    bool Covers() const { return covers_; }
    // Draws the blocks that meet area (in background pixels), each at its
    // grid position.
    void Paint(QPainter& painter, const QRect& area) const;

private:
    // For damaged files whose blocks overflow their cells.
    void PaintEveryBlock(QPainter& painter, const QRect& area) const;

    QSize size_;
    int blocksHigh_ = 0;
    std::vector<QImage> blocks_; // null for a block without pixels
    std::vector<QRect> places_;
    bool oversized_ = false; // a block is larger than its cell
    bool covers_ = false;
};
