#include "graphics/ui/unitBLKViewer.h"

#include "base/AnsiText.h"
#include "graphics/BLKConversion.h"
#include "shell/ui/DialogService.h"
#include "shell/ui/DocumentKinds.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kSmallestZoom = 1.0 / 64;

} // namespace

void RegisterBLKViewer() {
    RegisterEditor(QStringLiteral("Background Files"), QStringLiteral("blk"), QString(),
                   [] { return new TBLKViewerForm; });
}

TBLKCanvas::TBLKCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBLKCanvas::SetPicture(const TBLKPicture* picture) {
    picture_ = picture;
    SetZoom(zoom_);
}

void TBLKCanvas::SetZoom(double zoom) {
    zoom_ = zoom;
    QSize size = picture_ ? picture_->Size() : QSize();
    resize(int(std::ceil(size.width() * zoom_)), int(std::ceil(size.height() * zoom_)));
    update();
}

QPoint TBLKCanvas::PixelAt(QPoint canvasPoint) const {
    return QPoint(int(std::floor(canvasPoint.x() / zoom_)),
                  int(std::floor(canvasPoint.y() / zoom_)));
}

void TBLKCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Black only where no block will be drawn; at a zoom between whole
    // numbers the edge pixels may not be covered.
    QRegion black(event->rect());
    if (picture_ && picture_->Covers() && zoom_ == std::floor(zoom_))
        black -= QRect(QPoint(0, 0), size());
    for (const QRect& part : black)
        painter.fillRect(part, Qt::black);
    if (!picture_)
        return;
    painter.scale(zoom_, zoom_);
    QRect exposed = event->rect();
    QRect area(PixelAt(exposed.topLeft()), PixelAt(exposed.bottomRight()));
    picture_->Paint(painter, area);
}

void TBLKCanvas::mouseMoveEvent(QMouseEvent* event) {
    emit MouseAt(event->position().toPoint());
}

void TBLKCanvas::leaveEvent(QEvent*) {
    emit MouseLeft();
}

void TBLKCanvas::wheelEvent(QWheelEvent* event) {
    int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    emit Wheel(steps, event->position().toPoint());
    event->accept();
}

