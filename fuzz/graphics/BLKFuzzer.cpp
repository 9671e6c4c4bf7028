// BLK loading, composing the whole background and painting it, whole and
// as the viewer paints a part of it.
#include "graphics/BLKClasses.h"
#include "graphics/BLKPicture.h"

#include <QPainter>

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDiagnostics diagnostics;
    TBLKFile background;
    background.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                             diagnostics);
    // Composing a grid of the largest size only repeats the same loops over
    // more memory and slows the search a hundredfold.
    if (int64_t(background.Width) * background.Height <= (int64_t(1) << 20))
        background.ToImage();
    QImage canvas(160, 160, QImage::Format_RGB32);
    QPainter painter(&canvas);
    background.Draw(painter);
    TBLKPicture picture(background);
    picture.Paint(painter, QRect(100, 100, 160, 160));
    picture.BlockAt(QPoint(130, 260));
    return 0;
}
