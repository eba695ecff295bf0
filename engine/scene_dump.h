// scene_dump.h - the scene graph as JSON, for tools and tests.
//
// One object per node: "name" (the member name a screen gave it, else its
// class), "class", "picture" (the file it shows, or ""), "box" (its world
// bounding box [x, y, width, height] in design units), "opacity",
// "visible", "z" and "children" in drawing order.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {

class Node;

std::string dumpSceneJson(const Node& root, Size visibleSize);

}  // namespace engine
