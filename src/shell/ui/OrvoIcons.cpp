#include "shell/ui/OrvoIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct TKindLook {
    const char* extensions;
    QChar letter;
    QRgb colour;
};

// Space-separated extensions of each kind.
const TKindLook kKinds[] = {
    {"cos", 'S', qRgb(0x2f, 0x7a, 0x4c)},
    {"agent agents family creature blueprint cob", 'P', qRgb(0x8a, 0x4f, 0xb0)},
    {"blk", 'B', qRgb(0x2a, 0x6a, 0xb8)},
    {"mdf", 'R', qRgb(0xc0, 0x6a, 0x1e)},
    {"catalogue", 'C', qRgb(0x9a, 0x7a, 0x1a)},
    {"s16 c16 spr", 'I', qRgb(0xb8, 0x33, 0x4a)},
};

QPixmap Tile(QChar letter, QColor colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * 3 / 4);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(letter));
    return pixmap;
}

} // namespace

// Resources of a static library are linked only when asked for by name.
static void LoadIconResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(OrvoIcons);
        return true;
    }();
    (void)loaded;
}

QIcon OrvoIcon() {
    LoadIconResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/orvo/orvo-%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon DocumentKindIcon(const QString& extension) {
    const QString wanted = extension.toLower();
    for (const TKindLook& kind : kKinds) {
        if (!QString::fromLatin1(kind.extensions).split(' ').contains(wanted))
            continue;
        QIcon icon;
        for (int size : {16, 24, 32})
            icon.addPixmap(Tile(kind.letter, QColor(kind.colour), size));
        return icon;
    }
    return OrvoIcon();
}
