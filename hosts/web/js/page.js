// The page around the module: the first drawn frame, a failed start and
// vibration.
mergeInto(LibraryManager.library, {
  groove_js_first_frame: function() {
    if (Module.grooveFirstFrame) Module.grooveFirstFrame();
  },

  groove_js_failed: function(why) {
    if (Module.grooveFailed) Module.grooveFailed(UTF8ToString(why));
  },

  groove_js_vibrate: function(ms) {
    if (navigator.vibrate) {
      try { navigator.vibrate(ms); } catch (e) {}
    }
  },
});
