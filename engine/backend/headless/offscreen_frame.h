// offscreen_frame.h - draws frames into memory instead of a window.
//
// An SDL surface of the visible size with SDL's software renderer on it;
// needs no display. The surface is ARGB8888, the format a window's frame
// has and SDL's software renderer draws into fastest. Headless screenshots use it (through the screenshot
// module, screenshot_module.h), and so do the benchmarks.
#pragma once

#include <memory>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/image.h"

namespace engine {

class OffscreenFrame {
public:
    // Null when the surface cannot be made.
    static std::unique_ptr<OffscreenFrame> create(Size size);
    ~OffscreenFrame();

    void draw(const DrawList& drawList);
    // Draws the list and reads the frame back.
    bool capture(const DrawList& drawList, Image* image);

private:
    struct Parts;
    explicit OffscreenFrame(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace engine
