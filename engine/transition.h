// transition.h - animated replacement of one scene by the next.
//
//   director->replaceScene(fadeThroughBlack(1.0, LevelScreen::createScene()));
//
// A transition is a scene that shows the outgoing scene and the incoming one
// for its duration. The incoming scene joins the running scene when the
// transition starts, so its actions and calls run during it; the outgoing
// scene leaves when it ends. No touch reaches either scene meanwhile.
// Scenes are opaque: a scene moving in hides all that it covers, so only
// the part of the outgoing scene still in sight is drawn (draw_list.h).
#pragma once

#include <memory>

#include "engine/scene.h"

namespace engine {

enum class TransitionKind {
    FadeThroughBlack,  // the old scene fades to black, then the new one fades in
    MoveInFromBottom,  // the new scene slides up over the old one
    MoveInFromRight,   // the new scene slides in from the right over the old one
};

class TransitionScene : public Scene {
public:
    TransitionScene(TransitionKind kind, double seconds, std::unique_ptr<Scene> incoming);
    ~TransitionScene() override;

    TransitionKind kind() const { return kind_; }
    // "fade", "move-in-bottom" or "move-in-right", as traces name it.
    const char* kindName() const;
    double duration() const { return duration_; }
    Scene* incoming() const { return incoming_.get(); }
    const char* className() const override { return "TransitionScene"; }

    // Director's side: takes the outgoing scene and lets the incoming enter.
    void begin(std::unique_ptr<Scene> outgoing);
    void advance(double dt);
    bool isFinished() const;
    // Lets the outgoing scene leave, destroys it and hands out the incoming.
    std::unique_ptr<Scene> finish();

protected:
    void draw(DrawList& drawList, const AffineTransform& nodeToWorld) override;

private:
    TransitionKind kind_;
    double duration_;
    double elapsed_ = 0;
    std::unique_ptr<Scene> incoming_;
    std::unique_ptr<Scene> outgoing_;
};

std::unique_ptr<TransitionScene> fadeThroughBlack(double seconds, std::unique_ptr<Scene> incoming);
std::unique_ptr<TransitionScene> moveInFromBottom(double seconds, std::unique_ptr<Scene> incoming);
std::unique_ptr<TransitionScene> moveInFromRight(double seconds, std::unique_ptr<Scene> incoming);

}  // namespace engine
