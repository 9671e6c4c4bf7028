#include "graphics/ImageFiles.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "graphics/PNGEncoding.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>

namespace {

// Pictures larger than this are refused before Qt decodes them.
constexpr size_t kMaxImageFileBytes = size_t(512) << 20;

QString Suffix(const std::string& path) {
    return QFileInfo(FromAnsi(path)).suffix().toLower();
}

// Qt's image writers write straight into the bytes, so that a large picture
// is not held once more in a buffer of Qt's own.
class TStringDevice : public QIODevice {
public:
    explicit TStringDevice(std::string& bytes) : bytes_(bytes) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        bytes_.append(data, size_t(size));
        return size;
    }

private:
    std::string& bytes_;
};

} // namespace

bool EncodeImageFile(const QImage& image, const std::string& path, std::string& bytes,
                     std::string& problem) {
    QString suffix = Suffix(path);
    // Of no picture (an empty frame) the PNG encoder says so; Qt's writers
    // would blame the type of the name.
    if (suffix == "png" || image.isNull())
        return EncodePNG(image, bytes, problem);
    QByteArray format = suffix.isEmpty() ? QByteArray("bmp") : suffix.toLatin1();
    bytes.clear();
    TStringDevice device(bytes);
    device.open(QIODevice::WriteOnly);
    if (!image.save(&device, format.constData())) {
        problem = "Cannot save a picture as \"" + ToAnsi(suffix) + "\"; use .bmp or .png.";
        return false;
    }
    return true;
}

bool EncodeImageRows(int width, int height, const TPixelRows& rows, const std::string& path,
                     std::string& bytes, std::string& problem) {
    if (Suffix(path) == "png")
        return EncodePNGRows(width, height, false, rows, bytes, problem);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        problem = "There is not enough memory to write the picture.";
        return false;
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(rows(y), width, reinterpret_cast<QRgb*>(image.scanLine(y)));
    return EncodeImageFile(image, path, bytes, problem);
}

bool SaveImageFile(const QImage& image, const std::string& path, std::string& problem) {
    std::string bytes;
    return EncodeImageFile(image, path, bytes, problem) &&
           WriteFileAtomically(path, bytes, problem);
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
