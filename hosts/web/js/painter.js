// The Canvas 2D painter of the runtime's draw list, which the module hands
// over as one block of records a frame (DrawListPacker). Sprites are the
// SVG art, decoded by the browser before the first frame and rasterized at
// the size they are shown; text is drawn in the game font.
mergeInto(LibraryManager.library, {
  $GroovePainter__deps: ['$FS', '$GrooveLayout', '$GrooveCamera'],
  $GroovePainter: {
    // Sprites: number -> {name, image, sizes: Map of rasterized canvases}.
    sprites: [],
    frame: 0,
    tints: null,  // a Map, made at the first tint
    ctx: null,
    ctxResizes: -1,
    context: function() {
      // A resized canvas loses its state: the smoothing is set again.
      if (!GroovePainter.ctx || GroovePainter.ctxResizes !== GrooveLayout.resizes) {
        GroovePainter.ctxResizes = GrooveLayout.resizes;
        GroovePainter.ctx = document.getElementById('canvas').getContext('2d', {alpha: false});
        GroovePainter.ctx.imageSmoothingEnabled = true;
        GroovePainter.ctx.imageSmoothingQuality = 'high';
      }
      return GroovePainter.ctx;
    },
    // Art comes out of the module's file system as SVG images the browser
    // rasterizes; all of it is decoded before the first frame is shown.
    artPending: 0,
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
    // Sprite bitmaps are made at the size they are shown, in steps of an
    // eighth of a power of two, so a growing sprite is not re-rasterized
    // every frame; what has not been drawn for a while is let go.
    bucket: function(px) {
      if (px <= 8) return 8;
      var p = Math.pow(2, Math.floor(Math.log2(px)));
      var step = p / 8;
      return Math.ceil(px / step) * step;
    },
    bitmap: function(sprite, w, h) {
      var bw = GroovePainter.bucket(w), bh = GroovePainter.bucket(h);
      var key = bw * 65536 + bh;
      var entry = sprite.sizes.get(key);
      if (!entry) {
        var c = document.createElement('canvas');
        c.width = bw;
        c.height = bh;
        c.getContext('2d').drawImage(sprite.image, 0, 0, bw, bh);
        entry = {canvas: c, used: 0};
        sprite.sizes.set(key, entry);
      }
      entry.used = GroovePainter.frame;
      return entry.canvas;
    },
    tinted: function(number, source, r, g, b) {
      var key = number + ':' + source.width + 'x' + source.height + ':' +
                Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255);
      if (!GroovePainter.tints) GroovePainter.tints = new Map();
      var entry = GroovePainter.tints.get(key);
      if (!entry) {
        if (GroovePainter.tints.size > 256) GroovePainter.tints.clear();
        var c = document.createElement('canvas');
        c.width = source.width;
        c.height = source.height;
        var t = c.getContext('2d');
        t.drawImage(source, 0, 0);
        t.globalCompositeOperation = 'multiply';
        t.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' +
                      Math.round(b * 255) + ')';
        t.fillRect(0, 0, c.width, c.height);
        t.globalCompositeOperation = 'destination-in';
        t.drawImage(source, 0, 0);
        entry = {canvas: c};
        GroovePainter.tints.set(key, entry);
      }
      return entry.canvas;
    },
    trim: function() {
      GroovePainter.sprites.forEach(function(s) {
        if (!s) return;
        s.sizes.forEach(function(entry, key) {
          if (GroovePainter.frame - entry.used > 300) s.sizes.delete(key);
        });
      });
      if (GroovePainter.tints) GroovePainter.tints.clear();
    },
    rgba: function(r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' +
             Math.round(b * 255) + ',' + a + ')';
    },
    // Moves the context to an item's pivot, turned and mirrored about it;
    // returns the rectangle's top-left relative to the pivot.
    place: function(ctx, H, x, y, w, h, px, py, rotation, flags) {
      var ax = x + px * w, ay = H - (y + py * h);
      ctx.setTransform(1, 0, 0, 1, ax, ay);
      if (rotation) ctx.rotate(-rotation * Math.PI / 180);
      if (flags & 3) ctx.scale(flags & 1 ? -1 : 1, flags & 2 ? -1 : 1);
    },
    lineHeight: 1.164,  // the game font's line spacing, in font sizes
    fontFamily: 'GrooveSans, "DejaVu Sans", sans-serif',
    drawText: function(ctx, H, f, i, flags, text) {
      var x = f[i + 1], y = f[i + 2], w = f[i + 3], h = f[i + 4];
      var size = f[i + 12];
      var alignH = ((flags >> 4) & 3) - 1, alignV = ((flags >> 6) & 3) - 1;
      var lines = text.split('\n');
      var lh = size * GroovePainter.lineHeight, blockH = lh * lines.length;
      // The block's top inside the item's rectangle, y up as the game's.
      var top = alignV < 0 ? y + blockH : alignV > 0 ? y + h : y + (h + blockH) / 2;
      ctx.font = (flags & 4 ? 'bold ' : '') + size + 'px ' + GroovePainter.fontFamily;
      ctx.textAlign = alignH < 0 ? 'left' : alignH > 0 ? 'right' : 'center';
      ctx.textBaseline = 'middle';
      ctx.fillStyle = GroovePainter.rgba(f[i + 8], f[i + 9], f[i + 10], f[i + 11]);
      var rotation = f[i + 7];
      var tx = alignH < 0 ? x : alignH > 0 ? x + w : x + w / 2;
      if (rotation) {
        GroovePainter.place(ctx, H, x, y, w, h, f[i + 5], f[i + 6], rotation, 0);
        var ax = x + f[i + 5] * w, ay = H - (y + f[i + 6] * h);
        for (var l = 0; l < lines.length; ++l)
          ctx.fillText(lines[l], tx - ax, H - top + lh * (l + 0.5) - ay);
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        return;
      }
      for (var k = 0; k < lines.length; ++k) ctx.fillText(lines[k], tx, H - top + lh * (k + 0.5));
    },
  },

  groove_js_sprite__deps: ['$GroovePainter'],
  groove_js_sprite: function(number, name, length) {
    var n = UTF8ToString(name, length);
    var image = GroovePainter.images[n];
    if (!image) console.error('groove: no art for sprite ' + n);
    GroovePainter.sprites[number] = {name: n, image: image, sizes: new Map()};
  },

  groove_js_paint__deps: ['$GroovePainter'],
  groove_js_paint: function(records, count, W, H, r, g, b) {
    var ctx = GroovePainter.context();
    var canvas = ctx.canvas;
    if (canvas.width !== W || canvas.height !== H) return;  // a resize is on its way
    GroovePainter.frame++;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = GroovePainter.rgba(r, g, b, 1);
    ctx.fillRect(0, 0, W, H);
    var f = HEAPF32, base = records >> 2;
    for (var n = 0; n < count; ++n) {
      var i = base + n * 16;
      var kind = f[i], a = f[i + 11];
      if (a <= 0) continue;
      var x = f[i + 1], y = f[i + 2], w = f[i + 3], h = f[i + 4];
      var rotation = f[i + 7], flags = HEAP32[i + 13];
      if (kind === 2) {  // text
        var text = UTF8ToString(HEAP32[i + 14], HEAP32[i + 15]);
        GroovePainter.drawText(ctx, H, f, i, flags, text);
        continue;
      }
      if (w <= 0 || h <= 0) continue;
      var px = f[i + 5], py = f[i + 6];
      var plain = !rotation && !(flags & 3);
      if (kind === 0) {  // sprite
        var sprite = GroovePainter.sprites[HEAP32[i + 14]];
        if (!sprite || !sprite.image) continue;
        var bmp = GroovePainter.bitmap(sprite, w, h);
        var tr = f[i + 8], tg = f[i + 9], tb = f[i + 10];
        if (tr < 0.998 || tg < 0.998 || tb < 0.998)
          bmp = GroovePainter.tinted(HEAP32[i + 14], bmp, tr, tg, tb);
        ctx.globalAlpha = Math.min(a, 1);
        if (plain) {
          ctx.drawImage(bmp, x, H - (y + h), w, h);
        } else {
          GroovePainter.place(ctx, H, x, y, w, h, px, py, rotation, flags);
          ctx.drawImage(bmp, -px * w, -(1 - py) * h, w, h);
          ctx.setTransform(1, 0, 0, 1, 0, 0);
        }
        ctx.globalAlpha = 1;
        continue;
      }
      var video = kind === 3 && GrooveCamera.camera.state === 2 ? GrooveCamera.camera.video : null;
      if (kind === 3 && !video) {
        ctx.fillStyle = GroovePainter.rgba(0.08, 0.08, 0.11, a);  // where the picture will be
      } else if (kind !== 3) {
        ctx.fillStyle = GroovePainter.rgba(f[i + 8], f[i + 9], f[i + 10], a);
      }
      if (!plain) GroovePainter.place(ctx, H, x, y, w, h, px, py, rotation, flags);
      var left = plain ? x : -px * w, top = plain ? H - (y + h) : -(1 - py) * h;
      if (video) {
        ctx.globalAlpha = Math.min(a, 1);
        ctx.drawImage(video, left, top, w, h);
        ctx.globalAlpha = 1;
      } else {
        ctx.fillRect(left, top, w, h);
      }
      if (!plain) ctx.setTransform(1, 0, 0, 1, 0, 0);
    }
    if (GroovePainter.frame % 120 === 0) GroovePainter.trim();
  },
});
