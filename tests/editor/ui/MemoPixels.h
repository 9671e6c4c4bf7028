// Reading back what a syntax memo painted: the cells of a line range, their
// ink colour and amount.
#pragma once

#include "editor/ui/CAOSSyntaxMemo.h"

#include <QImage>
#include <QTextBlock>

#include <cstdlib>

// The rectangle of visual columns [first, last) of a line, placed from the
// toolkit's own caret geometry of the line's start.
inline QRect CellsRect(const TSyntaxMemo& memo, int line, int first, int last) {
    const QRect start = memo.cursorRect(QTextCursor(memo.document()->findBlockByNumber(line)));
    const qreal cx = QFontMetricsF(memo.font()).horizontalAdvance(QLatin1Char('X'));
    return QRect(static_cast<int>(start.left() + first * cx), start.top(),
                 static_cast<int>((last - first) * cx), start.height());
}

inline QImage Painted(TSyntaxMemo& memo) {
    return memo.viewport()->grab().toImage();
}

inline bool IsWhite(QRgb p) {
    return (p & 0xFFFFFF) == 0xFFFFFF;
}

// The darkest pixel of the area: the colour text was drawn in.
inline QColor Ink(const QImage& image, const QRect& area) {
    QRgb darkest = 0xFFFFFFFF;
    int best = 3 * 255 + 1;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int sum = qRed(p) + qGreen(p) + qBlue(p);
            if (sum < best)
                best = sum, darkest = p;
        }
    return QColor(darkest);
}

inline int InkCount(const QImage& image, const QRect& area) {
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += IsWhite(image.pixel(x, y)) ? 0 : 1;
    return count;
}

// Antialiased glyphs blend into white, so the darkest pixel lies near, not on,
// the drawing colour.
inline bool Near(const QColor& got, QRgb expected, int tolerance = 80) {
    return std::abs(got.red() - qRed(expected)) <= tolerance &&
           std::abs(got.green() - qGreen(expected)) <= tolerance &&
           std::abs(got.blue() - qBlue(expected)) <= tolerance;
}
