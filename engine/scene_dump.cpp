#include "engine/scene_dump.h"

#include <cstdio>

#include "engine/design_space.h"
#include "engine/node.h"

namespace engine {

namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

void dumpNode(const Node& node, Size visible, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const Size size = node.contentSize();
    const Rect world = node.nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
    const Vec2 origin = pointsToDesign(world.origin, visible);
    const Vec2 extent = pointsToDesign(Vec2(world.size.width, world.size.height), visible);
    char box[160];
    std::snprintf(box, sizeof box, "[%.1f, %.1f, %.1f, %.1f]", origin.x, origin.y, extent.x, extent.y);

    out += indent + "{\"name\": " + jsonString(node.name().empty() ? node.className() : node.name());
    out += ", \"class\": " + jsonString(node.className());
    out += ", \"picture\": " + jsonString(node.sourceFile());
    out += std::string(", \"box\": ") + box;
    out += ", \"opacity\": " + std::to_string(node.opacity());
    out += std::string(", \"visible\": ") + (node.isVisible() ? "true" : "false");
    out += ", \"z\": " + std::to_string(node.localZOrder());
    out += ", \"children\": [";
    const auto children = node.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        dumpNode(*children[i], visible, depth + 1, out);
    }
    out += children.empty() ? "]}" : "\n" + indent + "]}";
}

}  // namespace

std::string dumpSceneJson(const Node& root, Size visibleSize) {
    std::string out;
    dumpNode(root, visibleSize, 0, out);
    return out + "\n";
}

}  // namespace engine
