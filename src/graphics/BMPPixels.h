// Plain BMP files (uncompressed, 24 or 32 bits) read straight into 16-bit
// pixels, so that a large picture can be turned into a background without a
// whole 32-bit image in between. Any other BMP is left to Qt's reader.
#pragma once

#include <string>

class TS16Frame;

// Reads the file into picture, reduced as TS16Frame::Capture reduces, when
// it is such a BMP of at most 65535 pixels a side whose 32-bit image Qt
// would allow. False, leaving picture empty, for any other file; problem then
// tells why when the file is an uncompressed BMP that ends before its pixels
// do, of which Qt would make an image partly of whatever its memory held, or
// when its pixels cannot be read.
bool ReadPlainBMP(const std::string& path, bool as565, TS16Frame& picture, std::string& problem);
