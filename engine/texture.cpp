#include "engine/texture.h"

#include <atomic>

#include "engine/log.h"
#include "engine/picture_file.h"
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

// Pixels of this size are the stored part's: its own size, or that divided
// by a whole scale of at most kMaxPictureScale, the same both ways.
bool fitsStoredPart(const PictureSource& source, int width, int height, std::string* error) {
    const int scale = width > 0 ? source.stored.width / width : 0;
    if (scale >= 1 && scale <= kMaxPictureScale && width * scale == source.stored.width &&
        height * scale == source.stored.height)
        return true;
    *error = "it is " + std::to_string(width) + "x" + std::to_string(height) + ", not " +
             std::to_string(source.stored.width) + "x" + std::to_string(source.stored.height);
    return false;
}

bool decode(const PictureSource& source, Image* image, std::string* error) {
    return readPictureFile(source.path, image, error) &&
           fitsStoredPart(source, image->width, image->height, error);
}
}  // namespace

Texture::Texture(std::shared_ptr<PictureSource> source) : source_(std::move(source)), serial_(nextSerial()) {}

const Image& Texture::pixels() const {
    if (decoded_) return pixels_;
    decoded_ = true;
    std::string error;
    if (!source_->broken && decode(*source_, &pixels_, &error)) return pixels_;
    becomePlaceholder(error);
    return pixels_;
}

bool Texture::acceptDecoded(int width, int height, const std::string& failure) const {
    if (source_->broken) return false;
    std::string error = failure;
    if (failure.empty() && fitsStoredPart(*source_, width, height, &error)) return true;
    becomePlaceholder(error);
    return false;
}

void Texture::becomePlaceholder(const std::string& error) const {
    if (!source_->broken) {
        log("missing picture %s (%s)", source_->file.c_str(), error.c_str());
        source_->broken = true;
    }
    source_->stored = {0, 0, source_->width, source_->height};
    source_->visible = {source_->stored};
    source_->opaque.clear();
    pixels_ = checkerboard(source_->width, source_->height);
    decoded_ = true;
}

void Texture::releasePixels() const {
    pixels_ = Image();
    decoded_ = false;
}

}  // namespace engine
