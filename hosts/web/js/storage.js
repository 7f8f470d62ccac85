// The data folder's persistence: /data is IndexedDB (IDBFS), read before the
// game starts (pre.js) and flushed after every save, one flush at a time.
// When the page is hidden or left, the folder's files are put into IndexedDB
// at once, in one transaction begun in the event itself: a page closed right
// after cannot wait for a flush's round trips.
mergeInto(LibraryManager.library, {
  $GrooveStorage__deps: ['$FS', '$IDBFS'],
  $GrooveStorage: {
    // IndexedDB: one flush in flight; a save during it is flushed after it.
    flushing: false,
    flushAgain: false,
    flushes: 0,
    // While the page is being hidden or left, saves wait for putNow: a flush
    // begun first would hold IndexedDB with its reads until the page is gone.
    holding: false,
    flush: function() {
      if (GrooveStorage.holding) return;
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
    // Every file of /data put as IDBFS keeps it, without reading IndexedDB
    // first; removed files are left to the next flush. Without the database
    // open yet, a plain flush.
    putNow: function() {
      GrooveStorage.holding = false;
      var db = IDBFS.dbs['/data'];
      if (!db) { GrooveStorage.flush(); return; }
      try {
        var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        FS.readdir('/data').forEach(function(name) {
          if (name === '.' || name === '..') return;
          IDBFS.loadLocalEntry('/data/' + name, function(err, entry) {
            if (!err && entry.contents) store.put(entry, '/data/' + name);
          });
        });
        tx.onerror = function(e) { console.error('groove: cannot store the save in IndexedDB', e); };
        if (tx.commit) tx.commit();
      } catch (e) {
        console.error('groove: cannot store the save in IndexedDB', e);
      }
    },
  },

  groove_js_storage_flush__deps: ['$GrooveStorage'],
  groove_js_storage_flush: function() {
    GrooveStorage.flush();
  },

  groove_js_storage_hold__deps: ['$GrooveStorage'],
  groove_js_storage_hold: function() {
    GrooveStorage.holding = true;
  },

  groove_js_storage_put_now__deps: ['$GrooveStorage'],
  groove_js_storage_put_now: function() {
    GrooveStorage.putNow();
  },
});
