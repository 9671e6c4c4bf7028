// Pictures (BMP, PNG) read and written through Qt Gui, written atomically.
#pragma once

#include "graphics/PNGEncoding.h"

#include <QImage>

#include <string>

// The file's extension chooses the format (".bmp" when it has none). False,
// with problem set and the old file kept, when it cannot be written.
bool SaveImageFile(const QImage& image, const std::string& path, std::string& problem);

// The bytes SaveImageFile writes to path, for a writer that compares them
// with the file there first.
bool EncodeImageFile(const QImage& image, const std::string& path, std::string& bytes,
                     std::string& problem);

// The same for an opaque picture given row by row: PNG is encoded as the rows
// come, so that a large picture is never held whole; other formats are made
// into an image first.
bool EncodeImageRows(int width, int height, const TPixelRows& rows, const std::string& path,
                     std::string& bytes, std::string& problem);

// A null image, with problem set, when the file cannot be read as a picture.
QImage LoadImageFile(const std::string& path, std::string& problem);
