// web_store.h - the key-value store's file, kept by the browser.
//
// The file lives in a folder of Emscripten's file system that IndexedDB
// backs (IDBFS; web_store.js). The folder is read in from IndexedDB before
// main() runs, so the store opens its file as from a disk, and is written
// back after every flush, in the background: a reload, or a browser closed
// and opened again, finds what was flushed. A browser that keeps nothing (a
// private window of some browsers, storage turned off) leaves the store in
// memory for the page's life; that is logged, and the game goes on.
#pragma once

#include <string>

namespace engine {

// The store's file; logs, the first time, what reading the folder in from
// IndexedDB found wrong.
std::string webStorePath();
// Writes the folder back to IndexedDB (for the store's after-write hook).
void persistWebStore();

}  // namespace engine
