#include "shell/ui/DockPanel.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QProxyStyle>
#include <algorithm>

namespace {

constexpr int kSplitterThickness = 3;

class TThinSeparatorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_DockWidgetSeparatorExtent)
            return kSplitterThickness;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

TDockPanel::TDockPanel(QMainWindow& window, Qt::DockWidgetArea area)
    : window_(window), area_(area) {}

QList<QDockWidget*> TDockPanel::Docked() const {
    QList<QDockWidget*> docked;
    for (QDockWidget* dock : window_.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (!dock->isFloating() && window_.dockWidgetArea(dock) == area_)
            docked.append(dock);
    return docked;
}

int TDockPanel::VisibleDockedCount() const {
    const QList<QDockWidget*> docked = Docked();
    return static_cast<int>(
        std::count_if(docked.begin(), docked.end(), [](QDockWidget* d) { return !d->isHidden(); }));
}

bool TDockPanel::Holds(const QWidget* window) const {
    const QDockWidget* dock = DockOf(window);
    return dock && Docked().contains(const_cast<QDockWidget*>(dock));
}

int TDockPanel::Extent() const {
    int extent = 0;
    for (QDockWidget* dock : Docked())
        if (!dock->isHidden())
            extent = std::max(extent, Growth() == Qt::Horizontal ? dock->width() : dock->height());
    return extent;
}

void TDockPanel::SetExtent(int extent) {
    QList<QDockWidget*> visible;
    for (QDockWidget* dock : Docked())
        if (!dock->isHidden())
            visible.append(dock);
    if (visible.isEmpty())
        return;
    window_.resizeDocks(visible, QList<int>(visible.size(), std::max(0, extent)), Growth());
}

QDockWidget* DockOf(const QWidget* window) {
    if (auto* dock = qobject_cast<QDockWidget*>(const_cast<QWidget*>(window)))
        return dock;
    return window ? qobject_cast<QDockWidget*>(window->parentWidget()) : nullptr;
}

void UseThinDockSeparators(QMainWindow& window) {
    auto* style = new TThinSeparatorStyle;
    style->setParent(&window);
    window.setStyle(style);
}