TBLKViewerForm::TBLKViewerForm(QWidget* parent)
    : TMDIChildForm(QStringLiteral("BLK Viewer"), parent) {
    SaveDialog1.Filter = QStringLiteral("Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*");
    SaveDialog1.DefaultExt = QStringLiteral("bmp");

    PaintBox1 = new TBLKCanvas;
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setWidget(PaintBox1);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    StatusBar1 = new QStatusBar;
    StatusBar1->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScrollBox1);
    layout->addWidget(StatusBar1);

    connect(PaintBox1, &TBLKCanvas::MouseAt, this, &TBLKViewerForm::ShowMousePosition);
    connect(PaintBox1, &TBLKCanvas::MouseLeft, StatusBar1, &QStatusBar::clearMessage);
    connect(PaintBox1, &TBLKCanvas::Wheel, this, &TBLKViewerForm::ZoomBy);

    Tools1 = new QMenu(tr("&Tools"));
    ExporttoBMP1 =
        Tools1->addAction(tr("&Export to BMP..."), this, &TBLKViewerForm::ExporttoBMP1Click);
    Zoom1 = new QMenu(tr("&Zoom"));
    auto add = [this](const QString& caption, const QKeySequence& key, auto slot) {
        QAction* action = Zoom1->addAction(caption, this, slot);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    };
    add(tr("Zoom &In"), QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { ZoomIn(); });
    add(tr("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ZoomOut(); });
    add(tr("&Fit to Window"), QKeySequence(), [this] { SetZoomStep(TZoomStep::Fit); });
    add(tr("&100%"), QKeySequence(Qt::CTRL | Qt::Key_0),
        [this] { SetZoomStep(TZoomStep::Actual); });
    add(tr("&200%"), QKeySequence(), [this] { SetZoomStep(TZoomStep::Double); });
    // Ctrl and = is the same key as Ctrl and + without Shift on most keyboards.
    auto* equals = new QAction(this);
    equals->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    equals->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(equals, &QAction::triggered, this, &TBLKViewerForm::ZoomIn);
    addAction(equals);
    resize(500, 360);
}

TBLKViewerForm::~TBLKViewerForm() {
    // The menus live in the main window's bar while merged, not under this window.
    delete Tools1;
    delete Zoom1;
}

bool TBLKViewerForm::Open(const QString& path) {
    TMDIChildForm::Open(path);
    PaintBox1->SetPicture(nullptr);
    // A damaged file shows what was read of it.
    background_.Load(ToNativePath(path));
    picture_ = TBLKPicture(background_);
    PaintBox1->SetPicture(&picture_);
    SetZoomStep(TZoomStep::Actual);
    return background_.Loaded;
}

double TBLKViewerForm::Zoom() const {
    return PaintBox1->Zoom();
}

double TBLKViewerForm::StepZoom(TZoomStep step) const {
    switch (step) {
    case TZoomStep::Fit:
        break;
    case TZoomStep::Actual:
        return 1.0;
    case TZoomStep::Double:
        return 2.0;
    }
    QSize size = picture_.Size();
    if (size.isEmpty())
        return 1.0;
    QSize view = ScrollBox1->maximumViewportSize();
    double fit =
        std::min(double(view.width()) / size.width(), double(view.height()) / size.height());
    // A window shrunk to nothing still shows the background at some size.
    return std::max(fit, kSmallestZoom);
}

void TBLKViewerForm::SetZoomStep(TZoomStep step) {
    QPoint centre = ScrollBox1->viewport()->rect().center() - PaintBox1->pos();
    ZoomAround(StepZoom(step), centre);
    fitting_ = step == TZoomStep::Fit;
}

void TBLKViewerForm::ZoomIn() {
    ZoomBy(1, ScrollBox1->viewport()->rect().center() - PaintBox1->pos());
}

void TBLKViewerForm::ZoomOut() {
    ZoomBy(-1, ScrollBox1->viewport()->rect().center() - PaintBox1->pos());
}

void TBLKViewerForm::ZoomBy(int steps, QPoint canvasPoint) {
    std::vector<std::pair<double, TZoomStep>> levels = {{StepZoom(TZoomStep::Fit), TZoomStep::Fit},
                                                        {1.0, TZoomStep::Actual},
                                                        {2.0, TZoomStep::Double}};
    std::stable_sort(levels.begin(), levels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    double now = Zoom();
    std::optional<TZoomStep> chosen;
    for (; steps > 0; --steps) {
        auto next = std::find_if(levels.begin(), levels.end(),
                                 [&](const auto& level) { return level.first > now + 1e-9; });
        if (next == levels.end())
            break;
        now = next->first;
        chosen = next->second;
    }
    for (; steps < 0; ++steps) {
        auto next = std::find_if(levels.rbegin(), levels.rend(),
                                 [&](const auto& level) { return level.first < now - 1e-9; });
        if (next == levels.rend())
            break;
        now = next->first;
        chosen = next->second;
    }
    if (!chosen)
        return;
    ZoomAround(now, canvasPoint);
    fitting_ = *chosen == TZoomStep::Fit;
}

void TBLKViewerForm::ZoomAround(double zoom, QPoint canvasPoint) {
    QPoint inView = canvasPoint + PaintBox1->pos();
    QPointF pixel = QPointF(canvasPoint) / Zoom();
    PaintBox1->SetZoom(zoom);
    QPointF newPoint = pixel * zoom;
    ScrollBox1->horizontalScrollBar()->setValue(int(newPoint.x()) - inView.x());
    ScrollBox1->verticalScrollBar()->setValue(int(newPoint.y()) - inView.y());
    fitting_ = false;
}

void TBLKViewerForm::ShowMousePosition(QPoint canvasPoint) {
    QPoint pixel = PaintBox1->PixelAt(canvasPoint);
    if (!QRect(QPoint(0, 0), picture_.Size()).contains(pixel)) {
        StatusBar1->clearMessage();
        return;
    }
    QString text = tr("X: %1, Y: %2").arg(pixel.x()).arg(pixel.y());
    int block = picture_.BlockAt(pixel);
    if (block >= 0)
        text += tr(" - Block %1").arg(block);
    StatusBar1->showMessage(text);
}

void TBLKViewerForm::resizeEvent(QResizeEvent* event) {
    TMDIChildForm::resizeEvent(event);
    if (fitting_)
        SetZoomStep(TZoomStep::Fit);
}

void TBLKViewerForm::ExporttoBMP1Click() {
    const QString path = DialogService().SaveFileName(this, SaveDialog1);
    if (path.isEmpty())
        return;
    ExportBLKImage(background_, ToNativePath(path));
}
