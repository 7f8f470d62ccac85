// The page around the module: the first drawn frame, a failed start,
// leaving the page, vibration and the problem report's download.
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

  // The player's problem report, offered as a file: a Blob URL the page
  // follows as a download, let go once the browser has taken it.
  groove_js_download: function(name, text, length) {
    var blob = new Blob([HEAPU8.slice(text, text + length)], {type: 'text/plain'});
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
  },

  groove_js_vibrate: function(ms) {
    if (navigator.vibrate) {
      try { navigator.vibrate(ms); } catch (e) {}
    }
  },
});
