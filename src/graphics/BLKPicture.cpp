#include "graphics/BLKPicture.h"

#include "graphics/BLKClasses.h"

#include <QPainter>

#include <algorithm>

TBLKPicture::TBLKPicture(const TBLKFile& background) {
    if (!background.Loaded)
        return;
    size_ = QSize(background.Width, background.Height);
    blocksHigh_ = background.BlocksHigh;
    blocks_.reserve(background.BlockCount());
    places_.reserve(background.BlockCount());
    for (size_t i = 0; i < background.BlockCount(); ++i) {
        const TS16Frame& block = background.Blocks[i];
        QImage image = block.AsImage();
        blocks_.push_back(image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32));
        places_.emplace_back(TBLKFile::BlockPosition(i, blocksHigh_),
                             QSize(block.Width, block.Height));
        oversized_ = oversized_ || block.Width > kBlockSize || block.Height > kBlockSize;
    }
    covers_ = blocks_.size() == size_t(background.BlocksWide) * blocksHigh_ &&
              std::all_of(places_.begin(), places_.end(),
                          [](const QRect& place) {
                              return place.size() == QSize(kBlockSize, kBlockSize);
                          }) &&
              std::none_of(blocks_.begin(), blocks_.end(),
                           [](const QImage& block) { return block.isNull(); });
}

int TBLKPicture::BlockAt(QPoint pixel) const {
    if (blocksHigh_ <= 0 || pixel.x() < 0 || pixel.y() < 0 || pixel.y() >= size_.height())
        return -1;
    size_t index = size_t(pixel.x() / kBlockSize) * blocksHigh_ + pixel.y() / kBlockSize;
    if (index >= places_.size() || blocks_[index].isNull() || !places_[index].contains(pixel))
        return -1;
    return static_cast<int>(index);
}

void TBLKPicture::Paint(QPainter& painter, const QRect& area) const {
    if (blocksHigh_ <= 0 || area.isEmpty())
        return;
    if (oversized_) {
        PaintEveryBlock(painter, area);
        return;
    }
    // Blocks sit in a grid of 128-pixel cells; only the cells that meet the
    // area are looked at.
    int firstColumn = std::max(0, area.left() / kBlockSize);
    int lastColumn = area.right() / kBlockSize;
    int firstRow = std::max(0, area.top() / kBlockSize);
    int lastRow = std::min(blocksHigh_ - 1, area.bottom() / kBlockSize);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = firstRow; row <= lastRow; ++row) {
            size_t index = size_t(column) * blocksHigh_ + row;
            if (index >= blocks_.size())
                return;
            if (!blocks_[index].isNull())
                painter.drawImage(places_[index].topLeft(), blocks_[index]);
        }
    }
}

void TBLKPicture::PaintEveryBlock(QPainter& painter, const QRect& area) const {
    // Later blocks cover earlier ones, and nothing shows outside the
    // background, as in the exported picture.
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), size_), Qt::IntersectClip);
    for (size_t i = 0; i < blocks_.size(); ++i)
        if (!blocks_[i].isNull() && places_[i].intersects(area))
            painter.drawImage(places_[i].topLeft(), blocks_[i]);
    painter.restore();
}
