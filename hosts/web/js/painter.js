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
    // rasterizes. A sprite's art is decoded when the game first draws it, and
    // the first frame is shown once its own art is in (the web host paints it
    // again until then); the rest is decoded after the first frame, one at a
    // time between frames, so it is mostly in before it is first drawn.
    // name -> {image: the decoded image (null while decoding, or when it cannot be), done, then: [...]}
    images: {},
    missing: 0,  // sprites drawn whose art is still being decoded
    decode: function(name, then) {
      var art = GroovePainter.images[name];
      if (!art) art = GroovePainter.images[name] = {image: null, done: false, then: []};
      if (art.done) {
        then(art.image);
        return;
      }
      art.then.push(then);
      if (art.then.length > 1) return;  // under way
      var finish = function(image) {
        art.image = image;
        art.done = true;
        art.then.forEach(function(f) { f(image); });
        art.then = [];
      };
      var bytes;
      try {
        bytes = FS.readFile('/assets/art/' + name + '.svg');
      } catch (e) {
        console.error('groove: no art for sprite ' + name);
        finish(null);
        return;
      }
      var img = new Image();
      img.src = URL.createObjectURL(new Blob([bytes], {type: 'image/svg+xml'}));
      img.decode().then(function() { finish(img); }, function() {
        console.error('groove: cannot decode art ' + name);
        finish(null);
      });
    },
    // After the first frame: the art no sprite has asked for yet.
    decodeRest: function() {
      var names = [];
      try {
        names = FS.readdir('/assets/art').filter(function(n) { return /\.svg$/.test(n); });
      } catch (e) {
        console.error('groove: no art folder in the package', e);
      }
      var next = function() {
        while (names.length) {
          var name = names.shift().slice(0, -4);
          if (!GroovePainter.images[name]) {
            GroovePainter.decode(name, function() { setTimeout(next, 0); });
            return;
          }
        }
      };
      next();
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
    var sprite = GroovePainter.sprites[number] = {name: UTF8ToString(name, length), image: null};
    GroovePainter.missing++;
    GroovePainter.decode(sprite.name, function(image) {
      sprite.image = image;
      GroovePainter.missing--;
    });
  },

  groove_js_paint__deps: ['$GroovePainter', '$GrooveLayout'],
  // Paints a frame; whether every sprite it draws had its art.
  groove_js_paint: function(records, count, W, H, r, g, b) {
    var last = GroovePainter.last;
    last.records = records; last.count = count; last.W = W; last.H = H;
    last.r = r; last.g = g; last.b = b;
    if (!GroovePainter.active) GroovePainter.choose();
    var painter = GroovePainter.active;
    var canvas = painter.canvas;
    var l = GrooveLayout.layout;
    // A resize is on its way, or a lost context is not back yet.
    if (!l || l.w !== W || l.h !== H || canvas.width !== l.bw || canvas.height !== l.bh) {
      return GroovePainter.missing ? 0 : 1;
    }
    GrooveLayout.presented();
    painter.paint(HEAPF32, HEAP32, records >> 2, count, W, H, l.scale, r, g, b);
    if (GroovePainter.afterPaint) {  // the test hook's look at a drawn frame
      var look = GroovePainter.afterPaint;
      GroovePainter.afterPaint = null;
      look(painter);
    }
    return GroovePainter.missing ? 0 : 1;
  },
});
