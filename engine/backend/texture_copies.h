// texture_copies.h - a renderer's own copies of the textures it draws.
//
// A renderer draws a picture from a copy of its own (an SDL texture, a GL
// texture name), made from the texture's pixels the first time the picture
// is drawn. This keeps those copies, keyed by the texture's serial number
// (an address can be reused by a later texture, a serial never is), and
// holds the two rules every renderer shares (platform.h, Platform::Renderer):
//
// - Once a copy is made, the texture's pixels are released: the picture is
//   in memory once, as the renderer's copy. A copy made again later (by
//   another renderer, or after a GPU took its copies back) decodes the
//   pixels again from the picture's file, which stays where it was read.
// - A copy is stale once its texture is gone, and dropStale() frees it.
//
// A copy that could not be made is kept as such, an empty copy (Copy{}),
// so the picture is tried once and not on every frame; its pixels stay.
//
//   TextureCopies<SDL_Texture*> copies([](SDL_Texture* copy) { SDL_DestroyTexture(copy); });
//   copies.dropStale();  // at the start of each frame
//   SDL_Texture* copy = copies.copyOf(texture, [&](const Texture& t) { return upload(t.pixels()); });
//
// Copy is a handle, cheap to copy, whose value-initialised state means
// "none" (a null pointer, the GL name 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/texture.h"

namespace engine {

template <typename Copy>
class TextureCopies {
public:
    // free: lets go of one copy that was made (never of Copy{}).
    explicit TextureCopies(std::function<void(Copy)> free) : free_(std::move(free)) {}
    ~TextureCopies() { freeAll(); }
    TextureCopies(const TextureCopies&) = delete;
    TextureCopies& operator=(const TextureCopies&) = delete;

    // The texture's copy, made by make(texture) (which returns Copy{} when
    // it cannot, having said why) the first time it is asked for.
    template <typename Make>
    Copy copyOf(const Texture& texture, Make&& make) {
        auto found = copies_.find(texture.serial());
        if (found != copies_.end()) return found->second.copy;
        const Copy copy = std::forward<Make>(make)(texture);
        if (copy != Copy{}) {
            texture.releasePixels();
            memoryFreed_ = true;
        }
        copies_.emplace(texture.serial(), Kept{texture.weak_from_this(), copy});
        return copy;
    }

    // Frees the copies of textures that are gone.
    void dropStale() {
        for (auto it = copies_.begin(); it != copies_.end();) {
            if (!it->second.texture.expired()) {
                ++it;
                continue;
            }
            if (it->second.copy != Copy{}) free_(it->second.copy);
            it = copies_.erase(it);
            memoryFreed_ = true;
        }
    }

    // Frees every copy, while what they were made in still exists (a
    // renderer does this before it destroys its GPU context).
    void freeAll() {
        for (auto& [serial, kept] : copies_)
            if (kept.copy != Copy{}) free_(kept.copy);
        copies_.clear();
    }

    // Forgets every copy without freeing it, for copies that are already
    // gone (a GPU context lost): each is made again on first use.
    void forgetAll() { copies_.clear(); }

    // How many textures have a copy (or a failed one) now.
    std::size_t size() const { return copies_.size(); }

    // Whether pixels or copies were let go of since the last call: memory
    // the C library may be asked to give back.
    bool takeMemoryFreed() { return std::exchange(memoryFreed_, false); }

private:
    struct Kept {
        std::weak_ptr<const Texture> texture;  // expired: the copy is stale
        Copy copy;
    };

    std::function<void(Copy)> free_;
    std::unordered_map<std::uint64_t, Kept> copies_;
    bool memoryFreed_ = false;
};

}  // namespace engine
