#include "graphics/ui/unitBLKViewer.h"

#include "base/AnsiText.h"
#include "graphics/BLKConversion.h"
#include "graphics/ui/ViewerParts.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DialogService.h"
#include "shell/ui/DocumentKinds.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kSmallestZoom = 1.0 / 64;

} // namespace

void RegisterBLKViewer(TOrvoSession& session) {
    session.DocumentKinds().RegisterEditor(QStringLiteral("Background Files"),
                                           QStringLiteral("blk"), QString(),
                                           [&session] { return new TBLKViewerForm(session); });
}

TBLKView::TBLKView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBLKView::SetPicture(const TBLKPicture* picture) {
    picture_ = picture;
    UpdateScrollBars();
    viewport()->update();
}

QSize TBLKView::ContentSize() const {
    QSize size = picture_ ? picture_->Size() : QSize(0, 0);
    return QSize(int(std::ceil(size.width() * zoom_)), int(std::ceil(size.height() * zoom_)));
}

QPoint TBLKView::Offset() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TBLKView::ZoomAround(double zoom, QPoint viewPoint) {
    QPointF pixel = (QPointF(viewPoint) + Offset()) / zoom_;
    zoom_ = zoom;
    UpdateScrollBars();
    QPointF offset = pixel * zoom_ - QPointF(viewPoint);
    horizontalScrollBar()->setValue(int(offset.x()));
    verticalScrollBar()->setValue(int(offset.y()));
    viewport()->update();
}

QPoint TBLKView::PixelAt(QPoint viewPoint) const {
    QPointF at = (QPointF(viewPoint) + Offset()) / zoom_;
    return QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
}

void TBLKView::UpdateScrollBars() {
    QSize content = ContentSize(), view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(kBlockSize / 4);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(kBlockSize / 4);
}

void TBLKView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const QRect content(-Offset(), ContentSize());
    // Black only where no block will be drawn; at a zoom between whole
    // numbers the edge pixels may not be covered.
    QRegion black(exposed);
    if (picture_ && picture_->Covers() && zoom_ == std::floor(zoom_))
        black -= content;
    for (const QRect& part : black)
        painter.fillRect(part, Qt::black);
    if (!picture_)
        return;
    QRect shown = exposed & content;
    if (shown.isEmpty())
        return;
    painter.translate(content.topLeft());
    painter.scale(zoom_, zoom_);
    picture_->Paint(painter, QRect(PixelAt(shown.topLeft()), PixelAt(shown.bottomRight())));
}

void TBLKView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TBLKView::scrollContentsBy(int, int) {
    viewport()->update();
}

bool TBLKView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave)
        emit MouseLeft();
    return QAbstractScrollArea::viewportEvent(event);
}

void TBLKView::mouseMoveEvent(QMouseEvent* event) {
    emit MouseAt(event->position().toPoint());
}

void TBLKView::wheelEvent(QWheelEvent* event) {
    int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    emit Wheel(steps, event->position().toPoint());
    event->accept();
}

TBLKViewerForm::TBLKViewerForm(TOrvoSession& session, QWidget* parent)
    : TMDIChildForm(session, QStringLiteral("BLK Viewer"), parent) {
    SaveDialog1.Filter = QStringLiteral("Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*");
    SaveDialog1.DefaultExt = QStringLiteral("bmp");

    ScrollBox1 = new TBLKView;
    PaintBox1 = ScrollBox1->viewport();
    StatusBar1 = StackOverStatusBar(this, ScrollBox1);

    connect(ScrollBox1, &TBLKView::MouseAt, this, &TBLKViewerForm::ShowMousePosition);
    connect(ScrollBox1, &TBLKView::MouseLeft, StatusBar1, &QStatusBar::clearMessage);
    connect(ScrollBox1, &TBLKView::Wheel, this, &TBLKViewerForm::ZoomBy);

    Tools1 = new QMenu(tr("&Tools"));
    ExporttoBMP1 =
        Tools1->addAction(tr("&Export to BMP..."), this, &TBLKViewerForm::ExporttoBMP1Click);
    Zoom1 = new QMenu(tr("&Zoom"));
    auto add = [this](const QString& caption, const QKeySequence& key, auto slot) {
        AddWindowCommand(this, Zoom1, caption, key, slot);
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
    connect(equals, &QAction::triggered, this, &TBLKViewerForm::ZoomIn);
    ScopeShortcut(this, equals);
    resize(500, 360);
}

TBLKViewerForm::~TBLKViewerForm() {
    // The menus live in the main window's bar while merged, not under this window.
    delete Tools1;
    delete Zoom1;
}

bool TBLKViewerForm::Open(const QString& path) {
    TMDIChildForm::Open(path);
    ScrollBox1->SetPicture(nullptr);
    // A damaged file shows what was read of it.
    TDiagnostics diagnostics;
    background_.Load(ToNativePath(path), diagnostics);
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
    picture_ = TBLKPicture(background_);
    ScrollBox1->SetPicture(&picture_);
    SetZoomStep(TZoomStep::Actual);
    return background_.Loaded;
}

double TBLKViewerForm::Zoom() const {
    return ScrollBox1->Zoom();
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
    ScrollBox1->ZoomAround(StepZoom(step), PaintBox1->rect().center());
    fitting_ = step == TZoomStep::Fit;
}

void TBLKViewerForm::ZoomIn() {
    ZoomBy(1, PaintBox1->rect().center());
}

void TBLKViewerForm::ZoomOut() {
    ZoomBy(-1, PaintBox1->rect().center());
}

void TBLKViewerForm::ZoomBy(int steps, QPoint viewPoint) {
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
    ScrollBox1->ZoomAround(now, viewPoint);
    fitting_ = *chosen == TZoomStep::Fit;
}

void TBLKViewerForm::ShowMousePosition(QPoint viewPoint) {
    QPoint pixel = ScrollBox1->PixelAt(viewPoint);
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
    const QString path = Session().DialogService().SaveFileName(this, SaveDialog1);
    if (path.isEmpty())
        return;
    TDiagnostics diagnostics;
    ExportBLKImage(background_, ToNativePath(path), diagnostics);
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
}
