// PNG files written with libpng: unfiltered rows and one deflate at zlib's
// default level. Choosing a filter per row costs far more than it saves on
// the large backgrounds exported.
#pragma once

#include <QImage>

#include <string>

// The image as PNG bytes: RGBA when it has an alpha channel, RGB otherwise.
// False, with problem set, when it cannot be encoded.
bool EncodePNG(const QImage& image, std::string& bytes, std::string& problem);
