// offscreen_frame.h - draws frames into memory instead of a window.
//
// An SDL surface of the visible size with SDL's software renderer on it;
// needs no display. Used for headless screenshots and benchmarks.
#pragma once

#include <memory>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/image.h"

namespace engine {

class Director;

class OffscreenFrame {
public:
    // Null when the surface cannot be made.
    static std::unique_ptr<OffscreenFrame> create(Size size);
    ~OffscreenFrame();

    void draw(const DrawList& drawList);
    // Builds the director's frame, draws it and reads it back.
    bool capture(Director& director, Image* image);

private:
    struct Parts;
    explicit OffscreenFrame(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace engine
