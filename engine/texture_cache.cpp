#include "engine/texture_cache.h"

#include "engine/log.h"

namespace engine {

Texture* TextureCache::get(const std::string& file) {
    auto found = textures_.find(file);
    if (found != textures_.end()) return found->second.get();

    Image image;
    std::string error;
    std::unique_ptr<Texture> texture;
    if (loadPng(assetRoot_ + "/" + file, &image, &error)) {
        texture = std::make_unique<Texture>(file, std::move(image));
    } else {
        log("missing picture %s (%s)", file.c_str(), error.c_str());
        texture = std::make_unique<Texture>(Texture::placeholder(file));
    }
    return textures_.emplace(file, std::move(texture)).first->second.get();
}

}  // namespace engine
