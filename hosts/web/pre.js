// Runs inside groove.js before main: the data folder from IndexedDB, the
// art decoded, the font loaded and the cameras counted, each holding main
// back until it is done; then the page's test hook.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('groove-data');
  FS.syncfs(true, function(err) {
    // Storage the browser will not give us (a private window): saves stay in memory.
    if (err) console.warn('groove: no IndexedDB, progress is kept for this visit only', err);
    removeRunDependency('groove-data');
  });

  // The asset package fills the file system in its own pre-run step, which
  // runs after this one: the art is read once every pre-run step is done.
  addRunDependency('groove-art');
  setTimeout(function() {
    GroovePainter.loadArt(function() { removeRunDependency('groove-art'); });
  }, 0);

  if (document.fonts && window.FontFace) {
    addRunDependency('groove-font');
    // The loader starts them (and the count of cameras) while the game downloads.
    var faces = window.grooveFonts ||
                [new FontFace('GrooveSans', 'url(fonts/GrooveSans.ttf)'),
                 new FontFace('GrooveSans', 'url(fonts/GrooveSans-Bold.ttf)', {weight: 'bold'})];
    Promise.all(faces.map(function(f) { return f.load(); })).then(function(loaded) {
      loaded.forEach(function(f) { document.fonts.add(f); });
    }, function(err) {
      console.warn('groove: the game font did not load, using the browser\'s', err);
    }).then(function() { removeRunDependency('groove-font'); });
  }

  if (navigator.mediaDevices && navigator.mediaDevices.enumerateDevices) {
    addRunDependency('groove-cameras');
    (window.grooveDevices || navigator.mediaDevices.enumerateDevices()).then(function(devices) {
      GrooveCamera.cameras = devices.filter(function(d) { return d.kind === 'videoinput'; }).length;
    }, function() {}).then(function() { removeRunDependency('groove-cameras'); });
  }
});

// The test hook: the runner's field paths, read and written, and where a UI
// object is on the page.
Module.grooveTest = {
  read: function(path) {
    return JSON.parse(Module.ccall('groove_web_read', 'string', ['string'], [path]));
  },
  write: function(path, value) {
    return Module.ccall('groove_web_write', 'string', ['string', 'string'],
                        [path, JSON.stringify(value)]);
  },
  locate: function(name) {
    return JSON.parse(Module.ccall('groove_web_locate', 'string', ['string'], [name]));
  },
  frameCost: function(quantile, gameOnly) {
    return Module.ccall('groove_web_frame_cost', 'number', ['number', 'number'],
                        [quantile, gameOnly ? 1 : 0]);
  },
  frameSamples: function() {
    return Module.ccall('groove_web_frame_samples', 'number', [], []);
  },
  audio: function() {
    var voices = GrooveSound.voices.filter(function(v) { return v; }).length;
    return {state: GrooveSound.audio ? GrooveSound.audio.state : 'none', voices: voices,
            clips: GrooveSound.clips.filter(function(c) { return c; }).length, maker: GrooveSound.maker};
  },
  storage: function() {
    return {flushes: GrooveStorage.flushes, flushing: GrooveStorage.flushing || GrooveStorage.flushAgain};
  },
};
