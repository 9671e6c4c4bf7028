#include "graphics/ui/SpritePreview.h"

#include "graphics/SpriteFile.h"

#include <QPixmap>

TSpritePreview::TSpritePreview(QWidget* parent) : QLabel(parent) {
    setFixedSize(kMaxSide, kMaxSide);
    setAlignment(Qt::AlignCenter);
    hide();
}

void TSpritePreview::ShowBytes(std::string_view bytes, const std::string& name) {
    TSpriteFormat format;
    TSprite sprite;
    if (!SpriteFormatOfPath(name, format))
        return Clear();
    // Selecting list rows must not raise boxes: a damaged sprite just shows
    // no picture, and opening it in the sprite viewer tells why.
    TDiagnostics unshown;
    if (!LoadSpriteBytes(bytes, format, name, sprite, unshown))
        return Clear();
    ShowFirstFrame(sprite);
}

void TSpritePreview::ShowFile(const std::string& path) {
    TSpriteFormat format;
    TSprite sprite;
    if (!SpriteFormatOfPath(path, format))
        return Clear();
    TDiagnostics unshown;
    if (!LoadSprite(path, sprite, unshown))
        return Clear();
    ShowFirstFrame(sprite);
}

void TSpritePreview::Clear() {
    QLabel::clear();
    hide();
}

void TSpritePreview::ShowFirstFrame(const TSprite& sprite) {
    QImage image = sprite.FrameImage(0, GreyPalette());
    if (image.isNull())
        return Clear();
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    setPixmap(QPixmap::fromImage(image));
    show();
}
