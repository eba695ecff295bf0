// texture.h - a picture loaded for drawing.
//
// A texture keeps its pixels and so knows its size in pixels whether or not
// anything draws it (headless runs hit-test with these sizes). Each texture
// has a serial number that never repeats, by which a render driver keeps its
// own copy of the pixels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/geometry.h"
#include "engine/image.h"

namespace engine {

class Texture {
public:
    Texture(std::string file, Image image);

    const std::string& file() const { return file_; }
    Size size() const { return {static_cast<float>(image_.width), static_cast<float>(image_.height)}; }
    const Image& image() const { return image_; }
    std::uint64_t serial() const { return serial_; }
    // True for the stand-in of a picture that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }

    static Texture placeholder(std::string file);

private:
    std::string file_;
    Image image_;
    std::uint64_t serial_;
    bool placeholder_ = false;
};

}  // namespace engine
