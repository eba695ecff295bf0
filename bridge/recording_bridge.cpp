#include "bridge/recording_bridge.h"

#include <algorithm>

namespace bridge {

int RecordingBridge::count(const std::string& name) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.name == name; }));
}

void RecordingBridge::onShowBanner(int placement) { calls_.push_back({"showBanner", {std::to_string(placement)}}); }

void RecordingBridge::onHideBanner() { calls_.push_back({"hideBanner", {}}); }

void RecordingBridge::onShowFullScreenAd() { calls_.push_back({"showFullScreenAd", {}}); }

void RecordingBridge::onShare(const std::string& title, const std::string& link, const std::string& text,
                              const std::string& caption, const std::string& picture) {
    calls_.push_back({"share", {title, link, text, caption, picture}});
}

}  // namespace bridge
