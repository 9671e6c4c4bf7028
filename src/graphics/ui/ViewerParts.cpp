#include "graphics/ui/ViewerParts.h"

#include <QStatusBar>
#include <QVBoxLayout>

QStatusBar* StackOverStatusBar(QWidget* window, QWidget* view) {
    auto* statusBar = new QStatusBar;
    statusBar->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    layout->addWidget(statusBar);
    return statusBar;
}

void ScopeShortcut(QWidget* window, QAction* action) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(action);
}
