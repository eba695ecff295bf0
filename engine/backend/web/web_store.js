// web_store.js - the key-value store's folder kept in the browser's
// IndexedDB (Emscripten's IDBFS), as an Emscripten JavaScript library; see
// web_store.h.
//
// Before main() runs the folder is mounted and read in from IndexedDB (the
// program's start waits for it), so the store opens its file as from a disk.
// Each persist() writes the folder back; writes never overlap, and one asked
// for while another runs follows it. Module.onStoreSaved() is called after
// each write that reached IndexedDB.

mergeInto(LibraryManager.library, {
  $webStore__deps: ['$FS', '$IDBFS'],
  $webStore__postset: 'addOnPreRun(function() { webStore.readIn(); });',
  $webStore: {
    folder: '/store',
    problem: '',      // what reading in found, told to the log once the program runs
    writing: false,
    writeAgain: false,

    kept: false,      // IndexedDB backs the folder

    // Emscripten's IDBFS aborts the whole program on a browser without
    // IndexedDB (storage turned off, some private windows): such a browser
    // gets a folder in memory instead.
    readIn: function() {
      FS.mkdir(webStore.folder);
      var available = typeof indexedDB !== 'undefined' ||
          (typeof window === 'object' && (window.indexedDB || window.mozIndexedDB || window.webkitIndexedDB));
      if (!available) {
        webStore.problem = 'this browser has no IndexedDB';
        return;
      }
      webStore.kept = true;
      FS.mount(IDBFS, {}, webStore.folder);
      addRunDependency('webStore');
      FS.syncfs(true, function(error) {
        if (error) webStore.problem = webStore.describe(error);
        removeRunDependency('webStore');
      });
    },

    describe: function(error) {
      return (error && (error.message || error.name)) || String(error);
    },

    persist: function() {
      if (!webStore.kept) return;
      if (webStore.writing) {
        webStore.writeAgain = true;
        return;
      }
      webStore.writing = true;
      FS.syncfs(false, function(error) {
        webStore.writing = false;
        if (error) {
          ccall('pedimora_web_log', null, ['string'],
                ['store: the browser did not keep it (' + webStore.describe(error) + ')']);
        } else if (!webStore.writeAgain && Module['onStoreSaved']) {
          Module['onStoreSaved']();
        }
        if (webStore.writeAgain) {
          webStore.writeAgain = false;
          webStore.persist();
        }
      });
    },
  },

  pedimora_store_folder__deps: ['$webStore'],
  pedimora_store_folder: function() { return allocateUTF8(webStore.folder); },
  pedimora_store_read_problem__deps: ['$webStore'],
  pedimora_store_read_problem: function() { return allocateUTF8(webStore.problem); },
  pedimora_store_persist__deps: ['$webStore'],
  pedimora_store_persist: function() { webStore.persist(); },
});
