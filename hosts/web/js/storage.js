// The data folder's persistence: /data is IndexedDB (IDBFS), read before the
// game starts (pre.js) and flushed after every save, one flush at a time.
mergeInto(LibraryManager.library, {
  $GrooveStorage__deps: ['$FS'],
  $GrooveStorage: {
    // IndexedDB: one flush in flight; a save during it is flushed after it.
    flushing: false,
    flushAgain: false,
    flushes: 0,
    flush: function() {
      if (GrooveStorage.flushing) { GrooveStorage.flushAgain = true; return; }
      GrooveStorage.flushing = true;
      FS.syncfs(false, function(err) {
        GrooveStorage.flushing = false;
        if (err) console.error('groove: cannot store the save in IndexedDB', err);
        else GrooveStorage.flushes++;
        if (GrooveStorage.flushAgain) {
          GrooveStorage.flushAgain = false;
          GrooveStorage.flush();
        }
      });
    },
  },

  groove_js_storage_flush__deps: ['$GrooveStorage'],
  groove_js_storage_flush: function() {
    GrooveStorage.flush();
  },
});
