// The dock sites of the main window: a panel that holds docked tool windows
// and the thin splitter that resizes it.
#pragma once

#include <QWidget>

class QBoxLayout;

class TDockPanel : public QWidget {
    Q_OBJECT
public:
    // Left panels grow in width, top panels in height.
    TDockPanel(Qt::Orientation growth, QWidget* parent = nullptr);

    Qt::Orientation Growth() const { return growth_; }
    // The panel's size along its growth direction (width or height).
    int Extent() const;
    void SetExtent(int extent);

    void AddDocked(QWidget* window);
    void RemoveDocked(QWidget* window);
    bool Holds(const QWidget* window) const;
    int DockedCount() const;
    int VisibleDockedCount() const;

private:
    Qt::Orientation growth_;
    QBoxLayout* layout_;
};

// A 3-pixel bar beside a dock panel; dragging it resizes the panel.
class TDockSplitter : public QWidget {
    Q_OBJECT
public:
    TDockSplitter(TDockPanel* panel, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int Along(const QPoint& globalPos) const;

    TDockPanel* panel_;
    int pressPos_ = 0;
    int pressExtent_ = 0;
};
