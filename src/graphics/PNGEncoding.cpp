#include "graphics/PNGEncoding.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <new>

namespace {

struct TPNGOutput {
    std::string* bytes;
    const char* problem = nullptr;
};

void AppendBytes(png_structp png, png_bytep data, size_t length) {
    auto* output = static_cast<TPNGOutput*>(png_get_io_ptr(png));
    try {
        output->bytes->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        output->problem = "There is not enough memory to write the picture.";
        png_error(png, "out of memory");
    }
}

void NoFlush(png_structp) {}

void RecordError(png_structp png, png_const_charp) {
    auto* output = static_cast<TPNGOutput*>(png_get_io_ptr(png));
    if (!output->problem)
        output->problem = "The picture cannot be written as PNG.";
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Holds no object with a destructor between setjmp and any longjmp, so that
// libpng's error path skips nothing that must run.
bool WriteRows(int width, int height, bool alpha, const TPixelRows& rows, TPNGOutput& output) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, RecordError, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
    png_write_info(png, info);
    // A 32-bit pixel is one native-endian word 0xAARRGGBB; libpng reorders
    // each row to R G B (A) as it writes, so no converted copy is made.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    if (alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(rows(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool EncodePNGRows(int width, int height, bool alpha, const TPixelRows& rows, std::string& bytes,
                   std::string& problem) {
    bytes.clear();
    if (width <= 0 || height <= 0) {
        problem = "There is no picture to write.";
        return false;
    }
    TPNGOutput output{&bytes};
    if (!WriteRows(width, height, alpha, rows, output)) {
        problem = output.problem ? output.problem : "The picture cannot be written as PNG.";
        bytes.clear();
        return false;
    }
    return true;
}

bool EncodePNG(const QImage& image, std::string& bytes, std::string& problem) {
    if (image.isNull()) {
        problem = "There is no picture to write.";
        return false;
    }
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage pixels = image.format() == format ? image : image.convertToFormat(format);
    if (pixels.isNull()) {
        problem = "There is not enough memory to write the picture.";
        return false;
    }
    return EncodePNGRows(
        pixels.width(), pixels.height(), alpha,
        [&pixels](int y) { return reinterpret_cast<const QRgb*>(pixels.constScanLine(y)); }, bytes,
        problem);
}
