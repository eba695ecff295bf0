#include "engine/texture.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// A magenta and white checkerboard: plainly not part of the game's art.
Image checkerboard() {
    constexpr int kSide = 64;
    constexpr int kSquare = 16;
    Image image;
    image.width = image.height = kSide;
    image.pixels.resize(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * kSide + x) * 4)];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return image;
}
}  // namespace

Texture::Texture(std::string file, Image image)
    : file_(std::move(file)), image_(std::move(image)), serial_(nextSerial()) {}

Texture Texture::placeholder(std::string file) {
    Texture texture(std::move(file), checkerboard());
    texture.placeholder_ = true;
    return texture;
}

}  // namespace engine
