// web_store.h - the key-value store's file, kept by the browser.
//
// The file lives in a folder of Emscripten's file system that IndexedDB
// backs (IDBFS; web_store.js). The folder is read in from IndexedDB before
// main() runs, so the store opens its file as from a disk, and is written
// back after every flush, in the background: a reload, or a browser closed
// and opened again, finds what was flushed. A browser that keeps nothing (a
// private window of some browsers, storage turned off), fails to read the
// folder in, or does not answer within a few seconds gives the store no
// file: it keeps its values in memory for the page's life and logs why once,
// the game goes on, and what IndexedDB holds is never written over by a
// store that could not read it.
#pragma once

#include "engine/backend/platform.h"

namespace engine {

// The store's place for the platform: its file and the hook that writes the
// folder back to IndexedDB after each flush, or why there is none.
Platform::Store webStore();

}  // namespace engine
