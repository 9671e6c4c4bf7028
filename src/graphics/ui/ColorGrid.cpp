#include "graphics/ui/ColorGrid.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 4;

// Black, dark red, dark green, dark yellow, dark blue, dark magenta, dark
// cyan, light grey, dark grey, red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<QRgb, 16> kDefaultPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

} // namespace

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) {
    setMinimumSize(48, 32);
}

QColor TColorGrid::PaletteColor(int index) {
    return QColor(kDefaultPalette[size_t(index) % kDefaultPalette.size()]);
}

void TColorGrid::SetForegroundIndex(int index) {
    if (index < 0 || index >= 16 || index == foreground_)
        return;
    foreground_ = index;
    update();
    emit Changed();
}

void TColorGrid::SetBackgroundIndex(int index) {
    if (index < 0 || index >= 16 || index == background_)
        return;
    background_ = index;
    update();
    emit Changed();
}

QRect TColorGrid::CellRect(int index) const {
    int w = width() / kColumns, h = height() / kRows;
    return QRect((index % kColumns) * w, (index / kColumns) * h, w, h);
}

int TColorGrid::IndexAt(QPoint at) const {
    for (int i = 0; i < kColumns * kRows; ++i)
        if (CellRect(i).contains(at))
            return i;
    return -1;
}

void TColorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont small = font();
    small.setPixelSize(std::max(6, CellRect(0).height() - 3));
    painter.setFont(small);
    for (int i = 0; i < kColumns * kRows; ++i) {
        QRect cell = CellRect(i);
        painter.fillRect(cell, PaletteColor(i));
        QString mark = i == foreground_ && i == background_ ? QStringLiteral("FB")
                       : i == foreground_                   ? QStringLiteral("FG")
                       : i == background_                   ? QStringLiteral("BG")
                                                            : QString();
        if (mark.isEmpty())
            continue;
        painter.setPen(qGray(kDefaultPalette[i]) > 128 ? Qt::black : Qt::white);
        painter.drawText(cell, Qt::AlignCenter, mark);
    }
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
    int index = IndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        SetForegroundIndex(index);
    else if (event->button() == Qt::RightButton)
        SetBackgroundIndex(index);
}
