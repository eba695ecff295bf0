// texture.h - a picture for drawing, its pixels read when first needed.
//
// A texture always knows the size of its whole picture, which is what
// sprites, hit tests and traces use; headless runs never need more. Its
// pixels are decoded only when something asks for them (a renderer, the
// first time the picture is drawn), and are then kept with the texture.
// Decoding is a cache of the texture, not a fixed part of it: that is what
// lets pixels be dropped again once a renderer has its own copy.
//
// The file may hold only a part of the picture: the asset build trims each
// picture to its visible content and keeps a transparent border of a pixel
// around it where there is room, which bilinear filtering samples at the
// edge. Everything outside storedRect() is fully transparent, so drawing
// only the stored part (clipToStoredPixels, draw_list.h) puts the same
// picture on the screen.
// Finer still, the asset build says which parts of the stored rectangle
// hold visible pixels (a picture of a few blotches is mostly empty between
// them) and which are wholly opaque, for a renderer to draw only the first
// and skip what lies under the second. Both allow for the pixel that
// bilinear filtering reads beyond a part's edge.
//
// A picture that cannot be used is drawn as a placeholder, a magenta and
// white checkerboard of the picture's recorded size (64x64 when none is
// known). Each texture has a serial number that never repeats, by which a
// renderer keeps its own copy of the pixels (what a renderer must do with
// textures is its contract: platform.h, Platform::Renderer).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset_manifest.h"
#include "engine/geometry.h"
#include "engine/image.h"

namespace engine {

// What is known of a picture file before its pixels are read. The texture
// cache keeps it for the whole run, so a picture let go of and asked for
// again is neither checked nor reported again.
struct PictureSource {
    std::string file;  // name under the asset root
    std::string path;  // where to read it
    int width = 0;     // the whole picture, in pixels
    int height = 0;
    PixelRect stored;                // the part of it the file holds
    std::vector<PixelRect> visible;  // parts of `stored` that hold all its visible pixels
    std::vector<PixelRect> opaque;   // parts of it that are wholly opaque
    bool broken = false;             // drawn as a placeholder, the file never read again
};

class Texture : public std::enable_shared_from_this<Texture> {
public:
    explicit Texture(std::shared_ptr<PictureSource> source);

    const std::string& file() const { return source_->file; }
    // The whole picture's size in pixels, whatever the file holds.
    Size size() const { return {static_cast<float>(source_->width), static_cast<float>(source_->height)}; }
    // Where pixels() lie in the whole picture.
    PixelRect storedRect() const { return source_->stored; }
    bool isTrimmed() const { return !(source_->stored == PixelRect{0, 0, source_->width, source_->height}); }
    // Parts of the whole picture, within storedRect(), outside of which it
    // is fully transparent: storedRect() alone when nothing finer is known.
    const std::vector<PixelRect>& visibleParts() const { return source_->visible; }
    // Parts of the whole picture that are wholly opaque however the picture
    // is filtered; none when that is not known.
    const std::vector<PixelRect>& opaqueParts() const { return source_->opaque; }
    // The stored pixels, storedRect() in size or smaller by a whole scale:
    // a picture with no detail finer than a few pixels (blurred or flat) is
    // kept at a lower resolution, for a quarter of the memory or less, and
    // renderers stretch it over storedRect(). Decoded on the first call; a
    // file that cannot be decoded then is logged once by name and becomes a
    // placeholder.
    const Image& pixels() const;
    bool hasPixels() const { return decoded_; }
    // For a renderer whose platform decodes the pictures itself (the
    // browser's page does) and gives it their pixels in place of pixels():
    // true when pixels of this size, decoded without a failure (""), are
    // this picture's. Otherwise the picture becomes a placeholder, logged
    // once by name as a file that cannot be decoded, whose checkerboard
    // pixels() then gives.
    bool acceptDecoded(int width, int height, const std::string& failure) const;
    // Lets the pixels go, once a renderer has its own copy of them; asked
    // for again (by another renderer), they are decoded again.
    void releasePixels() const;
    std::uint64_t serial() const { return serial_; }
    // True for the stand-in of a picture that could not be loaded.
    bool isPlaceholder() const { return source_->broken; }

private:
    void becomePlaceholder(const std::string& error) const;

    std::shared_ptr<PictureSource> source_;
    std::uint64_t serial_;
    mutable Image pixels_;
    mutable bool decoded_ = false;
};

}  // namespace engine
