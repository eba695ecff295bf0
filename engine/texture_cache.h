// texture_cache.h - pictures by file name, loaded once.
//
// Files are looked up by their exact name under the asset root. A file that
// is missing or is not a readable PNG is logged once by name and replaced by
// a visible placeholder picture, so the game goes on.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/texture.h"

namespace engine {

class TextureCache {
public:
    explicit TextureCache(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

    // Never null; the cache owns the texture for its own lifetime.
    Texture* get(const std::string& file);
    const std::string& assetRoot() const { return assetRoot_; }

private:
    std::string assetRoot_;
    std::map<std::string, std::unique_ptr<Texture>> textures_;
};

}  // namespace engine
