#include "graphics/ImageFiles.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "graphics/PNGEncoding.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>

namespace {

// Pictures larger than this are refused before Qt decodes them.
constexpr size_t kMaxImageFileBytes = size_t(512) << 20;

QString Suffix(const std::string& path) {
    return QFileInfo(FromAnsi(path)).suffix().toLower();
}

} // namespace

bool SaveImageFile(const QImage& image, const std::string& path, std::string& problem) {
    QString suffix = Suffix(path);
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

bool SaveImageRows(int width, int height, const TPixelRows& rows, const std::string& path,
                   std::string& problem) {
    if (Suffix(path) == "png") {
        std::string bytes;
        return EncodePNGRows(width, height, false, rows, bytes, problem) &&
               WriteFileAtomically(path, bytes, problem);
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        problem = "There is not enough memory to write the picture.";
        return false;
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(rows(y), width, reinterpret_cast<QRgb*>(image.scanLine(y)));
    return SaveImageFile(image, path, problem);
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
