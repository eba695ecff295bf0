// desktop_bridge.h - the bridge on a computer: there is no advertisement
// network or share dialog, so each call is written to the debug log.
#pragma once

#include "bridge/ads_share_bridge.h"

namespace bridge {

class DesktopBridge : public AdsShareBridge {
protected:
    void onShowBanner(int placement) override;
    void onHideBanner() override;
    void onShowFullScreenAd() override;
    void onShare(const std::string& title, const std::string& link, const std::string& text,
                 const std::string& caption, const std::string& picture) override;
};

}  // namespace bridge
