#include "shell/ui/DockPanel.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <algorithm>

namespace {
constexpr int kSplitterThickness = 3;
}

TDockPanel::TDockPanel(Qt::Orientation growth, QWidget* parent)
    : QWidget(parent), growth_(growth),
      layout_(new QBoxLayout(
          growth == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    SetExtent(0);
}

int TDockPanel::Extent() const {
    return growth_ == Qt::Horizontal ? width() : height();
}

void TDockPanel::SetExtent(int extent) {
    extent = std::max(0, extent);
    if (growth_ == Qt::Horizontal) {
        setFixedWidth(extent);
        resize(extent, height());
    } else {
        setFixedHeight(extent);
        resize(width(), extent);
    }
}

void TDockPanel::AddDocked(QWidget* window) {
    if (Holds(window))
        return;
    window->setParent(this, Qt::Widget);
    layout_->addWidget(window);
    window->show();
}

void TDockPanel::RemoveDocked(QWidget* window) {
    if (!Holds(window))
        return;
    layout_->removeWidget(window);
    window->hide();
    window->setParent(nullptr);
}

bool TDockPanel::Holds(const QWidget* window) const {
    return window && layout_->indexOf(const_cast<QWidget*>(window)) >= 0;
}

int TDockPanel::DockedCount() const {
    return layout_->count();
}

int TDockPanel::VisibleDockedCount() const {
    int count = 0;
    for (int i = 0; i < layout_->count(); ++i)
        if (QWidget* w = layout_->itemAt(i)->widget(); w && !w->isHidden())
            ++count;
    return count;
}

TDockSplitter::TDockSplitter(TDockPanel* panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    if (panel->Growth() == Qt::Horizontal) {
        setFixedWidth(kSplitterThickness);
        setCursor(Qt::SplitHCursor);
    } else {
        setFixedHeight(kSplitterThickness);
        setCursor(Qt::SplitVCursor);
    }
    hide();
}

int TDockSplitter::Along(const QPoint& globalPos) const {
    return panel_->Growth() == Qt::Horizontal ? globalPos.x() : globalPos.y();
}

void TDockSplitter::mousePressEvent(QMouseEvent* event) {
    pressPos_ = Along(event->globalPosition().toPoint());
    pressExtent_ = panel_->Extent();
}

void TDockSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        panel_->SetExtent(pressExtent_ + Along(event->globalPosition().toPoint()) - pressPos_);
}
