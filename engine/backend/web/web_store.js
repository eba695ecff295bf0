// web_store.js - the key-value store's folder kept in the browser's
// IndexedDB (Emscripten's IDBFS), as an Emscripten JavaScript library; see
// web_store.h.
//
// Before main() runs the folder is mounted and read in from IndexedDB (the
// program's start waits for it), so the store opens its file as from a disk.
// A browser without IndexedDB, one whose reading fails, or one that does not
// answer within answerSeconds leaves the store without a file (web_store.h):
// an answer that comes later is let be. Each persist() writes the folder
// back; writes never overlap, and one asked for while another runs follows
// it. Module.onStoreSaved() is called after each write that reached
// IndexedDB.

mergeInto(LibraryManager.library, {
  $webStore__deps: ['$FS', '$IDBFS'],
  $webStore__postset: 'addOnPreRun(function() { webStore.readIn(); });',
  $webStore: {
    folder: '/store',
    // IndexedDB answers at once, or in a second on a phone busy starting
    // up; a player should not wait longer for a game that can play without.
    answerSeconds: 5,
    problem: '',      // why the folder is not kept; '' once IndexedDB backs it
    writing: false,
    writeAgain: false,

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
      FS.mount(IDBFS, {}, webStore.folder);
      addRunDependency('webStore');
      var answered = false;
      var answer = function(problem) {
        if (answered) return;
        answered = true;
        webStore.problem = problem;
        removeRunDependency('webStore');
      };
      var late = setTimeout(function() {
        answer('it did not answer within ' + webStore.answerSeconds + ' s');
      }, webStore.answerSeconds * 1000);
      FS.syncfs(true, function(error) {
        clearTimeout(late);
        answer(error ? webStore.describe(error) : '');
      });
    },

    describe: function(error) {
      return (error && (error.message || error.name)) || String(error);
    },

    persist: function() {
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
