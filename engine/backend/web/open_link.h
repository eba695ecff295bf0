// open_link.h - a web address opened in a new tab, for the sharing bridge.
//
// The address is handed to the browser as it is, a string, never made into
// script. The new tab gets no hold on the game's page (no opener).
//
// Browsers open a tab only in answer to the player: within a touch's end, a
// click or a key, or a moment after one. The parental gate answers on a
// finger's touch down, which does not count; when the browser refuses then,
// the tab opens as that finger lifts. A tab the browser refuses even then
// is logged as "bridge: the browser did not open the new tab".
#pragma once

#include <string>

namespace engine {

// True when the tab opened, or will as the finger that is down lifts;
// false when the browser refused and no finger is down.
bool openLinkInNewTab(const std::string& url);

}  // namespace engine
