// desktop_bridge.h - the bridge on a computer.
//
// There is no advertisement network: those calls are written to the debug
// log. Sharing opens the social network's share page for the game's link in
// the user's browser, but only after a grown-up has passed the parental gate;
// a failed or cancelled gate opens nothing. Showing the question and the
// browser are the platform's, given as the hooks below; without them sharing
// is only logged. The question may be answered long after share returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "bridge/ads_share_bridge.h"
#include "bridge/parental_gate.h"

namespace bridge {

struct DesktopPlatform {
    AskQuestion ask;                                  // shows the gate's question
    std::function<bool(const std::string&)> openUrl;  // opens a web address in the browser
    std::function<std::uint32_t()> seed;              // a new question each time
};

class DesktopBridge : public AdsShareBridge {
public:
    DesktopBridge() = default;
    explicit DesktopBridge(DesktopPlatform platform) : platform_(std::move(platform)) {}

protected:
    void onShowBanner(int placement) override;
    void onHideBanner() override;
    void onShowFullScreenAd() override;
    void onShare(const std::string& title, const std::string& link, const std::string& text,
                 const std::string& caption, const std::string& picture) override;

private:
    DesktopPlatform platform_;
};

}  // namespace bridge
