// A new backend before any of it is written: the whole platform contract
// (engine/backend/platform.h) with every field left empty, each beside the
// default the game run gives it. Start a backend from a copy of this file
// and fill in one hook at a time; each one filled replaces its default,
// and the game plays all along. As it is, it plays the whole game on the
// virtual clock, and its trace is the headless run's word for word
// (template_backend_plays_as_headless.sh).
#include "app/game_entry.h"
#include "engine/backend/game_run.h"
#include "engine/backend/platform.h"

namespace {

engine::Platform templatePlatform() {
    engine::Platform platform;
    platform.assetRoot = "";              // "assets" in the working folder
    platform.store.path = "";             // the store kept in memory, gone with the run
    platform.store.written = nullptr;     // the file is all there is
    platform.store.unkept = "";           // the path says it all
    platform.openAudio = nullptr;         // silent, on a recording driver
    platform.openSurface = nullptr;       // no surface is needed
    platform.viewTitle = "";              // the application makes its own view
    platform.visibleSize = {};            // the command line's size
    platform.showSurface = nullptr;       // nothing to show
    platform.renderer.draw = nullptr;     // no frame drawn, no draw list built
    platform.renderer.present = nullptr;  // nothing shown
    platform.renderer.capture = nullptr;  // every --screenshot fails
    platform.openLink = nullptr;          // no link can be opened
    platform.sceneReady = nullptr;        // every file is there from the start
    platform.clock = nullptr;             // the virtual clock: one tick a frame
    platform.preferredLanguages = {};     // none known: the words in English
    return platform;
}

}  // namespace

// A backend whose frames come from its own event loop drives a GameRun
// instead, pushing its events between frames (game_run.h).
int main(int argc, char** argv) {
    return playGame({argv, argv + argc},
                    [](const engine::RunOptions& options, const engine::StartUpHook& startUp) {
                        return engine::runGame(templatePlatform(), options, startUp);
                    });
}
