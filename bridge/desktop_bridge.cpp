#include "bridge/desktop_bridge.h"

#include "bridge/share_page.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace bridge {

DesktopBridge::DesktopBridge(OpenLink openLink, GateSettings gate) : openLink_(std::move(openLink)) {
    if (openLink_) gate_ = std::make_unique<ParentalGate>(std::move(gate));
}

double DesktopBridge::shareLockedFor() const { return gate_ ? gate_->lockedFor() : 0; }

void DesktopBridge::onShowBanner(int placement) {
    engine::log("bridge: banner advertisement %d shown", placement);
}

void DesktopBridge::onHideBanner() { engine::log("bridge: banner advertisement hidden"); }

void DesktopBridge::onShowFullScreenAd() { engine::log("bridge: full-screen advertisement shown"); }

void DesktopBridge::onShare(const std::string& title, const std::string& link, const std::string&,
                            const std::string&, const std::string& picture) {
    engine::log("bridge: share \"%s\" %s with picture %s", title.c_str(), link.c_str(), picture.c_str());
    if (!gate_) return;
    gate_->ask([openLink = openLink_, url = sharePageUrl(link)] {
        // Percent-encoded, so there is nothing to escape inside the quotes.
        engine::trace("bridge openLink \"%s\"", url.c_str());
        if (openLink(url))
            engine::log("bridge: the share page was opened");
        else
            engine::log("bridge: the share page could not be opened");
    });
}

}  // namespace bridge
