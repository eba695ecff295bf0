#include "engine/view.h"

namespace engine {

namespace {
ContextAttributes& attributes() {
    static ContextAttributes value;
    return value;
}
}  // namespace

void View::setContextAttributes(const ContextAttributes& value) { attributes() = value; }

ContextAttributes View::contextAttributes() { return attributes(); }

}  // namespace engine
