#include "engine/image.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <string>

namespace engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads the pixels of the picture whose header `png` holds, and releases
// libpng's state either way.
bool finishReading(png_image& png, Image* image, std::string* error) {
    constexpr auto kMaxSide = static_cast<png_uint_32>(kMaxPictureSide);
    if (png.width > kMaxSide || png.height > kMaxSide) {
        *error = "the picture is " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                 " pixels, more than the " + std::to_string(kMaxPictureSide) + " a side the game can use";
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    Image result;
    result.width = static_cast<int>(png.width);
    result.height = static_cast<int>(png.height);
    result.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, result.pixels.data(), 0, nullptr)) {
        *error = png.message;
        png_image_free(&png);
        return false;
    }
    *image = std::move(result);
    return true;
}

}  // namespace

bool loadPng(const std::string& path, Image* image, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        *error = png.message;
        return false;
    }
    return finishReading(png, image, error);
}

bool decodePng(const void* data, std::size_t size, Image* image, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        *error = png.message;
        return false;
    }
    return finishReading(png, image, error);
}

bool savePng(const std::string& path, const Image& image, std::string* error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        *error = "cannot open " + path + " for writing";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_stdio(&png, file.get(), 0, image.pixels.data(), 0, nullptr)) {
        *error = png.message;
        return false;
    }
    return true;
}

}  // namespace engine
