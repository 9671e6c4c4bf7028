// What the sprite and background viewers are both made of: a view over a
// status bar, and window commands whose shortcuts work wherever the focus is
// inside the window.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

class QStatusBar;
class QWidget;

// Lays the view out over a new status bar without a size grip, edge to edge,
// and returns the status bar.
QStatusBar* StackOverStatusBar(QWidget* window, QWidget* view);

// Makes the action's shortcut work while the window or any of its children
// has the focus, and only then.
void ScopeShortcut(QWidget* window, QAction* action);

// A command of the menu, run on the window, with such a shortcut.
template <class TWindow, class TSlot>
QAction* AddWindowCommand(TWindow* window, QMenu* menu, const QString& caption,
                          const QKeySequence& key, TSlot slot) {
    QAction* action = menu->addAction(caption, window, slot);
    action->setShortcut(key);
    ScopeShortcut(window, action);
    return action;
}
