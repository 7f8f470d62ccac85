// The page's layout: the canvas as a portrait letterbox inside the safe
// area, its drawing buffer at the device pixel ratio. A resize bumps
// `resizes`, which tells the painter that the canvas lost its state.
mergeInto(LibraryManager.library, {
  $GrooveLayout: {
    // Layout: CSS pixels of the canvas on the page and its drawing buffer.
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
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
      canvas.style.left = left + 'px';
      canvas.style.top = top + 'px';
      canvas.style.width = cssW + 'px';
      canvas.style.height = cssH + 'px';
      GrooveLayout.layout = {left: left, top: top, cssW: cssW, cssH: cssH, w: w, h: h};
      GrooveLayout.resizes++;
    },
    resizes: 0,
    ensureLayout: function() {
      if (GrooveLayout.layout) return;
      GrooveLayout.fitLayout();
      var refit = function() { GrooveLayout.fitLayout(); };
      window.addEventListener('resize', refit);
      window.addEventListener('orientationchange', refit);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);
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
