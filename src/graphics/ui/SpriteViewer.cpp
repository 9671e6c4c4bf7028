#include "graphics/ui/SpriteViewer.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "base/unitErrorHandler.h"
#include "graphics/BLKConversion.h"
#include "graphics/ImageFiles.h"
#include "graphics/ui/ViewerParts.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DialogService.h"
#include "shell/ui/DocumentKinds.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>

namespace {

constexpr int kThumbnailSize = 48;
constexpr int kCheckSize = 8;

QPixmap Checkerboard() {
    QPixmap tile(2 * kCheckSize, 2 * kCheckSize);
    tile.fill(QColor(0xcc, 0xcc, 0xcc));
    QPainter painter(&tile);
    painter.fillRect(0, 0, kCheckSize, kCheckSize, QColor(0x99, 0x99, 0x99));
    painter.fillRect(kCheckSize, kCheckSize, kCheckSize, kCheckSize, QColor(0x99, 0x99, 0x99));
    return tile;
}

QIcon Thumbnail(const QImage& frame) {
    QPixmap square(kThumbnailSize, kThumbnailSize);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.fillRect(square.rect(), QBrush(Checkerboard()));
    if (!frame.isNull()) {
        QImage scaled = frame.width() > kThumbnailSize || frame.height() > kThumbnailSize
                            ? frame.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio)
                            : frame;
        painter.drawImage((kThumbnailSize - scaled.width()) / 2,
                          (kThumbnailSize - scaled.height()) / 2, scaled);
    }
    return QIcon(square);
}

QString Stem(const QString& path) {
    QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName());
}

} // namespace

void RegisterSpriteViewer(TOrvoSession& session) {
    for (const char* extension : {"spr", "s16", "c16"})
        session.DocumentKinds().RegisterEditor(
            QStringLiteral("%1 Sprite Files").arg(QString(extension).toUpper()), extension,
            QString(), [&session] { return new TSpriteViewerForm(session); });
}

TSpriteCanvas::TSpriteCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void TSpriteCanvas::SetImage(const QImage& image) {
    image_ = image;
    SetZoom(zoom_);
}

void TSpriteCanvas::SetZoom(int zoom) {
    zoom_ = zoom;
    resize(image_.size() * zoom_);
    update();
}

QPoint TSpriteCanvas::PixelAt(QPoint canvasPoint) const {
    auto floorDiv = [this](int v) { return v < 0 ? -1 : v / zoom_; };
    return QPoint(floorDiv(canvasPoint.x()), floorDiv(canvasPoint.y()));
}

void TSpriteCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QBrush(Checkerboard()));
    // Nearest neighbour: each pixel a square, as authors need to see it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), image_.size() * zoom_), image_);
}

void TSpriteCanvas::mouseMoveEvent(QMouseEvent* event) {
    emit MouseAt(PixelAt(event->position().toPoint()));
}

void TSpriteCanvas::wheelEvent(QWheelEvent* event) {
    int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        emit Wheel(steps);
    event->accept();
}

