// desktop_bridge.h - the bridge where there is no advertisement network and
// no share dialog of the system's (a computer, a headless run).
//
// Advertisement calls are written to the debug log. Sharing opens the social
// network's share page for the game's link, but only after a grown-up has
// passed the parental gate; a gate given up or locked opens nothing. The
// platform gives only the way to open a link; without one sharing is only
// logged. The gate may be answered long after share returns. Each link
// about to open is traced as `bridge openLink "URL"`, and the outcome logged:
// "bridge: the share page was opened" or "... could not be opened". Sharing
// is locked while the gate is.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bridge/ads_share_bridge.h"
#include "bridge/parental_gate.h"

namespace bridge {

// Opens a web address outside the game; false when it could not.
using OpenLink = std::function<bool(const std::string& url)>;

class DesktopBridge : public AdsShareBridge {
public:
    DesktopBridge() = default;
    DesktopBridge(OpenLink openLink, GateSettings gate);

    double shareLockedFor() const override;

protected:
    void onShowBanner(int placement) override;
    void onHideBanner() override;
    void onShowFullScreenAd() override;
    void onShare(const std::string& title, const std::string& link, const std::string& text,
                 const std::string& caption, const std::string& picture) override;

private:
    OpenLink openLink_;
    std::unique_ptr<ParentalGate> gate_;  // with openLink_ only
};

}  // namespace bridge
