// recording_bridge.h - a bridge for tests: remembers every call in order.
#pragma once

#include <string>
#include <vector>

#include "bridge/ads_share_bridge.h"

namespace bridge {

class RecordingBridge : public AdsShareBridge {
public:
    struct Call {
        std::string name;               // "showBanner", "hideBanner", "showFullScreenAd", "share"
        std::vector<std::string> args;  // as given; numbers in decimal
    };

    const std::vector<Call>& calls() const { return calls_; }
    int count(const std::string& name) const;

protected:
    void onShowBanner(int placement) override;
    void onHideBanner() override;
    void onShowFullScreenAd() override;
    void onShare(const std::string& title, const std::string& link, const std::string& text,
                 const std::string& caption, const std::string& picture) override;

private:
    std::vector<Call> calls_;
};

}  // namespace bridge
