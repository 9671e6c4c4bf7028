#include "shell/ui/MdiLayout.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QList<QMdiSubWindow*> Windows(QMdiArea& area, bool minimised) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList())
        if (window->isVisible() && window->isMinimized() == minimised)
            windows.append(window);
    return windows;
}

} // namespace

void TileSubWindows(QMdiArea& area, Qt::Orientation direction) {
    const QList<QMdiSubWindow*> windows = Windows(area, false);
    if (windows.isEmpty())
        return;
    const QRect client = area.viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[i];
        window->showNormal();
        if (direction == Qt::Horizontal) {
            const int top = client.height() * i / count;
            const int bottom = client.height() * (i + 1) / count;
            window->setGeometry(0, top, client.width(), bottom - top);
        } else {
            const int left = client.width() * i / count;
            const int right = client.width() * (i + 1) / count;
            window->setGeometry(left, 0, right - left, client.height());
        }
    }
}

void ArrangeIcons(QMdiArea& area) {
    const QRect client = area.viewport()->rect();
    int x = 0;
    int y = client.height();
    for (QMdiSubWindow* window : Windows(area, true)) {
        const QSize size = window->size();
        if (x > 0 && x + size.width() > client.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}
