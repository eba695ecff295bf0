// letterbox_bars.h - what the letterbox's bars show: each scene's backdrop
// running on past the game's area.
//
// On a screen of another shape than the game's, the game's area sits in the
// middle and bars fill the two sides left over. The bars show the backdrops
// that the draw list names (DrawList::addBackdrop), mirrored at each edge of
// their picture as still water mirrors the shore: the picture meets itself
// at the edge with no seam, whatever it shows there, and it goes on so, a
// mirrored picture after each whole one, as far as a bar reaches.
//
// A backdrop reaches into the bars past the edges of the game's area that
// its picture has reached: a scene moving in brings its bars with it, and
// the one it covers keeps its own on the side the new one has not reached.
// The darkenings (a fade through black) darken the bars as they darken the
// game's area. Nothing else reaches the bars: a renderer draws the game's
// list within the game's area alone, and what shows in the bars is never
// touched (a touch there stays a point outside the visible area, as it
// ever was).
//
// Pure arithmetic on draw lists, the same for every renderer and for --stats.
#pragma once

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace engine {

// A screen of size `screen` centred on the game's area of size `visible`,
// in the game's points: the visible area is (0,0)-(visible) within it.
Rect screenAround(Size visible, Size screen);

// What the bars show of the game's draw list: the backdrops' parts beyond
// the game's area, within the screen, and the darkenings over the bars.
// Positions are from the screen's own bottom-left corner, so that a
// renderer draws the list over its whole surface as it draws a game's list
// over the game's area. Empty when the screen is no larger than the game's
// area, or the list names no backdrop.
DrawList letterboxBars(const DrawList& game, Size visible, Rect screen);

}  // namespace engine
