#include "engine/texture.h"

#include <atomic>

#include "engine/log.h"
#include "engine/picture_header.h"

namespace engine {

namespace {
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// A magenta and white checkerboard: plainly not part of the game's art.
Image checkerboard(int width, int height) {
    constexpr int kSquare = 16;
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return image;
}

// The file's pixels, which must be the stored part's size, or that divided
// by a whole scale of at most kMaxPictureScale, the same both ways.
bool decode(const PictureSource& source, Image* image, std::string* error) {
    if (!loadPng(source.path, image, error)) return false;
    const int scale = source.stored.width / image->width;
    if (scale >= 1 && scale <= kMaxPictureScale && image->width * scale == source.stored.width &&
        image->height * scale == source.stored.height)
        return true;
    *error = "it is " + std::to_string(image->width) + "x" + std::to_string(image->height) + ", not " +
             std::to_string(source.stored.width) + "x" + std::to_string(source.stored.height);
    return false;
}
}  // namespace

Texture::Texture(std::shared_ptr<PictureSource> source) : source_(std::move(source)), serial_(nextSerial()) {}

const Image& Texture::pixels() const {
    if (decoded_) return pixels_;
    decoded_ = true;
    std::string error;
    if (!source_->broken && decode(*source_, &pixels_, &error)) return pixels_;
    if (!source_->broken) {
        log("missing picture %s (%s)", source_->file.c_str(), error.c_str());
        source_->broken = true;
    }
    source_->stored = {0, 0, source_->width, source_->height};
    source_->visible = {source_->stored};
    source_->opaque.clear();
    pixels_ = checkerboard(source_->width, source_->height);
    return pixels_;
}

void Texture::releasePixels() const {
    pixels_ = Image();
    decoded_ = false;
}

}  // namespace engine
