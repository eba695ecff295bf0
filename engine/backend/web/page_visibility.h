// page_visibility.h - the page hidden and shown again.
//
// A tab switched away from, a browser minimised or a phone locked hides the
// page; that is the browser's way of sending an app to the background, and
// showing the page again brings it back. The callbacks run on the main
// thread, once per change: hidden, then shown, never twice in a row.
#pragma once

#include <functional>

namespace engine {

class PageVisibility {
public:
    // Listens until destroyed. A page that starts hidden (opened in a
    // background tab) calls onHidden at once.
    PageVisibility(std::function<void()> onHidden, std::function<void()> onShown);
    ~PageVisibility();
    PageVisibility(const PageVisibility&) = delete;
    PageVisibility& operator=(const PageVisibility&) = delete;

    // For the callback of html5.h.
    void changed(bool hidden);

private:
    std::function<void()> onHidden_, onShown_;
    bool hidden_ = false;
};

}  // namespace engine
