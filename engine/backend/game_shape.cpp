#include "engine/backend/game_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

Size gameShapeWithin(Size room) {
    const double height = std::min<double>(room.height, room.width * kTallestGameShape);
    const double width = std::min<double>(room.width, height / kSquarestGameShape);
    return {static_cast<float>(std::lround(width)), static_cast<float>(std::lround(height))};
}

}  // namespace engine
