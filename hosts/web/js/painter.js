// The painter of the runtime's draw list, which the module hands over as one
// block of records a frame (DrawListPacker, laid out as js/record.js says).
// Two painters draw it: WebGL2 (painter_webgl.js) where the browser has it,
// Canvas 2D (painter_canvas.js) where it has not, once a lost WebGL context
// does not come back, or by `?painter=canvas`. What both share is here: the
// art, the sprites' numbers, the size steps and the text's layout.
mergeInto(LibraryManager.library, {
  $GroovePainter__deps: ['$FS', '$GrooveLayout', '$GrooveRecord', '$GroovePainterCanvas',
                         '$GroovePainterGL'],
  $GroovePainter: {
    // Sprites: number -> {name, image}.
    sprites: [],
    active: null,  // the painter drawing the page's canvas
    wanted: '',    // 'canvas' or 'webgl' from the address, '' for the best there is
    // The last frame's records, kept for the test hook (painting them again).
    last: {records: 0, count: 0, W: 0, H: 0, r: 0, g: 0, b: 0},
    afterPaint: null,

    // The painter for the page's canvas: WebGL2 unless it is missing or not
    // wanted. A canvas that had a WebGL context never gives a 2D one, so the
    // fallback after a lost context gets a new canvas element in its place.
    choose: function() {
      if (GroovePainter.wanted === '') {
        var m = /[?&]painter=(\w+)/.exec(window.location.search);
        GroovePainter.wanted = m ? m[1] : 'best';
      }
      var canvas = document.getElementById('canvas');
      var painter = null;
      if (GroovePainter.wanted !== 'canvas') {
        painter = GroovePainterGL.create(canvas, GroovePainter.fallBack);
        if (!painter) console.warn('groove: no WebGL2 here, painting with Canvas 2D');
      }
      if (!painter) painter = GroovePainterCanvas.create(canvas);
      GroovePainter.active = painter;
    },
    fallBack: function() {
      console.warn('groove: the WebGL context did not come back, painting with Canvas 2D');
      var old = document.getElementById('canvas');
      var canvas = old.cloneNode(false);
      old.parentNode.replaceChild(canvas, old);
      GroovePainter.active = GroovePainterCanvas.create(canvas);
    },

    // Art comes out of the module's file system as SVG images the browser
    // rasterizes; all of it is decoded before the first frame is shown.
    images: {},
    loadArt: function(done) {
      var names = [];
      try {
        names = FS.readdir('/assets/art').filter(function(n) { return /\.svg$/.test(n); });
      } catch (e) {
        console.error('groove: no art folder in the package', e);
      }
      var left = names.length;
      if (!left) { done(); return; }
      names.forEach(function(file) {
        var blob = new Blob([FS.readFile('/assets/art/' + file)], {type: 'image/svg+xml'});
        var img = new Image();
        img.src = URL.createObjectURL(blob);
        var finish = function(ok) {
          if (!ok) console.error('groove: cannot decode art ' + file);
          else GroovePainter.images[file.slice(0, -4)] = img;
          if (--left === 0) done();
        };
        img.decode().then(function() { finish(true); }, function() { finish(false); });
      });
    },

    // Sprite bitmaps are made at the size they are drawn, in steps of an
    // eighth of a power of two, so a growing sprite is not rasterized again
    // every frame; a bitmap is never more than an eighth larger than drawn.
    bucket: function(px) {
      if (px <= 8) return 8;
      var p = Math.pow(2, Math.floor(Math.log2(px)));
      var step = p / 8;
      return Math.ceil(px / step) * step;
    },

    // Text: lines of the game font, the block aligned in the item's
    // rectangle. Font strings are made once a size.
    lineHeight: 1.164,  // the game font's line spacing, in font sizes
    fontFamily: 'GrooveSans, "DejaVu Sans", sans-serif',
    fonts: null,  // plain, bold: size -> font string (library values are plain data: made at first use)
    font: function(size, bold) {
      if (!GroovePainter.fonts) GroovePainter.fonts = [new Map(), new Map()];
      var fonts = GroovePainter.fonts[bold ? 1 : 0];
      var font = fonts.get(size);
      if (!font) {
        if (fonts.size > 256) fonts.clear();
        font = (bold ? 'bold ' : '') + size + 'px ' + GroovePainter.fontFamily;
        fonts.set(size, font);
      }
      return font;
    },
    alignH: function(flags) { return ((flags >> GrooveRecord.alignHShift) & 3) - 1; },
    alignV: function(flags) { return ((flags >> GrooveRecord.alignVShift) & 3) - 1; },
    // The top of a text block of `lines` lines inside the item's rectangle,
    // in the game's coordinates (y up).
    textTop: function(y, h, size, lines, alignV) {
      var blockH = size * GroovePainter.lineHeight * lines;
      return alignV < 0 ? y + blockH : alignV > 0 ? y + h : y + (h + blockH) / 2;
    },
    // The x each line is aligned on.
    textX: function(x, w, alignH) { return alignH < 0 ? x : alignH > 0 ? x + w : x + w / 2; },
    // A painter's kept text (a Map of address -> entry, the entry's `bytes`
    // the text's UTF-8), found by its address and checked byte for byte: the
    // same address may hold another text later. Null when not kept.
    cachedText: function(cache, address, length) {
      var entry = cache.get(address);
      if (!entry || entry.bytes.length !== length) return null;
      var bytes = entry.bytes;
      for (var k = 0; k < length; ++k) {
        if (bytes[k] !== HEAPU8[address + k]) return null;
      }
      return entry;
    },

    rgbaStrings: null,
    rgba: function(r, g, b, a) {
      var R = Math.round(r * 255), G = Math.round(g * 255), B = Math.round(b * 255);
      var A = Math.round(Math.min(Math.max(a, 0), 1) * 255);
      var key = ((R << 24) | (G << 16) | (B << 8) | A) >>> 0;
      if (!GroovePainter.rgbaStrings) GroovePainter.rgbaStrings = new Map();
      var s = GroovePainter.rgbaStrings.get(key);
      if (!s) {
        if (GroovePainter.rgbaStrings.size > 4096) GroovePainter.rgbaStrings.clear();
        s = 'rgba(' + R + ',' + G + ',' + B + ',' + (A / 255) + ')';
        GroovePainter.rgbaStrings.set(key, s);
      }
      return s;
    },
  },

  groove_js_sprite__deps: ['$GroovePainter'],
  groove_js_sprite: function(number, name, length) {
    var n = UTF8ToString(name, length);
    var image = GroovePainter.images[n];
    if (!image) console.error('groove: no art for sprite ' + n);
    GroovePainter.sprites[number] = {name: n, image: image};
  },

  groove_js_paint__deps: ['$GroovePainter', '$GrooveLayout'],
  groove_js_paint: function(records, count, W, H, r, g, b) {
    var last = GroovePainter.last;
    last.records = records; last.count = count; last.W = W; last.H = H;
    last.r = r; last.g = g; last.b = b;
    if (!GroovePainter.active) GroovePainter.choose();
    var painter = GroovePainter.active;
    var canvas = painter.canvas;
    var l = GrooveLayout.layout;
    // A resize is on its way, or a lost context is not back yet.
    if (!l || l.w !== W || l.h !== H || canvas.width !== l.bw || canvas.height !== l.bh) return;
    GrooveLayout.presented();
    painter.paint(HEAPF32, HEAP32, records >> 2, count, W, H, l.scale, r, g, b);
    if (GroovePainter.afterPaint) {  // the test hook's look at a drawn frame
      var look = GroovePainter.afterPaint;
      GroovePainter.afterPaint = null;
      look(painter);
    }
  },
});
