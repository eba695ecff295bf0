#include "engine/draw_list.h"

namespace engine {

void DrawList::clear() {
    vertices_.clear();
    batches_.clear();
}

void DrawList::addQuad(const Texture* texture, BlendMode blend, const Vertex (&corners)[4]) {
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend)
        batches_.push_back({texture, blend, vertices_.size(), 0});
    vertices_.insert(vertices_.end(), corners, corners + 4);
    ++batches_.back().quadCount;
}

}  // namespace engine
