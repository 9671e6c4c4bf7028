// The pixels of a plain BMP file (uncompressed, 24 or 32 bits) as they lie in
// the file, so that a large picture can be turned into a background without
// a whole 32-bit image in between. Any other BMP is left to Qt's reader.
#pragma once

#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TBMPPixels {
public:
    // Reads the file when it is such a BMP whose 32-bit image Qt would allow.
    // False, holding nothing, for any other file; problem then tells why
    // when the file is an uncompressed BMP that ends before its pixels do,
    // of which Qt would make an image partly of whatever its memory held,
    // or when its pixels cannot be read.
    bool Load(const std::string& path, std::string& problem);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // count pixels of row y (top to bottom) from column x on, which the
    // caller keeps inside the picture, as 32-bit pixels.
    void Row(int x, int y, int count, QRgb* out) const;

private:
    std::unique_ptr<uint8_t[]> rows_; // as in the file, with their padding
    size_t stride_ = 0;
    int width_ = 0, height_ = 0, bytesPerPixel_ = 0;
    bool bottomUp_ = false;
};
