// letterbox.h - the game's visible size fitted whole into a canvas.
//
// The browser gives the game a canvas of any shape; the game keeps its own
// visible size (its points) and is drawn as large as fits, centred, with
// bars on the two sides that are left over (showing the scene's backdrop,
// engine/letterbox_bars.h), as the desktop window does. The fit is made in
// the canvas's device pixels, so the picture is drawn at the screen's own
// resolution, not stretched from a smaller one.
//
// Pure arithmetic, no browser in here: the renderer takes its viewport from
// it and the input turns the page's touch places back into points with it;
// the page takes the visible size from the window's shape with it.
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

// The visible size a window gives the game, from its device pixels. Held
// upright, a phone or a tablet gives the game its screen, as the device's
// own view does: the visible size takes the window's shape, in device
// pixels, within the shapes the game plays at (gameShapeWithin,
// game_shape.h), and bars fill the rest. A window taller than
// --size takes is scaled down to that height, its shape kept. A window
// lying on its side (a desktop's), and one too small for --size, give none
// ({0, 0}): the game keeps its usual upright size, letterboxed.
Size visibleSizeOfTheWindow(Size windowPixels);

}  // namespace engine
