// A 4 x 4 grid of the 16 colours of the system's default palette with a
// foreground choice (left click) and a background choice (right click).
#pragma once

#include <QColor>
#include <QWidget>

class TColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit TColorGrid(QWidget* parent = nullptr);

    static QColor PaletteColor(int index);

    int ForegroundIndex() const { return foreground_; }
    int BackgroundIndex() const { return background_; }
    QColor ForegroundColor() const { return PaletteColor(foreground_); }
    QColor BackgroundColor() const { return PaletteColor(background_); }
    void SetForegroundIndex(int index);
    void SetBackgroundIndex(int index);

    // The cell under a point; -1 outside the grid.
    int IndexAt(QPoint at) const;
    QSize sizeHint() const override { return QSize(64, 48); }

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect CellRect(int index) const;

    int foreground_ = 9;  // red
    int background_ = 10; // green
};
