// The document window for S16, C16 and SPR sprites: every frame in a grid
// with its number and size, the selected frame large over a checkerboard at
// 1x to 8x, the pixel under the mouse, and export of frames as PNG pictures
// or of the whole sprite in another sprite format.
#pragma once

#include "graphics/SpriteFile.h"
#include "shell/ui/unitChildForm.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QListWidget;
class QMenu;
class QScrollArea;
class QStatusBar;

// Paints one frame, enlarged without smoothing, over a checkerboard that
// shows its transparent pixels.
class TSpriteCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TSpriteCanvas(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    int Zoom() const { return zoom_; }
    void SetZoom(int zoom);
    // The frame pixel under a canvas point; outside the frame when off it.
    QPoint PixelAt(QPoint canvasPoint) const;

signals:
    void MouseAt(QPoint pixel);
    void Wheel(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage image_;
    int zoom_ = 4;
};

class TSpriteViewerForm : public TMDIChildForm {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 8;

    explicit TSpriteViewerForm(TOrvoSession& session, QWidget* parent = nullptr);
    ~TSpriteViewerForm() override;

    bool Open(const QString& path) override;
    QList<QMenu*> MergedMenus() const override { return {Tools1, Zoom1}; }

    const TSprite& Sprite() const { return sprite_; }
    int CurrentFrame() const;
    void SelectFrame(int frame);
    void SetZoom(int zoom);

    // Tools: the selected frame, every frame (NAME_000.png ...), or the whole
    // sprite in a format chosen by the file's extension.
    void ExportFrame1Click();
    void ExportAllFrames1Click();
    void SaveAsSprite1Click();

    QListWidget* FrameList1;
    QScrollArea* ScrollBox1;
    TSpriteCanvas* Canvas1;
    QStatusBar* StatusBar1;
    QMenu* Tools1;
    QMenu* Zoom1;

private:
    void ShowFrame();
    void ShowPixel(QPoint pixel);
    QString Summary() const;
    // The PNG file to export to, from the save dialog; empty when cancelled.
    // The dialog asks about writing over that file only when asked to.
    QString AskPNGPath(bool overwritePrompt);
    // False when the frames' files exist holding something else and the
    // user chose not to replace them.
    bool MayReplaceFrameFiles(const std::vector<std::pair<std::string, std::string>>& files);
    // False when the sprite did not load whole, the path is its own file and
    // the user chose not to drop the frames that could not be read.
    bool MayWriteOverPartSprite(const QString& path);
    // False when an SPR sprite shown in grey, for want of its palette, is to
    // be saved in a 16-bit format and the user chose not to keep the greys.
    bool MaySaveGrey(TSpriteFormat format);

    TSprite sprite_;
    TPalette palette_;
    bool greyPalette_ = false;
    bool whole_ = false;
};

// Registers the viewer for "c16", "s16" and "spr" files.
void RegisterSpriteViewer(TOrvoSession& session);
