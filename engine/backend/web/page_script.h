// page_script.h - what the game and the page's JavaScript tell each other.
//
// The page's script (site/page.js) reads the game through these, for its
// tests and for the player: Module.ccall("pedimora_scene_json", "string")
// gives the shown scene as scene_dump.h writes it, in design units, and
// pedimora_game_time the seconds of game time since launch, and
// pedimora_visible_size the game's visible size in points ("768x1024"); the
// standard output (the trace, with trace=1, and the scene dumps) and the
// standard error (the log) reach Module.print and Module.printErr line by
// line; Module.onFirstFrame() is called once the first frame is drawn, and
// Module.onFinished(exitCode) when a run ends (at --until, or at once on a
// bad option). The game asks Module.pedimoraFiles.firstFilesHere() whether
// the files of its first frame have arrived, and sceneReady(name) whether a
// screen's have (site/page.js). The browser parts'
// JavaScript writes to the engine's log through pedimora_web_log(text).
#pragma once

#include <string>

#include "engine/backend/game_run.h"
#include "engine/geometry.h"

namespace engine {

// The run the page's script reads (pedimora_scene_json and the others),
// from when it is made; it must outlive the page.
void showRunToPage(const GameRun* run);
// The page address's query, "?size=768x1024&trace=1", or "".
std::string pageQuery();
// The page's window in device pixels (its inner size times the device pixel
// ratio): the drawing buffer of the canvas that fills it.
Size pageWindowPixels();
// Calls Module.onFirstFrame(), when the page has set it.
void tellPageFirstFrame();
// Calls Module.onFinished(exitCode), when the page has set it.
void tellPageFinished(int exitCode);
// Whether every file of the scene's screen is in the program's file system
// (Platform::sceneReady); true when the page does not say.
bool pageHasSceneFiles(const std::string& sceneName);
// Whether the files of the first frame are (the first pack); true when the
// page does not say.
bool pageHasFirstFiles();

}  // namespace engine
