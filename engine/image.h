// image.h - RGBA pictures in memory, read from and written to PNG files.
//
// Pixels are 8-bit RGBA, not premultiplied, rows from the top down.
// Decoding and encoding use libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width == 0 || height == 0; }
};

// Reads a PNG file. On failure returns false and says why in *error.
bool loadPng(const std::string& path, Image* image, std::string* error);
bool savePng(const std::string& path, const Image& image, std::string* error);

}  // namespace engine
