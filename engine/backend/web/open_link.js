// open_link.js - the browser side of open_link.h, as an Emscripten
// JavaScript library.

mergeInto(LibraryManager.library, {
  $webLink__postset: 'webLink.watchFingers();',
  $webLink: {
    fingersDown: 0,
    waiting: null,  // the address to open as the finger that is down lifts

    watchFingers: function() {
      var count = function(event) { webLink.fingersDown = event.touches.length; };
      ['touchstart', 'touchend', 'touchcancel'].forEach(function(type) {
        document.addEventListener(type, count, {capture: true, passive: true});
      });
      // After the count, so the lifting finger's own end is the answer.
      document.addEventListener('touchend', function() {
        if (webLink.waiting === null) return;
        var url = webLink.waiting;
        webLink.waiting = null;
        if (!webLink.open(url)) {
          ccall('pedimora_web_log', null, ['string'], ['bridge: the browser did not open the new tab']);
        }
      }, {capture: true, passive: true});
    },

    open: function(url) {
      var tab = window.open(url, '_blank');
      if (!tab) return false;
      tab.opener = null;
      return true;
    },
  },

  pedimora_open_link__deps: ['$webLink'],
  pedimora_open_link: function(url) {
    url = UTF8ToString(url);
    if (webLink.open(url)) return 1;
    if (webLink.fingersDown === 0) return 0;
    webLink.waiting = url;
    return 1;
  },
});
