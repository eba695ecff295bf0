// picture_file.h - how this build reads a picture's pixels from a file,
// and writes a frame to one.
//
// The desktop and headless builds read and write PNG with libpng (image.h).
// The browser's build carries neither a PNG decoder nor a compressor: its
// page decodes each pack's pictures as they arrive and the renderer takes
// them from there (webgl_renderer.h), so reading a picture file there
// always fails, and a frame is written as a PNG of uncompressed blocks
// (stored_png.h). Each build links one of the two definitions
// (picture_file_png.cpp, picture_file_page.cpp).
#pragma once

#include <string>

#include "engine/image.h"

namespace engine {

// The pixels of the picture at path (8-bit RGBA, not premultiplied). On
// failure false, *image as it was, and the reason in *error.
bool readPictureFile(const std::string& path, Image* image, std::string* error);
// Writes a frame as a PNG file. False, with the reason in *error, when it
// cannot.
bool writePictureFile(const std::string& path, const Image& image, std::string* error);

}  // namespace engine
