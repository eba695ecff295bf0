// page_run.h - the game played in the page: the browser's platform.
//
// Fills in the platform contract (platform.h) with the browser's parts and
// drives the game run (game_run.h) from the page's frame callback:
//   surface, renderer  the canvas "#canvas", drawn with WebGL (webgl_renderer.h)
//   visible size       the window's shape while it is upright, unless the
//                      address names a size
//   sound              Web Audio (web_audio_driver.h)
//   store              a file in IndexedDB (web_store.h)
//   open a link        a new tab (open_link.h)
//   clock              the page's clock, one frame per displayed frame
//   events             touches and the mouse (web_input.h), the page hidden
//                      and shown (page_visibility.h) as background and
//                      foreground, when the page also goes silent
// The page's script reads the run, and hears when it ends (page_script.h).
//
// With --headless the clock is virtual, as in the desktop's headless runs:
// ticks as fast as the page allows, nothing drawn but screenshots, no sound,
// no touches but the replay's, the store in memory, links only traced.
#pragma once

#include "engine/backend/game_run.h"
#include "engine/backend/run_options.h"

namespace engine {

// Returns at once, 0 when the run started: the page's frames then play the
// game until --until, or for as long as the page is open. Otherwise the
// run's exit code (no WebGL, a replay or record file that cannot be used).
int runInPage(const RunOptions& options, const StartUpHook& startUp);

}  // namespace engine
