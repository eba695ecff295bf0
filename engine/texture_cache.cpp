#include "engine/texture_cache.h"

#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "engine/picture_header.h"

namespace engine {

namespace {
// The placeholder's side when nothing tells the picture's size.
constexpr int kPlaceholderSide = 64;
}  // namespace

TextureCache::TextureCache(std::string assetRoot, bool filesChecked)
    : assetRoot_(std::move(assetRoot)), filesChecked_(filesChecked) {}

std::uintmax_t TextureCache::manifestFileBytes() const {
    std::error_code unreadable;
    const std::uintmax_t bytes =
        std::filesystem::file_size(assetRoot_ + "/" + AssetManifest::kFileName, unreadable);
    return unreadable ? 0 : bytes;
}

const AssetManifest& TextureCache::manifest() {
    if (manifestRead_) return manifest_;
    manifestRead_ = true;
    manifestBytes_ = manifestFileBytes();
    std::string error;
    if (!AssetManifest::load(assetRoot_, &manifest_, &error))
        log("unreadable asset manifest (%s): files are loaded unchecked", error.c_str());
    return manifest_;
}

const AssetEntry* TextureCache::entryOf(const std::string& file) {
    const AssetEntry* entry = manifest().find(file);
    if (entry || manifestFileBytes() == manifestBytes_) return entry;
    manifestRead_ = false;
    return manifest().find(file);
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    auto found = textures_.find(file);
    if (found != textures_.end()) return found->second;

    auto known = sources_.find(file);
    if (known == sources_.end()) known = sources_.emplace(file, examine(file)).first;
    return textures_.emplace(file, std::make_shared<Texture>(known->second)).first->second;
}

std::shared_ptr<PictureSource> TextureCache::examine(const std::string& file) {
    auto source = std::make_shared<PictureSource>();
    source->file = file;
    source->path = assetRoot_ + "/" + file;
    // The recorded size, which a placeholder keeps.
    PictureHeader picture{kPlaceholderSide, kPlaceholderSide, {}};
    const AssetEntry* entry = entryOf(file);
    const bool placedByManifest = entry && entry->isPicture();
    if (placedByManifest) picture = {entry->width, entry->height, entry->trimmed};
    std::string error;
    const bool usable = !entry || filesChecked_ || matchesEntry(source->path, *entry, &error);
    // Any other file places itself.
    if (usable && (placedByManifest || readPictureHeader(source->path, &picture, &error))) {
        source->width = picture.width;
        source->height = picture.height;
        source->stored = picture.stored;
        if (placedByManifest && !entry->visibleParts.empty()) {
            source->visible = entry->visibleParts;
            source->opaque = entry->opaqueParts;
        } else {
            source->visible = {picture.stored};
        }
        return source;
    }
    log("missing picture %s (%s)", file.c_str(), error.c_str());
    source->width = picture.width;
    source->height = picture.height;
    source->stored = {0, 0, picture.width, picture.height};
    source->visible = {source->stored};
    source->broken = true;
    return source;
}

void TextureCache::releaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.use_count() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

std::size_t TextureCache::decodedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [file, texture] : textures_)
        if (texture->hasPixels()) bytes += texture->pixels().pixels.size();
    return bytes;
}

}  // namespace engine
