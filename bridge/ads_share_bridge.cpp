#include "bridge/ads_share_bridge.h"

#include "bridge/desktop_bridge.h"
#include "engine/trace.h"

namespace bridge {

namespace {
AdsShareBridge* installed = nullptr;

// Quotes a string argument for the trace, so empty ones stay visible.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}
}  // namespace

void AdsShareBridge::showBanner(int placement) {
    engine::trace("bridge showBanner %d", placement);
    onShowBanner(placement);
}

void AdsShareBridge::hideBanner() {
    engine::trace("bridge hideBanner");
    onHideBanner();
}

void AdsShareBridge::showFullScreenAd() {
    engine::trace("bridge showFullScreenAd");
    onShowFullScreenAd();
}

void AdsShareBridge::share(const std::string& title, const std::string& link, const std::string& text,
                           const std::string& caption, const std::string& picture) {
    engine::trace("bridge share %s %s %s %s %s", quoted(title).c_str(), quoted(link).c_str(),
                  quoted(text).c_str(), quoted(caption).c_str(), quoted(picture).c_str());
    onShare(title, link, text, caption, picture);
}

AdsShareBridge& current() {
    static DesktopBridge desktop;
    return installed ? *installed : desktop;
}

void setCurrent(AdsShareBridge* bridge) { installed = bridge; }

}  // namespace bridge
