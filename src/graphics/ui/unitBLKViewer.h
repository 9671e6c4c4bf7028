// The document window for BLK backgrounds: the background in a scrolling
// view at a chosen zoom, the pixel and block under the mouse in its status
// bar, and Export to BMP.
#pragma once

#include "graphics/BLKClasses.h"
#include "graphics/BLKPicture.h"
#include "shell/ui/unitChildForm.h"

#include <QWidget>

class QAction;
class QMenu;
class QScrollArea;
class QStatusBar;

// Paints a background at a zoom, only where it is exposed.
class TBLKCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TBLKCanvas(QWidget* parent = nullptr);

    void SetPicture(const TBLKPicture* picture);
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);
    // The background pixel under a point of the canvas.
    QPoint PixelAt(QPoint canvasPoint) const;

signals:
    // The mouse moved to the canvas point; left when it leaves.
    void MouseAt(QPoint canvasPoint);
    void MouseLeft();
    // The wheel turned over the canvas point: steps up are positive.
    void Wheel(int steps, QPoint canvasPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const TBLKPicture* picture_ = nullptr;
    double zoom_ = 1.0;
};

class TBLKViewerForm : public TMDIChildForm {
    Q_OBJECT
public:
    explicit TBLKViewerForm(QWidget* parent = nullptr);
    ~TBLKViewerForm() override;

    // False when nothing of the background could be read.
    bool Open(const QString& path) override;
    QList<QMenu*> MergedMenus() const override { return {Tools1, Zoom1}; }

    const TBLKFile& Background() const { return background_; }

    // The zoom steps, smallest first: fit to the window, 100% and 200%.
    enum class TZoomStep { Fit, Actual, Double };
    void SetZoomStep(TZoomStep step);
    void ZoomIn();
    void ZoomOut();
    double Zoom() const;

    void ExporttoBMP1Click();

    QScrollArea* ScrollBox1;
    TBLKCanvas* PaintBox1;
    QStatusBar* StatusBar1;
    QMenu* Tools1;
    QAction* ExporttoBMP1;
    QMenu* Zoom1;
    TSaveDialogOptions SaveDialog1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double StepZoom(TZoomStep step) const;
    // Zooms to the level, keeping the canvas point under the same place of
    // the view.
    void ZoomAround(double zoom, QPoint canvasPoint);
    void ZoomBy(int steps, QPoint canvasPoint);
    void ShowMousePosition(QPoint canvasPoint);

    TBLKFile background_;
    TBLKPicture picture_;
    bool fitting_ = false; // the zoom follows the window's size
};

// Registers the viewer for "blk" files as "Background Files".
void RegisterBLKViewer();
