// platform.h - what a backend gives the game: the platform contract.
//
// A backend fills in one Platform and hands it to the game run
// (game_run.h), which owns the launch order and the frame loop; nothing
// else of a backend is known to the engine. Every field is optional: an
// empty field means the default written beside it, so a headless run fills
// in three fields and a test may fill in none. All hooks are called on the
// main thread: by the game run, except store.written (by the store, after
// a flush) and openLink (by Application::openURL).
//
//   Platform platform;
//   platform.assetRoot = "/usr/share/pedimora";
//   platform.openSurface = [&](const ContextAttributes& a) { return window.open(a); };
//   platform.renderer.draw = [&](const DrawList& list) { window.draw(list); };
//   platform.renderer.present = [&] { window.present(); };
//   platform.clock = [] { return secondsSinceBoot(); };
//   return runGame(std::move(platform), options, startUp);
//
// Input and lifecycle events are pushed, not polled: between two frames the
// backend calls GameRun::touch(), enterBackground(), enterForeground() and
// quit() as its events come (from its event queue, or from the page's
// callbacks in a browser), and each takes effect at once. A headless run
// pushes nothing; its touches come from the replay, inside the frame.
//
// Limits: one platform per run and one run at a time (the director and the
// application are process-wide). Whatever a hook captures must outlive the
// run; the backend closes what it opened once the run has returned.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio_driver.h"
#include "engine/draw_list.h"
#include "engine/image.h"
#include "engine/view.h"

namespace engine {

struct Platform {
    // Folder of the game's pictures, sounds and particle files, looked up
    // by their exact names. "": "assets" in the working folder.
    std::string assetRoot;

    // Where the key-value store lives between runs.
    struct Store {
        // Its file; the store writes it whole on every flush (a new file
        // renamed over the old). "": kept in memory, gone with the run.
        std::string path;
        // Called after each flush that wrote the file, for a platform whose
        // files do not last by themselves (the browser copies its file
        // system to IndexedDB here). Empty: the file is all there is.
        std::function<void()> written;
        // Why there is no path although the platform keeps a store (its
        // folder cannot be made), saying where it tried: the store logs
        // once that nothing will be kept, and lives in memory. "": path
        // says it all.
        std::string unkept;
    } store;

    // Makes the sound backend, once, after the surface is open and before
    // the director exists, with the asset root the sounds are under. The
    // director owns the driver and destroys it when the run ends, before
    // the backend closes its surface. Empty, or null returned: the game
    // plays silent on a RecordingAudioDriver.
    std::function<std::unique_ptr<AudioDriver>(const std::string& assetRoot)> openAudio;

    // Opens the window or canvas with the application's context attributes,
    // once, right after the start-up hook and before the sound and the
    // director; it stays hidden until showSurface. Returns false when there
    // is none (the platform says why on standard error): the run then ends
    // with exit code 1. Closed by the backend after the run. Empty: no
    // surface is needed (headless runs, tests).
    std::function<bool(const ContextAttributes&)> openSurface;
    // A view the platform has before launching (a phone's surface, a
    // headless run's), given to the director under this title. "": none,
    // and the application makes one when launching, with its own title.
    std::string viewTitle;
    // Shows the surface, once, when launching has finished and before the
    // first frame is drawn, with the title of the director's view. Empty:
    // nothing to show.
    std::function<void(const std::string& title)> showSurface;

    // Draws the frames; positions are in points of the visible size, y up.
    struct Renderer {
        // Clears to black and draws the list. Called once per frame that is
        // shown, after all of its ticks, just before present. Empty: no
        // frame is drawn (and no draw list is built).
        std::function<void(const DrawList&)> draw;
        // Shows what draw drew. Empty: nothing is shown.
        std::function<void()> present;
        // Draws the list where it is not shown and reads the pixels back
        // into *image (8-bit RGBA, rows from the top); false when it cannot.
        // Called for each --screenshot, right after the tick it names.
        // Empty: screenshots are logged as failed.
        std::function<bool(const DrawList&, Image* image)> capture;
    } renderer;

    // The parental gate's way out of the game: opens the share page; false
    // when it could not. Called through Application::openURL, from a touch
    // handler, once a grown-up has passed the gate. Empty: no link can be
    // opened.
    OpenLink openLink;

    // Whether every file the scene of this name needs has arrived, for a
    // platform that fetches the game's files while it plays (the browser
    // streams them in packs, screen by screen). Asked when a scene change
    // to it is requested, and then once a frame while it waits: meanwhile
    // the game stands still, takes no touch and shows its last frame, and
    // the platform shows how far the files have come (director.h). Empty:
    // every file is there from the start.
    std::function<bool(const std::string& sceneName)> sceneReady;

    // Seconds on a clock that never goes back, read once per frame; the run
    // steps the game by as many fixed ticks as have come due. Empty: a
    // virtual clock, on which every frame is exactly one tick.
    std::function<double()> clock;

    // The languages the player's system prefers, best first, as language
    // tags ("pt-BR", or a POSIX locale's "pt_BR.UTF-8"). Read once, when
    // the run opens, to choose the language of the grown-up's words
    // (languages.h), unless --lang names one. Empty: none known, and the
    // words are in English.
    std::vector<std::string> preferredLanguages;
};

}  // namespace engine
