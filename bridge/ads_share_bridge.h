// ads_share_bridge.h - the game's calls to the advertising and sharing side.
//
// On a phone these reach the platform's advertisement and share dialogs; on
// the desktop they are logged, and tests record them. The game uses no
// result of any call. Each call is traced as "bridge CALL ARG..." (string
// arguments in double quotes) before the implementation runs. One question
// may be asked besides, untraced, as often as a screen likes: whether
// sharing is locked for now, so that the share button can show it.
//
//   bridge::current().showBanner(1);
#pragma once

#include <string>

namespace bridge {

class AdsShareBridge {
public:
    virtual ~AdsShareBridge() = default;

    // The banner advertisement; what `placement` means is the platform's.
    void showBanner(int placement);
    void hideBanner();
    void showFullScreenAd();
    // Opens a share dialog for the game.
    void share(const std::string& title, const std::string& link, const std::string& text,
               const std::string& caption, const std::string& picture);
    // Seconds of game time until a share can be answered again: more than 0
    // while a parental gate stays locked after wrong answers, 0 where the
    // bridge has none (a phone's share dialog, a recording).
    virtual double shareLockedFor() const { return 0; }

protected:
    virtual void onShowBanner(int placement) = 0;
    virtual void onHideBanner() = 0;
    virtual void onShowFullScreenAd() = 0;
    virtual void onShare(const std::string& title, const std::string& link, const std::string& text,
                         const std::string& caption, const std::string& picture) = 0;
};

// The bridge the game talks to. Until set, a desktop bridge.
AdsShareBridge& current();
// Installs the bridge (null goes back to the desktop one); the caller keeps
// it alive while it is installed.
void setCurrent(AdsShareBridge* bridge);

}  // namespace bridge
