#include "bridge/desktop_bridge.h"

#include "bridge/share_page.h"
#include "engine/log.h"

namespace bridge {

void DesktopBridge::onShowBanner(int placement) { engine::log("bridge: banner advertisement %d shown", placement); }

void DesktopBridge::onHideBanner() { engine::log("bridge: banner advertisement hidden"); }

void DesktopBridge::onShowFullScreenAd() { engine::log("bridge: full-screen advertisement shown"); }

void DesktopBridge::onShare(const std::string& title, const std::string& link, const std::string&,
                            const std::string&, const std::string& picture) {
    engine::log("bridge: share \"%s\" %s with picture %s", title.c_str(), link.c_str(), picture.c_str());
    if (!platform_.ask || !platform_.openUrl) return;
    const std::uint32_t seed = platform_.seed ? platform_.seed() : 0;
    askParentalGate(platform_.ask, seed, [openUrl = platform_.openUrl, url = sharePageUrl(link)](bool passed) {
        if (!passed) engine::log("bridge: the parental gate was not passed; nothing opened");
        else if (!openUrl(url)) engine::log("bridge: the share page could not be opened");
        else engine::log("bridge: the share page was opened in the browser");
    });
}

}  // namespace bridge
