// texture_cache.h - pictures by file name, shared while anything uses them.
//
// Files are looked up by their exact name under the asset root. The first
// time a file is asked for it is checked against the asset manifest
// (asset_manifest.h) when it is listed there, and its size is taken from
// the manifest, or else from the file's own header (picture_header.h); no
// pixel is decoded until the texture is drawn (texture.h). A file that is
// missing, damaged or not a readable PNG is logged once by name and
// replaced by a visible placeholder of the picture's recorded size, so
// everything placed by that size stays where it belongs and the game goes
// on. The manifest is read when the first picture is asked for, not
// before, so that a platform still fetching the files (the browser) can
// make the cache first; one that cannot be read is logged once, and the
// files are then loaded unchecked. A platform that adds to the manifest as
// more files arrive (the browser, pack by pack) has it read again when a
// file it does not list is asked for and it has grown since.
//
// Textures are shared: the cache keeps each one while a sprite or particle
// system holds it, and lets go of the ones nothing else holds when told to
// (the director does, each time a scene has replaced another), so that a
// screen's pictures and their pixels go with the screen. What was learnt
// of a file (its size, that it is broken) is kept for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/asset_manifest.h"
#include "engine/texture.h"

namespace engine {

class TextureCache {
public:
    // filesChecked: the platform has checked the files against the
    // manifest's build already, and they are not read again for it.
    explicit TextureCache(std::string assetRoot, bool filesChecked = false);

    // Never null. The same texture for the same file while it is held.
    std::shared_ptr<Texture> get(const std::string& file);
    // Lets go of every texture that only the cache holds.
    void releaseUnused();
    const std::string& assetRoot() const { return assetRoot_; }

    // The textures held now, and the bytes of pixels they have decoded.
    std::size_t textureCount() const { return textures_.size(); }
    std::size_t decodedBytes() const;

private:
    std::shared_ptr<PictureSource> examine(const std::string& file);
    const AssetManifest& manifest();
    const AssetEntry* entryOf(const std::string& file);
    std::uintmax_t manifestFileBytes() const;

    std::string assetRoot_;
    bool filesChecked_;
    AssetManifest manifest_;
    bool manifestRead_ = false;
    std::uintmax_t manifestBytes_ = 0;  // the length of the manifest file that was read
    std::map<std::string, std::shared_ptr<PictureSource>> sources_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
