// platform.h - what a backend gives the game: the platform contract.
//
// A backend fills in one Platform and hands it to the game run
// (game_run.h), which owns the launch order and the frame loop; nothing
// else of a backend is known to the engine. Every field is optional: an
// empty field means the default written beside it, so a headless run fills
// in three fields and a test may fill in none. The game run gives every
// empty field its default once, when it is built (withDefaults, below), and
// from then on calls each hook without asking whether it is there; a new
// backend may start from nothing and fill one hook at a time (the template
// in tests/backend/template_backend.cpp). All hooks are called on the main
// thread: by the game run, except store.written (by the store, after a
// flush) and openLink (by Application::openURL).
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
#include "engine/backend/run_options.h"
#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/view.h"

namespace engine {

struct Platform {
    // Folder of the game's pictures, sounds and particle files, looked up
    // by their exact names. "": "assets" in the working folder.
    std::string assetRoot;
    // Whether the platform has checked every file it puts under assetRoot
    // against the build that made the asset manifest (the browser checks
    // each pack by its SHA-256): the game then takes the manifest's word
    // for them and reads none again for its CRC-32, nor needs a picture's
    // file where the platform decodes the pictures itself. false: each file
    // is checked when first used (texture_cache.h).
    bool filesChecked = false;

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
    // The visible size in points, for a platform whose screen gives the
    // game its shape (the browser's window held upright); --size on the
    // command line still wins. {0, 0}: the command line's size (600x800
    // unless --size names one). The run plays at the largest of the game's
    // shapes within it (game_shape.h), which it logs.
    Size visibleSize;
    // Shows the surface, once, when launching has finished and before the
    // first frame is drawn, with the title of the director's view. Empty:
    // nothing to show.
    std::function<void(const std::string& title)> showSurface;

    // Draws the frames; positions are in points of the visible size, y up.
    struct Renderer {
        // Every renderer's whole duty is here; each renderer's header lists at
        // its top which of the choices below it makes (SdlRenderer,
        // WebGlRenderer). What draw, and capture, must honour:
        //
        // - Order and blending. Clear to black, then draw the list's batches in
        //   order, each with its texture (none: plain colour) times its vertices'
        //   colours, in its blend mode: Alpha mixes by the source's alpha,
        //   Additive adds the colour times its alpha (SDL's BLEND and ADD). The
        //   frame stays opaque.
        // - Trims. Texture coordinates run over the whole picture, also when its
        //   texture stores only a trimmed part (texture.h). Draw a trimmed
        //   picture either from a copy of the whole, its stored pixels in a
        //   transparent frame, or from the stored pixels alone with each quad cut
        //   to the part on them (clipToStoredPixels). Stored pixels kept at a
        //   lower resolution are stretched over the stored part with bilinear
        //   filtering.
        // - Pieces and wholes. Draw a picture added as pieces piece by piece; a
        //   renderer that places each quad on its own, rounding it to whole
        //   pixels (SDL's software renderer), would not land the pieces where the
        //   whole lands, and draws the whole quad from DrawList::wholes() in
        //   their place instead.
        // - Covers ask nothing more: the director has cut away what they hide
        //   (DrawList::dropHidden) before the list comes here, and the quads it
        //   cut are pieces of a whole like any other.
        // - Darkenings. Draw a darkening as the black veil it is, or, where a
        //   pixel may round by one step differently, skip it and darken the
        //   colours of every batch before it by its alpha (alike on a frame that
        //   starts black, as blending is linear), which fills no pixel more.
        // - Clip areas. Cut each batch to its clip area within the screen (a
        //   GPU's scissor), or draw its quads whole: quads wholly outside the
        //   area are not in the list, and a scene moving in covers the rest.
        // - Serial numbers. Make a picture's own copy (an SDL or GL texture) the
        //   first time it is drawn, keyed by the texture's serial number, never
        //   by its address, which a later texture may reuse; free the copy once
        //   the texture is gone, at the latest when the next frame is drawn. A
        //   picture whose copy cannot be made is logged by name, tried once, and
        //   its batches left out.
        // - Released pixels. Once the copy is made, release the texture's pixels,
        //   so that a picture is in memory once; a copy made again (a GPU context
        //   given back) decodes them again from the picture's file. TextureCopies
        //   (texture_copies.h) keeps the copies by these two rules.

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

// The platform with every empty field given the default written beside it
// (the virtual clock excepted: the run paces itself when clock is empty),
// and the visible size the run's, from the command line's where it names
// one. The game run calls it once, when it is built.
Platform withDefaults(Platform platform, const RunOptions& options);

}  // namespace engine
