// PNG files of unfiltered rows in one deflate stream at the default level.
// Choosing a filter per row costs far more than it saves on the large
// backgrounds exported.
#pragma once

#include <QImage>

#include <functional>
#include <string>

// Rows of 32-bit pixels (0xAARRGGBB) handed over one at a time, from the top;
// a row stays valid until the next is asked for.
using TPixelRows = std::function<const QRgb*(int y)>;

// The image as PNG bytes: RGBA when it has an alpha channel, RGB otherwise.
// False, with problem set, when it cannot be encoded.
bool EncodePNG(const QImage& image, std::string& bytes, std::string& problem);

// The same for a picture given row by row, RGBA when alpha and RGB (alpha
// dropped) otherwise, so that it need not exist whole.
bool EncodePNGRows(int width, int height, bool alpha, const TPixelRows& rows, std::string& bytes,
                   std::string& problem);
