#include "bridge/recording_bridge.h"

namespace bridge {

int RecordingBridge::count(const std::string& name) const {
    const auto found = countsByName_.find(name);
    return found == countsByName_.end() ? 0 : found->second;
}

void RecordingBridge::remember(Call call) {
    ++countsByName_[call.name];
    calls_.push_back(std::move(call));
    if (calls_.size() > kRememberedCalls) calls_.pop_front();
}

void RecordingBridge::onShowBanner(int placement) { remember({"showBanner", {std::to_string(placement)}}); }

void RecordingBridge::onHideBanner() { remember({"hideBanner", {}}); }

void RecordingBridge::onShowFullScreenAd() { remember({"showFullScreenAd", {}}); }

void RecordingBridge::onShare(const std::string& title, const std::string& link, const std::string& text,
                              const std::string& caption, const std::string& picture) {
    remember({"share", {title, link, text, caption, picture}});
}

}  // namespace bridge
