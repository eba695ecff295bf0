// image.h - RGBA pictures in memory, read from and written to PNG files.
//
// Pixels are 8-bit RGBA, not premultiplied, rows from the top down.
// Decoding and encoding use libpng.
//
// Limits: a picture wider or taller than kMaxPictureSide is refused as soon
// as its header is read, before any memory is set aside for its pixels, so
// a damaged or hostile file of a few bytes that claims 30000x30000 costs
// nothing. No screen of the game needs more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

constexpr int kMaxPictureSide = 4096;  // pixels, on either side

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width == 0 || height == 0; }
};

// Reads a PNG file, or PNG bytes in memory. On failure returns false, leaves
// *image as it was and says why in *error.
bool loadPng(const std::string& path, Image* image, std::string* error);
bool decodePng(const void* data, std::size_t size, Image* image, std::string* error);
bool savePng(const std::string& path, const Image& image, std::string* error);

}  // namespace engine
