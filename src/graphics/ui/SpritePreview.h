// A small picture of a sprite's first frame, for lists that name sprite
// files among others; hidden when the selection is no sprite or a damaged
// one.
#pragma once

#include <QLabel>

#include <string>
#include <string_view>

class TSprite;

class TSpritePreview : public QLabel {
    Q_OBJECT
public:
    // Frames larger than this a side are shrunk to fit, keeping their shape.
    static constexpr int kMaxSide = 96;

    explicit TSpritePreview(QWidget* parent = nullptr);

    // name's extension tells the format (.c16, .s16 or .spr in any case).
    void ShowBytes(std::string_view bytes, const std::string& name);
    void ShowFile(const std::string& path);
    void Clear();

private:
    void ShowFirstFrame(const TSprite& sprite);
};
