// view.h - the surface the game is shown on.
//
// On the desktop the view is the window; the application creates it with
// its title when launching if the backend has not given the director one
// (headless runs give one at start). The context attributes are asked for
// before any surface exists and used when the window is made.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct ContextAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

class View {
public:
    static std::unique_ptr<View> create(std::string title) {
        return std::make_unique<View>(std::move(title));
    }
    explicit View(std::string title) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }

    static void setContextAttributes(const ContextAttributes& attributes);
    static ContextAttributes contextAttributes();

private:
    std::string title_;
};

}  // namespace engine
