// letterbox.h - the game's visible size fitted whole into a canvas.
//
// The browser gives the game a canvas of any shape; the game keeps its own
// visible size (its points) and is drawn as large as fits, centred, with
// black bars on the two sides that are left over, as the desktop window
// does. The fit is made in the canvas's device pixels, so the picture is
// drawn at the screen's own resolution, not stretched from a smaller one.
//
// Pure arithmetic, no browser in here: the renderer takes its viewport from
// it and the input turns the page's touch places back into points with it.
#pragma once

#include "engine/geometry.h"

namespace engine {

struct Letterbox {
    // The game's picture in the canvas, in whole device pixels from the
    // canvas's top-left corner; never larger than the canvas.
    int left = 0, top = 0, width = 0, height = 0;
    Size visible;  // points

    bool empty() const { return width <= 0 || height <= 0; }
    // A place in the canvas (device pixels from its top-left) as a point of
    // the game (y up). Places on the bars lie outside 0..visible.
    Vec2 toPoints(Vec2 canvasPixel) const;
};

// An empty canvas or visible size gives an empty letterbox.
Letterbox fitLetterbox(int canvasWidth, int canvasHeight, Size visible);

}  // namespace engine
