// Runs inside groove.js before main: the data folder from IndexedDB, the
// font loaded and the cameras counted, each holding main back until it is
// done; then the page's test hook. (The art is decoded as the game draws it:
// js/painter.js.)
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

  // The page's loader (page/loader.js), which starts groove.js, started the
  // font's loading and the count of cameras while the game downloaded,
  // wherever the browser has them.
  if (window.grooveFonts) {
    addRunDependency('groove-font');
    Promise.all(window.grooveFonts.map(function(f) { return f.load(); })).then(function(loaded) {
      loaded.forEach(function(f) { document.fonts.add(f); });
    }, function(err) {
      console.warn('groove: the game font did not load, using the browser\'s', err);
    }).then(function() { removeRunDependency('groove-font'); });
  }

  if (window.grooveDevices) {
    addRunDependency('groove-cameras');
    window.grooveDevices.then(function(devices) {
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
  // The state digest of the last frame, "digest FRAME HEX" as --digest prints it.
  digest: function() {
    return JSON.parse(Module.ccall('groove_web_digest', 'string', [], []));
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
  // The painter: which one, its last frame's draw calls, its lost and
  // restored contexts, and the drawing density.
  painter: function() {
    var p = GroovePainter.active, d = GrooveLayout.density;
    return p ? {kind: p.kind, frame: p.frame, drawCalls: p.drawCalls, lost: p.lost,
                restores: p.restores, uploads: p.uploads, overdraw: p.overdraw, scale: GrooveLayout.layout.scale, lowered: d.lowered,
                raised: d.raised} : null;
  },
  // The WebGL context lost (`lose` true) or given back, as a phone does.
  loseContext: function(lose) {
    var p = GroovePainter.active;
    if (lose) Module.grooveTest.losing = p && p.gl && p.gl.getExtension('WEBGL_lose_context');
    var ext = Module.grooveTest.losing;
    if (!ext) return false;
    if (lose) ext.loseContext(); else ext.restoreContext();
    return true;
  },
  losing: null,
  // A summary of the next frame drawn on the page, from every 97th pixel:
  // the share that is not the clear colour and the number of colours.
  nextFrame: function() {
    return new Promise(function(resolve) {
      GroovePainter.afterPaint = function(painter) {
        var px = painter.pixels(), last = GroovePainter.last, d = px.data;
        var clear = [last.r, last.g, last.b].map(function(v) { return Math.round(v * 255); });
        var painted = 0, samples = 0, colours = new Set();
        for (var i = 0; i < d.length; i += 4 * 97) {
          samples++;
          if (Math.abs(d[i] - clear[0]) + Math.abs(d[i + 1] - clear[1]) + Math.abs(d[i + 2] - clear[2]) > 6)
            painted++;
          colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        }
        resolve({kind: painter.kind, frame: painter.frame, painted: painted / samples,
                 colours: colours.size, w: px.w, h: px.h});
      };
    });
  },
  // The last frame's records painted again by both painters on canvases of
  // their own, the WebGL one given them with `fault` done to them (none,
  // 'pivot', 'tint', 'order' or 'mirror', for checking that the comparison
  // sees such faults); the channel differences' mean and 99th percentile,
  // and the largest mean of a block of 32x32 pixels.
  comparePainters: function(fault) {
    var last = GroovePainter.last, R = GrooveRecord, W = last.W, H = last.H;
    var canvas = function() {
      var c = document.createElement('canvas');
      c.width = W;
      c.height = H;
      return c;
    };
    var plain = GroovePainterCanvas.create(canvas());
    var gl = GroovePainterGL.create(canvas(), null);
    if (!gl) return {error: 'no WebGL2'};
    var words = last.count * R.words, base = last.records >> 2;
    var buffer = new ArrayBuffer(words * 4);
    var f = new Float32Array(buffer), n = new Int32Array(buffer);
    f.set(HEAPF32.subarray(base, base + words));
    var changed = 0;
    for (var k = 0; k < last.count; ++k) {
      var i = k * R.words, sprite = f[i + R.kind] === R.sprite;
      if (fault === 'pivot' && sprite && f[i + R.rotation]) {  // turned about the wrong point
        f[i + R.pivotX] = 1.25 - f[i + R.pivotX];
        f[i + R.pivotY] = 1.25 - f[i + R.pivotY];
        changed++;
      } else if (fault === 'tint' && (f[i + R.r] < 0.998 || f[i + R.g] < 0.998 ||
                                      f[i + R.b] < 0.998 || f[i + R.a] < 0.998)) {
        f[i + R.r] = f[i + R.g] = f[i + R.b] = f[i + R.a] = 1;  // colour and alpha left out
        changed++;
      } else if (fault === 'mirror' && sprite) {
        n[i + R.flags] ^= R.flipX;
        changed++;
      }
    }
    if (fault === 'order') {  // drawn by art, as batching by texture alone would
      var order = [];
      for (var j = 0; j < last.count; ++j) order.push(j);
      order.sort(function(a, b) { return (n[a * R.words + R.ref] - n[b * R.words + R.ref]) || a - b; });
      var copy = f.slice();
      order.forEach(function(from, to) {
        if (from !== to) changed++;
        f.set(copy.subarray(from * R.words, (from + 1) * R.words), to * R.words);
      });
    }
    plain.paint(HEAPF32, HEAP32, base, last.count, W, H, 1, last.r, last.g, last.b);
    gl.paint(f, n, 0, last.count, W, H, 1, last.r, last.g, last.b);
    var a = plain.pixels().data, b = gl.pixels().data;
    // Over the whole frame, and over blocks of 32x32 pixels: a fault in one
    // item shows in its block even where the frame's mean hardly moves.
    var counts = new Float64Array(256), sum = 0, all = 0, B = 32;
    var cols = Math.ceil(W / B), blocks = new Float64Array(cols * Math.ceil(H / B));
    for (var p = 0; p < a.length; p += 4) {
      var px = (p >> 2) % W, py = Math.floor((p >> 2) / W);
      for (var c = 0; c < 3; ++c) {
        var d = Math.abs(a[p + c] - b[p + c]);
        counts[d]++;
        sum += d;
        all++;
        blocks[Math.floor(py / B) * cols + Math.floor(px / B)] += d;
      }
    }
    var worst = 0, worstAt = 0;
    for (var q = 0; q < blocks.length; ++q) {
      if (blocks[q] / (B * B * 3) > worst) {
        worst = blocks[q] / (B * B * 3);
        worstAt = q;
      }
    }
    var p99 = 0;
    for (var seen = 0; p99 < 255 && seen + counts[p99] < all * 0.99; ++p99) seen += counts[p99];
    var drawCalls = gl.drawCalls;
    var lose = gl.gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return {mean: sum / all, p99: p99, worstBlock: worst, items: last.count, changed: changed, drawCalls: drawCalls,
            width: W, height: H, worstBlockAt: [(worstAt % cols) * B, Math.floor(worstAt / cols) * B]};
  },
};
