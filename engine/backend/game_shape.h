// game_shape.h - the shapes the game plays at: upright, from the design's
// 3:4 to a tall phone's 9:16.
//
// The screens stretch their layout to the visible size on each axis and
// size round things by the mean of the two ratios, so the further a shape
// lies from 3:4, the further a round button's box reaches past its design
// place: past 9:16 (a 19.5:9 phone) and on a screen lying on its side,
// buttons reach off the screen and over each other. Every run keeps the
// game within these shapes: the window and headless runs from --size, the
// browser from its window, each letterboxing what is left over.
#pragma once

#include "engine/geometry.h"

namespace engine {

// Height over width, at the two ends.
constexpr double kSquarestGameShape = 4.0 / 3.0;
constexpr double kTallestGameShape = 16.0 / 9.0;

// The largest size of a shape the game plays at that fits in `room`, in
// whole points: room itself when its shape is one, else as high as a room
// too wide, as wide as a room too tall (2048x1536 gives 1152x1536, 390x844
// gives 390x693). An empty room gives an empty size.
Size gameShapeWithin(Size room);

}  // namespace engine
