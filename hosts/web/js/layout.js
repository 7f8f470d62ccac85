// The page's layout: the canvas as a portrait letterbox inside the safe
// area, its drawing buffer at the device pixel ratio. Where frames do not
// come every 60th of a second, the drawing buffer is made smaller a step
// at a time (and larger again once they do); the game's screen, and so
// what it lays out and simulates, stays at the device's pixels.
mergeInto(LibraryManager.library, {
  $GrooveLayout: {
    // CSS pixels of the canvas on the page, the game's screen in device
    // pixels (w, h) and the drawing buffer (bw, bh) at `scale` of them.
    layout: null,
    // The widest and the tallest portrait shapes filled whole (width:height),
    // the same range as the desktop's letterbox: between them the game's
    // camera and canvas take the screen's shape.
    widestW: 3,
    widestH: 4,
    tallestW: 9,
    tallestH: 22,
    fitLayout: function() {
      var canvas = document.getElementById('canvas');
      var safe = document.getElementById('safe');
      var area = safe ? safe.getBoundingClientRect() :
                        {left: 0, top: 0, width: window.innerWidth, height: window.innerHeight};
      var dpr = window.devicePixelRatio || 1;
      var dw = Math.max(1, Math.floor(area.width * dpr));
      var dh = Math.max(1, Math.floor(area.height * dpr));
      // The whole area when its shape is in range, else the largest rectangle
      // of the nearest shape, in whole device pixels, centred.
      var w = dw, h = dh;
      if (dw * GrooveLayout.widestH > dh * GrooveLayout.widestW) {
        w = Math.max(1, Math.floor(dh * GrooveLayout.widestW / GrooveLayout.widestH));
      } else if (dw * GrooveLayout.tallestH < dh * GrooveLayout.tallestW) {
        h = Math.max(1, Math.floor(dw * GrooveLayout.tallestH / GrooveLayout.tallestW));
      }
      var cssW = w / dpr, cssH = h / dpr;
      var left = area.left + (area.width - cssW) / 2;
      var top = area.top + (area.height - cssH) / 2;
      // Never fewer buffer pixels than CSS pixels.
      var d = GrooveLayout.density;
      d.least = Math.min(1, 1 / dpr);
      d.scale = Math.max(d.least, Math.min(1, d.scale));
      var bw = Math.max(1, Math.round(w * d.scale)), bh = Math.max(1, Math.round(h * d.scale));
      if (canvas.width !== bw) canvas.width = bw;
      if (canvas.height !== bh) canvas.height = bh;
      canvas.style.left = left + 'px';
      canvas.style.top = top + 'px';
      canvas.style.width = cssW + 'px';
      canvas.style.height = cssH + 'px';
      GrooveLayout.layout = {left: left, top: top, cssW: cssW, cssH: cssH, w: w, h: h,
                             bw: bw, bh: bh, scale: bw / w};
    },
    ensureLayout: function() {
      if (GrooveLayout.layout) return;
      var m = /[?&]density=(\w+)/.exec(window.location.search);
      GrooveLayout.density.fixed = !!m && m[1] === 'full';
      GrooveLayout.fitLayout();
      var refit = function() { GrooveLayout.fitLayout(); };
      window.addEventListener('resize', refit);
      window.addEventListener('orientationchange', refit);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);
    },

    // The drawing density: judged every `window` presented frames (or every
    // second, when frames are that slow) by the median interval between
    // them. Slower than `slowMs` lowers the scale by a step (0.7 of the
    // pixels), or by as much as the interval says, up to three steps; faster
    // than `fastMs` for `holdMs` raises it a step. A raise that had to be
    // taken back soon doubles the wait for the next one, so a phone on the
    // edge does not flicker between two. `?density=full` keeps the full
    // density (for measuring).
    density: {
      scale: 1, least: 1, fixed: false, step: 0.84, window: 30, slowMs: 18.5, fastMs: 17.2,
      frameMs: 16.7, holdMs: 2000, longestHoldMs: 60000, intervals: null, sorted: null, n: 0,
      lastAt: 0, windowAt: 0, changedAt: 0, raisedAt: -1e9, settle: 0, lowered: 0, raised: 0,
    },
    presented: function() {
      var d = GrooveLayout.density;
      var now = performance.now();
      var dt = now - d.lastAt;
      d.lastAt = now;
      // A hidden tab or a held start is not the painter's doing.
      if (dt <= 0 || dt > 1000) return;
      if (!d.intervals) {  // library values are plain data: made at first use
        d.intervals = new Float64Array(d.window);
        d.sorted = new Float64Array(d.window);
      }
      if (d.n === 0) d.windowAt = now;
      d.intervals[d.n++] = dt;
      if (d.n < d.window && (d.n < 5 || now - d.windowAt < 1000)) return;
      var count = d.n;
      d.n = 0;
      if (d.fixed) return;
      if (d.settle > 0) { d.settle--; return; }  // a changed buffer's first frames
      var sorted = d.sorted.subarray(0, count);
      sorted.set(d.intervals.subarray(0, count));
      sorted.sort();
      var median = sorted[count >> 1];
      var scale = d.scale;
      if (median > d.slowMs && scale > d.least) {
        if (now - d.raisedAt < d.holdMs) d.holdMs = Math.min(d.holdMs * 2, d.longestHoldMs);
        var by = Math.min(d.step, Math.max(d.step * d.step * d.step, Math.sqrt(d.frameMs / median)));
        scale = Math.max(d.least, scale * by);
        d.lowered++;
      } else if (median < d.fastMs && scale < 1 && now - d.changedAt > d.holdMs) {
        scale = Math.min(1, scale / d.step);
        if (scale > 0.995) scale = 1;
        d.raisedAt = now;
        d.raised++;
      } else {
        return;
      }
      d.scale = scale;
      d.changedAt = now;
      d.settle = 1;
      GrooveLayout.fitLayout();
    },
  },

  groove_js_layout__deps: ['$GrooveLayout'],
  groove_js_layout: function(css, px) {
    GrooveLayout.ensureLayout();
    var l = GrooveLayout.layout;
    HEAPF64[css >> 3] = l.left;
    HEAPF64[(css >> 3) + 1] = l.top;
    HEAPF64[(css >> 3) + 2] = l.cssW;
    HEAPF64[(css >> 3) + 3] = l.cssH;
    HEAP32[px >> 2] = l.w;
    HEAP32[(px >> 2) + 1] = l.h;
  },
});
