#include "engine/backend/web/page_script.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>

#include "engine/log.h"

namespace {

const engine::GameRun* shownRun = nullptr;

// The game, once the run has made it; null before.
const engine::GameRun* shownGame() { return shownRun != nullptr && shownRun->hasGame() ? shownRun : nullptr; }

EM_JS(char*, queryOfThePage, (), { return allocateUTF8(window.location.search); });

// The game's screen is the canvas's box: the window less a phone's safe-area
// insets (page.css), the whole window elsewhere.
EM_JS(double, windowWidthInPixels, (),
      { return document.getElementById('canvas').getBoundingClientRect().width * window.devicePixelRatio; });
EM_JS(double, windowHeightInPixels, (),
      { return document.getElementById('canvas').getBoundingClientRect().height * window.devicePixelRatio; });

EM_JS(void, callOnFirstFrame, (), {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
});

EM_JS(int, askSceneReady, (const char* sceneName), {
    var files = Module['pedimoraFiles'];
    return files ? files['sceneReady'](UTF8ToString(sceneName)) : 1;
});

EM_JS(int, askFirstFilesHere, (), {
    var files = Module['pedimoraFiles'];
    return files ? files['firstFilesHere']() : 1;
});

EM_JS(void, callOnFinished, (int exitCode), {
    if (Module['onFinished']) Module['onFinished'](exitCode);
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pedimora_web_log(const char* text) { engine::log("%s", text); }

// The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* pedimora_scene_json() {
    static std::string json;
    const engine::GameRun* game = shownGame();
    json = game != nullptr ? game->shownSceneDump() : "null";
    return json.c_str();
}

// "WIDTHxHEIGHT" in points; "0x0" before the game has started. The text
// lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* pedimora_visible_size() {
    static std::string text;
    const engine::GameRun* game = shownGame();
    const engine::Size visible = game != nullptr ? game->visibleSize() : engine::Size();
    text = std::to_string(std::lround(visible.width)) + "x" + std::to_string(std::lround(visible.height));
    return text.c_str();
}

// Seconds of game time; -1 before the game has started.
EMSCRIPTEN_KEEPALIVE double pedimora_game_time() {
    const engine::GameRun* game = shownGame();
    return game != nullptr ? game->gameTime() : -1;
}

}  // extern "C"

namespace engine {

void showRunToPage(const GameRun* run) { shownRun = run; }

std::string pageQuery() {
    char* query = queryOfThePage();
    std::string text = query;
    std::free(query);
    return text;
}

Size pageWindowPixels() {
    return Size(static_cast<float>(std::lround(windowWidthInPixels())),
                static_cast<float>(std::lround(windowHeightInPixels())));
}

void tellPageFirstFrame() { callOnFirstFrame(); }

void tellPageFinished(int exitCode) { callOnFinished(exitCode); }

bool pageHasSceneFiles(const std::string& sceneName) { return askSceneReady(sceneName.c_str()) != 0; }

bool pageHasFirstFiles() { return askFirstFilesHere() != 0; }

}  // namespace engine
