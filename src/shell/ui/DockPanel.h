// The main window's dock sites, on the toolkit's own docking: each panel is
// one dock area of the main window (the left or the top one) with the tool
// windows docked in it. A tool window docks as the content of a QDockWidget.
#pragma once

#include <QList>
#include <Qt>

class QDockWidget;
class QMainWindow;
class QWidget;

class TDockPanel {
public:
    TDockPanel(QMainWindow& window, Qt::DockWidgetArea area);

    Qt::DockWidgetArea Area() const { return area_; }
    // Left panels grow in width, top panels in height.
    Qt::Orientation Growth() const {
        return area_ == Qt::LeftDockWidgetArea ? Qt::Horizontal : Qt::Vertical;
    }
    // The docked (not floating) dock widgets of the area, in the window's order.
    QList<QDockWidget*> Docked() const;
    int DockedCount() const { return static_cast<int>(Docked().size()); }
    int VisibleDockedCount() const;
    // Whether window is one of the docked dock widgets or the content of one.
    bool Holds(const QWidget* window) const;
    // The area's size along its growth direction; 0 while it shows no window
    // (the toolkit then gives the area no room at all).
    int Extent() const;
    // Sizes the visible docked windows to extent along the growth direction.
    void SetExtent(int extent);

private:
    QMainWindow& window_;
    Qt::DockWidgetArea area_;
};

// Gives the window's dock separators the panels' 3-pixel splitter width,
// leaving the style of everything inside the window as it is.
void UseThinDockSeparators(QMainWindow& window);

// The dock widget a tool window sits in; nullptr when it sits in none.
QDockWidget* DockOf(const QWidget* window);