TSpriteViewerForm::TSpriteViewerForm(TOrvoSession& session, QWidget* parent)
    : TMDIChildForm(session, QStringLiteral("Sprite Viewer"), parent) {
    FrameList1 = new QListWidget;
    FrameList1->setViewMode(QListView::IconMode);
    FrameList1->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
    FrameList1->setGridSize(QSize(kThumbnailSize + 36, kThumbnailSize + 36));
    FrameList1->setResizeMode(QListView::Adjust);
    FrameList1->setMovement(QListView::Static);
    FrameList1->setUniformItemSizes(true);
    Canvas1 = new TSpriteCanvas;
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setWidget(Canvas1);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    auto* splitter = new QSplitter;
    splitter->addWidget(FrameList1);
    splitter->addWidget(ScrollBox1);
    splitter->setStretchFactor(1, 1);
    StatusBar1 = StackOverStatusBar(this, splitter);

    connect(FrameList1, &QListWidget::currentRowChanged, this, [this] { ShowFrame(); });
    connect(Canvas1, &TSpriteCanvas::MouseAt, this, &TSpriteViewerForm::ShowPixel);
    connect(Canvas1, &TSpriteCanvas::Wheel, this,
            [this](int steps) { SetZoom(Canvas1->Zoom() + steps); });

    Tools1 = new QMenu(tr("&Tools"));
    Tools1->addAction(tr("Export &Frame as PNG..."), this, &TSpriteViewerForm::ExportFrame1Click);
    Tools1->addAction(tr("Export &All Frames as PNG..."), this,
                      &TSpriteViewerForm::ExportAllFrames1Click);
    Tools1->addAction(tr("Save as &Sprite..."), this, &TSpriteViewerForm::SaveAsSprite1Click);
    Zoom1 = new QMenu(tr("&Zoom"));
    auto add = [this](const QString& caption, const QKeySequence& key, auto slot) {
        AddWindowCommand(this, Zoom1, caption, key, slot);
    };
    add(tr("Zoom &In"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
        [this] { SetZoom(Canvas1->Zoom() + 1); });
    add(tr("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
        [this] { SetZoom(Canvas1->Zoom() - 1); });
    for (int zoom = kMinZoom; zoom <= kMaxZoom; zoom *= 2)
        add(tr("&%1x").arg(zoom), QKeySequence(), [this, zoom] { SetZoom(zoom); });
    resize(560, 380);
}

TSpriteViewerForm::~TSpriteViewerForm() {
    // The menus live in the main window's bar while merged.
    delete Tools1;
    delete Zoom1;
}

bool TSpriteViewerForm::Open(const QString& path) {
    const std::string file = ToNativePath(path);
    TDiagnostics diagnostics;
    whole_ = LoadSprite(file, sprite_, diagnostics);
    if (!whole_ && sprite_.FrameCount() == 0) {
        ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
        return false;
    }
    std::string paletteFile =
        sprite_.Format == TSpriteFormat::SPR ? PaletteBesideSprite(file) : std::string();
    greyPalette_ = paletteFile.empty() || !palette_.LoadFromFile(paletteFile, diagnostics);
    ShowDiagnosticBoxes(diagnostics, Session().MessageSink());
    if (greyPalette_)
        palette_ = GreyPalette();
    FrameList1->clear();
    for (size_t i = 0; i < sprite_.FrameCount(); ++i) {
        QSize size = sprite_.FrameSize(i);
        auto* item = new QListWidgetItem(
            Thumbnail(sprite_.FrameImage(i, palette_)),
            QStringLiteral("%1\n%2 x %3").arg(i).arg(size.width()).arg(size.height()));
        item->setTextAlignment(Qt::AlignHCenter);
        FrameList1->addItem(item);
    }
    TMDIChildForm::Open(path);
    SelectFrame(0);
    return true;
}

int TSpriteViewerForm::CurrentFrame() const {
    return FrameList1->currentRow();
}

void TSpriteViewerForm::SelectFrame(int frame) {
    FrameList1->setCurrentRow(frame);
    ShowFrame();
}

void TSpriteViewerForm::SetZoom(int zoom) {
    Canvas1->SetZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
    StatusBar1->showMessage(Summary());
}

QString TSpriteViewerForm::Summary() const {
    QString text = QStringLiteral("%1 %2, %3 frames")
                       .arg(SpriteFormatName(sprite_.Format))
                       .arg(QString::fromStdString(sprite_.PixelFormat()))
                       .arg(sprite_.FrameCount());
    if (CurrentFrame() >= 0) {
        QSize size = sprite_.FrameSize(CurrentFrame());
        text += QStringLiteral(" - frame %1: %2 x %3")
                    .arg(CurrentFrame())
                    .arg(size.width())
                    .arg(size.height());
    }
    text += QStringLiteral(" - %1x").arg(Canvas1->Zoom());
    if (greyPalette_ && sprite_.Format == TSpriteFormat::SPR)
        text += QStringLiteral(" - no palette.dta beside it: indices in grey");
    return text;
}

void TSpriteViewerForm::ShowFrame() {
    int frame = CurrentFrame();
    Canvas1->SetImage(frame < 0 ? QImage() : sprite_.FrameImage(size_t(frame), palette_));
    StatusBar1->showMessage(Summary());
}

void TSpriteViewerForm::ShowPixel(QPoint pixel) {
    int value = CurrentFrame() < 0 ? -1 : sprite_.PixelValue(CurrentFrame(), pixel.x(), pixel.y());
    if (value < 0) {
        StatusBar1->showMessage(Summary());
        return;
    }
    QString shown = sprite_.Format == TSpriteFormat::SPR
                        ? QStringLiteral("index %1").arg(value)
                        : QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
    StatusBar1->showMessage(QStringLiteral("%1 - (%2, %3) = %4%5")
                                .arg(Summary())
                                .arg(pixel.x())
                                .arg(pixel.y())
                                .arg(shown)
                                .arg(value == 0 ? QStringLiteral(" (transparent)") : QString()));
}

QString TSpriteViewerForm::AskPNGPath(bool overwritePrompt) {
    TSaveDialogOptions options;
    options.Filter = QStringLiteral("PNG Pictures (*.png)|*.png");
    options.DefaultExt = QStringLiteral("png");
    options.OverwritePrompt = overwritePrompt;
    return Session().DialogService().SaveFileName(this, options);
}

void TSpriteViewerForm::ExportFrame1Click() {
    if (CurrentFrame() < 0)
        return;
    QString path = AskPNGPath(true);
    if (path.isEmpty())
        return;
    std::string problem;
    if (!SaveImageFile(sprite_.FrameImage(CurrentFrame(), palette_), ToNativePath(path), problem))
        ShowMessage(problem, TMessageIcon::Error, Session().MessageSink());
}

// The dialog's name is never written itself, so it asks nothing; the frames'
// files are asked about here, and written all or none.
void TSpriteViewerForm::ExportAllFrames1Click() {
    QString path = AskPNGPath(false);
    if (path.isEmpty())
        return;
    // NAME.png names the frames NAME_000.png, NAME_001.png ...
    const QString stem = Stem(path);
    std::vector<std::pair<std::string, std::string>> files;
    std::string problem, empty;
    for (size_t i = 0; i < sprite_.FrameCount(); ++i) {
        QImage image = sprite_.FrameImage(i, palette_);
        if (image.isNull()) {
            empty += (empty.empty() ? "" : ", ") + std::to_string(i);
            continue;
        }
        files.emplace_back(
            ToNativePath(stem + QStringLiteral("_%1.png").arg(i, 3, 10, QLatin1Char('0'))),
            std::string());
        if (!EncodePNG(image, files.back().second, problem)) {
            ShowMessage(problem, TMessageIcon::Error, Session().MessageSink());
            return;
        }
    }
    if (!MayReplaceFrameFiles(files))
        return;
    TAtomicFileGroup group;
    for (const auto& [file, bytes] : files)
        if (!group.Add(file, bytes, problem))
            break;
    if (!group.Commit(problem))
        ShowMessage(problem, TMessageIcon::Error, Session().MessageSink());
    else if (!empty.empty())
        // Their numbers are missing from the files, so say why.
        ShowMessage("No picture was written for the empty frames: " + empty + ".",
                    TMessageIcon::Information, Session().MessageSink());
}

bool TSpriteViewerForm::MayReplaceFrameFiles(
    const std::vector<std::pair<std::string, std::string>>& files) {
    constexpr size_t kNamed = 3;
    std::string list;
    size_t replaced = 0;
    for (const auto& [file, bytes] : files) {
        if (!FileHoldsOtherBytes(file, bytes))
            continue;
        if (++replaced <= kNamed)
            list += (list.empty() ? "\"" : ", \"") +
                    ToAnsi(QFileInfo(FromNativePath(file)).fileName()) + "\"";
    }
    if (replaced == 0)
        return true;
    if (replaced > kNamed)
        list += " and " + std::to_string(replaced - kNamed) + " more";
    return Session().MessageSink().Show("Exporting the frames replaces " + list +
                                            ", which hold something else now. Replace them?",
                                        TMessageIcon::Warning,
                                        TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

bool TSpriteViewerForm::MayWriteOverPartSprite(const QString& path) {
    if (whole_ || !IsSameFile(ToNativePath(path), ToNativePath(FileName())))
        return true;
    return Session().MessageSink().Show(
               "This sprite did not load completely: saving it over its file will drop the "
               "frames that could not be read. Save it anyway?",
               TMessageIcon::Warning, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

bool TSpriteViewerForm::MaySaveGrey(TSpriteFormat format) {
    if (!greyPalette_ || sprite_.Format != TSpriteFormat::SPR || format == TSpriteFormat::SPR)
        return true;
    return Session().MessageSink().Show(
               std::string("This SPR sprite takes its colours from the game's palette.dta, and "
                           "there is none beside it: saved as ") +
                   SpriteFormatName(format) +
                   ", its pixels would be the greys shown for their indices. Save it in grey "
                   "anyway?",
               TMessageIcon::Warning, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

void TSpriteViewerForm::SaveAsSprite1Click() {
    TSaveDialogOptions options;
    options.Filter = QStringLiteral(
        "C16 Sprites (*.c16)|*.c16|S16 Sprites (*.s16)|*.s16|SPR Sprites (*.spr)|*.spr");
    options.DefaultExt = QStringLiteral("c16");
    QString path = Session().DialogService().SaveFileName(this, options);
    if (path.isEmpty())
        return;
    TSpriteFormat format = TSpriteFormat::C16;
    if (!SpriteFormatOfPath(ToNativePath(path), format)) {
        ShowMessage("Save the sprite as .c16, .s16 or .spr.", TMessageIcon::Warning,
                    Session().MessageSink());
        return;
    }
    if (format == TSpriteFormat::SPR && sprite_.Format != TSpriteFormat::SPR && greyPalette_) {
        ShowMessage("An SPR sprite needs the game's palette.dta beside the sprite to choose its "
                    "colours from.",
                    TMessageIcon::Warning, Session().MessageSink());
        return;
    }
    // Over its own file, as the other windows' saves do: another program may
    // have written it since.
    const bool overOwnFile = IsSameFile(ToNativePath(path), ToNativePath(FileName()));
    if ((overOwnFile && !MayWriteOverFile()) || !MayWriteOverPartSprite(path) ||
        !MaySaveGrey(format))
        return;
    TSprite converted;
    std::string problem;
    if ((format == TSpriteFormat::SPR) == (sprite_.Format == TSpriteFormat::SPR)) {
        // Pixels of the same size are kept as they are: through colours, two
        // indices of one palette colour would both become the first, and a
        // 16-bit value its colour does not tell apart would change.
        converted = sprite_;
        converted.Format = format;
    } else {
        std::vector<QImage> frames;
        for (size_t i = 0; i < sprite_.FrameCount(); ++i)
            frames.push_back(sprite_.FrameImage(i, palette_));
        bool is565 = sprite_.Format == TSpriteFormat::SPR || sprite_.Is565;
        if (!SpriteFromImages(frames, format, is565, palette_, converted, problem)) {
            ShowMessage(problem, TMessageIcon::Error, Session().MessageSink());
            return;
        }
    }
    if (!SaveSprite(converted, ToNativePath(path), problem))
        ShowMessage(problem, TMessageIcon::Error, Session().MessageSink());
    else if (overOwnFile)
        FileWritten();
}
