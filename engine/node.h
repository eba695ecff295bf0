// node.h - the scene graph's element: a transformed box with children.
//
// A node has a position in its parent's space, an anchor point (0..1 of its
// content size; the point that sits at the position and that scaling and
// rotation turn around), scale x/y, a clockwise rotation in degrees, an
// opacity 0-255 of its own (not passed on to children), a visibility (an
// invisible node hides its children too) and a z-order among its siblings.
// Children are placed in the parent's own unscaled space, origin at the
// parent's bottom-left corner, and are drawn in z-order, then in the order
// they were added; negative z draws behind the parent.
//
// The parent owns its children. Actions and one-shot calls run only while
// the node is part of the running scene ("running"); they wait while it is
// not, pending calls are dropped when it leaves, and both end with the node.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/geometry.h"
#include "engine/scheduler.h"
#include "engine/transform.h"

namespace engine {

class Action;
class DrawList;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create();

    // --- tree -------------------------------------------------------------
    // Takes ownership of the child and returns it, typed as it was given.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder = 0) {
        T* raw = child.get();
        attachChild(std::unique_ptr<Node>(std::move(child)), zOrder);
        return raw;
    }
    Node* parent() const { return parent_; }
    // In drawing order: z-order, then order of addition.
    std::vector<Node*> children() const;
    int localZOrder() const { return zOrder_; }

    // The member name a screen gives its node ("playButton", "toolSprite[3]").
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }
    // What kind of node this is, for scene dumps.
    virtual const char* className() const { return "Node"; }
    // The file whose contents the node shows (a picture, a particle file);
    // empty for plain nodes. For scene dumps.
    virtual std::string sourceFile() const { return {}; }

    // --- geometry ---------------------------------------------------------
    void setPosition(Vec2 position) { position_ = position; }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
    Vec2 anchorPoint() const { return anchor_; }
    void setContentSize(Size size) { contentSize_ = size; }
    Size contentSize() const { return contentSize_; }
    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float sx) { scaleX_ = sx; }
    void setScaleY(float sy) { scaleY_ = sy; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float clockwiseDegrees) { rotation_ = clockwiseDegrees; }
    float rotation() const { return rotation_; }

    void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t opacity() const { return opacity_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    // The node's content box as it is scaled, rotated and moved now, as an
    // axis-aligned box in the parent's space.
    Rect boundingBox() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // --- actions ----------------------------------------------------------
    // Starts the action on this node; the action manager owns it from now on.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    std::size_t numberOfRunningActions() const;

    // --- one-shot calls ---------------------------------------------------
    // Calls this->method(delay) once, delay seconds from now. While a call of
    // the same method on this node is pending, another request changes
    // nothing: no second call, and the pending call keeps its time.
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        static_assert(std::is_base_of_v<Node, T>, "scheduleOnce takes a method of a node");
        T* self = static_cast<T*>(this);
        scheduler().scheduleOnce(this, CallKey::of(method), delay,
                                 [self, method](float elapsed) { (self->*method)(elapsed); });
    }
    bool isScheduled(const CallKey& key) const;
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(CallKey::of(method));
    }

    // --- life in the running scene ---------------------------------------
    // Called when the node (with its subtree) joins / leaves the running
    // scene. Overrides must call the base version.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // --- drawing ----------------------------------------------------------
    // Draws this node and its subtree; parentToWorld places the parent.
    void visit(DrawList& drawList, const AffineTransform& parentToWorld);

protected:
    // Draws the node itself; nodeToWorld is its full transform.
    virtual void draw(DrawList& drawList, const AffineTransform& nodeToWorld);
    // Layers and scenes place their origin at the position, whatever the anchor.
    void setIgnoresAnchorForPosition(bool ignores) { ignoresAnchor_ = ignores; }

private:
    static Scheduler& scheduler();
    void attachChild(std::unique_ptr<Node> child, int zOrder);

    struct Child {
        std::unique_ptr<Node> node;
        int zOrder;
        std::uint64_t arrival;
    };
    Node* parent_ = nullptr;
    std::vector<Child> children_;
    std::uint64_t nextArrival_ = 0;
    std::string name_;
    int zOrder_ = 0;

    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    bool ignoresAnchor_ = false;
    bool running_ = false;
};

}  // namespace engine
