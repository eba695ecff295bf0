#include "engine/backend/web/letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/game_shape.h"
#include "engine/backend/run_options.h"

namespace engine {

Letterbox fitLetterbox(int canvasWidth, int canvasHeight, Size visible) {
    Letterbox box;
    box.visible = visible;
    if (canvasWidth <= 0 || canvasHeight <= 0 || visible.width <= 0 || visible.height <= 0) return box;
    const float scale = std::min(canvasWidth / visible.width, canvasHeight / visible.height);
    // The side that fits exactly must fill the canvas exactly: rounding
    // could otherwise leave a one-pixel bar, or overflow by one.
    box.width = std::min(canvasWidth, static_cast<int>(std::lround(visible.width * scale)));
    box.height = std::min(canvasHeight, static_cast<int>(std::lround(visible.height * scale)));
    box.left = (canvasWidth - box.width) / 2;
    box.top = (canvasHeight - box.height) / 2;
    return box;
}

Vec2 Letterbox::toPoints(Vec2 canvasPixel) const {
    if (empty()) return {};
    const float x = (canvasPixel.x - static_cast<float>(left)) * visible.width / static_cast<float>(width);
    const float fromTop =
        (canvasPixel.y - static_cast<float>(top)) * visible.height / static_cast<float>(height);
    return {x, visible.height - fromTop};
}

Size visibleSizeOfTheWindow(Size window) {
    if (window.height <= window.width) return {};
    Size visible = gameShapeWithin(window);
    if (visible.height > kLargestVisibleSide) {
        const double scale = kLargestVisibleSide / static_cast<double>(visible.height);
        visible = Size(static_cast<float>(std::lround(visible.width * scale)),
                       static_cast<float>(kLargestVisibleSide));
    }
    if (visible.width < kSmallestVisibleSide) return {};
    return visible;
}

}  // namespace engine
