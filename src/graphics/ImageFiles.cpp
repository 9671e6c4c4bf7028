#include "graphics/ImageFiles.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "graphics/PNGEncoding.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

// Pictures larger than this are refused before Qt decodes them.
constexpr size_t kMaxImageFileBytes = size_t(512) << 20;

} // namespace

bool SaveImageFile(const QImage& image, const std::string& path, std::string& problem) {
    QString suffix = QFileInfo(FromAnsi(path)).suffix().toLower();
    if (suffix == "png") {
        std::string bytes;
        return EncodePNG(image, bytes, problem) && WriteFileAtomically(path, bytes, problem);
    }
    QByteArray format = suffix.isEmpty() ? QByteArray("bmp") : suffix.toLatin1();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format.constData())) {
        problem = "Cannot save a picture as \"" + ToAnsi(suffix) + "\"; use .bmp or .png.";
        return false;
    }
    return WriteFileAtomically(path, std::string_view(data.constData(), data.size()), problem);
}

QImage LoadImageFile(const std::string& path, std::string& problem) {
    TFileBytes bytes;
    if (!ReadWholeFile(path, bytes, problem, kMaxImageFileBytes))
        return QImage();
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.View().data()),
                                    static_cast<int>(bytes.Size()));
    if (image.isNull())
        problem = "\"" + path + "\" is not a picture that can be read.";
    return image;
}
