// The document window for BLK backgrounds: the background in a scrolling
// view at a chosen zoom, the pixel and block under the mouse in its status
// bar, and Export to BMP.
#pragma once

#include "graphics/BLKClasses.h"
#include "graphics/BLKPicture.h"
#include "shell/ui/unitChildForm.h"

#include <QAbstractScrollArea>

class QAction;
class QMenu;
class QStatusBar;

// A view of a background at a zoom: the view itself is only as large as the
// window shows, and a paint draws only the blocks under the exposed part, so
// that neither scrolling nor painting grows with the background.
class TBLKView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TBLKView(QWidget* parent = nullptr);

    void SetPicture(const TBLKPicture* picture);
    double Zoom() const { return zoom_; }
    // The background's size at the zoom.
    QSize ContentSize() const;
    // The point of the zoomed background at the view's top-left corner.
    QPoint Offset() const;
    // Zooms, keeping the background pixel under the view point in place.
    void ZoomAround(double zoom, QPoint viewPoint);
    // The background pixel under a point of the view.
    QPoint PixelAt(QPoint viewPoint) const;

signals:
    // The mouse moved to the view point; left when it leaves.
    void MouseAt(QPoint viewPoint);
    void MouseLeft();
    // The wheel turned over the view point: steps up are positive.
    void Wheel(int steps, QPoint viewPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateScrollBars();

    const TBLKPicture* picture_ = nullptr;
    double zoom_ = 1.0;
};

class TBLKViewerForm : public TMDIChildForm {
    Q_OBJECT
public:
    explicit TBLKViewerForm(TOrvoSession& session, QWidget* parent = nullptr);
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

    TBLKView* ScrollBox1;
    QWidget* PaintBox1; // the view's drawing area
    QStatusBar* StatusBar1;
    QMenu* Tools1;
    QAction* ExporttoBMP1;
    QMenu* Zoom1;
    TSaveDialogOptions SaveDialog1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double StepZoom(TZoomStep step) const;
    void ZoomBy(int steps, QPoint viewPoint);
    void ShowMousePosition(QPoint viewPoint);

    TBLKFile background_;
    TBLKPicture picture_;
    bool fitting_ = false; // the zoom follows the window's size
};

// Registers the viewer for "blk" files as "Background Files" with the
// session's document kinds.
void RegisterBLKViewer(TOrvoSession& session);
