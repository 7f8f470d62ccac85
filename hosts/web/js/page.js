// The page around the module: the first drawn frame, a failed start,
// leaving the page and vibration.
mergeInto(LibraryManager.library, {
  groove_js_first_frame__deps: ['$GroovePainter'],
  groove_js_first_frame: function() {
    if (Module.grooveFirstFrame) Module.grooveFirstFrame();
    GroovePainter.decodeRest();
  },

  groove_js_failed: function(why) {
    if (Module.grooveFailed) Module.grooveFailed(UTF8ToString(why));
  },

  // The page being left (closed, reloaded, navigated away): the game hears
  // it as the tab hidden, which saves the player's progress and flushes it
  // to IndexedDB, when no visibilitychange came first.
  groove_js_page_watch_leave: function() {
    window.addEventListener('pagehide', function() { Module['_groove_web_leave'](); });
  },

  groove_js_vibrate: function(ms) {
    if (navigator.vibrate) {
      try { navigator.vibrate(ms); } catch (e) {}
    }
  },
});
