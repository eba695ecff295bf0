// stored_png.h - writes a picture as a PNG file without compressing it.
//
// Its pixel data is deflate's stored blocks, which any PNG reader reads, so
// a build without a compressor (the browser's, which has no zlib) can still
// save a frame that the tests compare. Five times larger than libpng's, and
// written as fast as the bytes can be copied.
#pragma once

#include <string>

#include "engine/image.h"

namespace engine {

// Writes 8-bit RGBA, rows from the top. False, with the reason in *error,
// when the file cannot be written.
bool saveStoredPng(const std::string& path, const Image& image, std::string* error);

}  // namespace engine
