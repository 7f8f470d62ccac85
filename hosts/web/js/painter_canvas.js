// The Canvas 2D painter: the fallback where WebGL2 is missing or lost.
// Canvas 2D rasterizes on the CPU on many phones, its cost following the
// pixels drawn, so every bitmap is made at about the size it is drawn and
// drawn with plain bilinear smoothing (a bitmap at most an eighth larger
// than drawn shows nothing more with a costlier filter). Tinted copies are
// kept while in use and let go once unused for a while, like the sizes,
// and so are texts, split into lines and measured once.
mergeInto(LibraryManager.library, {
  $GroovePainterCanvas__deps: ['$GroovePainter', '$GrooveRecord', '$GrooveCamera'],
  $GroovePainterCanvas: {
    unusedFrames: 300,  // what has not been drawn for this many frames is let go
    create: function(canvas) {
      var ctx = canvas.getContext('2d', {alpha: false});
      if (!ctx) return null;
      return {
        kind: 'canvas', canvas: canvas, ctx: ctx, frame: 0, lost: false, restores: 0,
        drawCalls: 0,
        sizes: [],  // sprite number -> Map of bucket key -> {canvas, used, tints}
        texts: new Map(),  // a text's address -> {bytes, lines, font, widest, used}
        paint: function(f, n, base, count, W, H, s, r, g, b) {
          GroovePainterCanvas.paint(this, f, n, base, count, W, H, s, r, g, b);
        },
        pixels: function() {
          var image = ctx.getImageData(0, 0, canvas.width, canvas.height);
          return {w: image.width, h: image.height, data: image.data};
        },
      };
    },

    bitmap: function(p, number, sprite, w, h) {
      var bw = GroovePainter.bucket(w), bh = GroovePainter.bucket(h);
      var key = bw * 65536 + bh;
      var sizes = p.sizes[number];
      if (!sizes) sizes = p.sizes[number] = new Map();
      var entry = sizes.get(key);
      if (!entry) {
        var c = document.createElement('canvas');
        c.width = bw;
        c.height = bh;
        c.getContext('2d').drawImage(sprite.image, 0, 0, bw, bh);
        entry = {canvas: c, used: 0, tints: null};
        sizes.set(key, entry);
      }
      entry.used = p.frame;
      return entry;
    },
    // A bitmap multiplied by a colour, its alpha kept.
    tinted: function(p, entry, r, g, b) {
      var R = Math.round(r * 255), G = Math.round(g * 255), B = Math.round(b * 255);
      var key = (R << 16) | (G << 8) | B;
      if (!entry.tints) entry.tints = new Map();
      var tint = entry.tints.get(key);
      if (!tint) {
        var source = entry.canvas;
        var c = document.createElement('canvas');
        c.width = source.width;
        c.height = source.height;
        var t = c.getContext('2d');
        t.drawImage(source, 0, 0);
        t.globalCompositeOperation = 'multiply';
        t.fillStyle = 'rgb(' + R + ',' + G + ',' + B + ')';
        t.fillRect(0, 0, c.width, c.height);
        t.globalCompositeOperation = 'destination-in';
        t.drawImage(source, 0, 0);
        tint = {canvas: c, used: 0};
        entry.tints.set(key, tint);
      }
      tint.used = p.frame;
      return tint.canvas;
    },
    trim: function(p) {
      var old = p.frame - GroovePainterCanvas.unusedFrames;
      p.sizes.forEach(function(sizes) {
        sizes.forEach(function(entry, key) {
          if (entry.used < old) {
            sizes.delete(key);
          } else if (entry.tints) {
            entry.tints.forEach(function(tint, k) { if (tint.used < old) entry.tints.delete(k); });
          }
        });
      });
      p.texts.forEach(function(entry, address) { if (entry.used < old) p.texts.delete(address); });
    },
    // A text's lines, kept by its address while its bytes stay the same;
    // the widest line's width is measured again only in another font.
    text: function(p, address, length) {
      var entry = GroovePainter.cachedText(p.texts, address, length);
      if (!entry) {
        entry = {bytes: HEAPU8.slice(address, address + length),
                 lines: UTF8ToString(address, length).split('\n'), font: '', widest: 0, used: 0};
        p.texts.set(address, entry);
      }
      entry.used = p.frame;
      return entry;
    },

    // Moves the context to an item's pivot, turned and mirrored about it;
    // (sx, sy) are buffer pixels a game pixel across and down.
    place: function(ctx, sx, sy, ax, ay, rotation, flags) {
      ctx.setTransform(sx, 0, 0, sy, ax * sx, ay * sy);
      if (rotation) ctx.rotate(-rotation * Math.PI / 180);
      if (flags & (GrooveRecord.flipX | GrooveRecord.flipY))
        ctx.scale(flags & GrooveRecord.flipX ? -1 : 1, flags & GrooveRecord.flipY ? -1 : 1);
    },
    drawText: function(p, H, sx, sy, f, i, flags, text) {
      var R = GrooveRecord, ctx = p.ctx;
      var x = f[i + R.x], y = f[i + R.y], w = f[i + R.w], h = f[i + R.h];
      var size = f[i + R.fontSize];
      var alignH = GroovePainter.alignH(flags);
      var lines = text.lines;
      var lh = size * GroovePainter.lineHeight;
      var top = GroovePainter.textTop(y, h, size, lines.length, GroovePainter.alignV(flags));
      var font = GroovePainter.font(size, flags & R.bold);
      ctx.font = font;
      ctx.textAlign = alignH < 0 ? 'left' : alignH > 0 ? 'right' : 'center';
      ctx.textBaseline = 'middle';
      ctx.fillStyle = GroovePainter.rgba(f[i + R.r], f[i + R.g], f[i + R.b], f[i + R.a]);
      var rotation = f[i + R.rotation];
      var tx = GroovePainter.textX(x, w, alignH), ty = H - top;
      var ax = 0, ay = 0;
      if (rotation) {
        ax = x + f[i + R.pivotX] * w;
        ay = H - (y + f[i + R.pivotY] * h);
        GroovePainterCanvas.place(ctx, sx, sy, ax, ay, rotation, 0);
      } else {
        // The block's left edge and top on whole buffer pixels, as the WebGL
        // painter places its rendered texts, so both draw text alike.
        if (text.font !== font) {
          text.font = font;
          text.widest = 0;
          for (var k = 0; k < lines.length; ++k)
            text.widest = Math.max(text.widest, ctx.measureText(lines[k]).width);
        }
        var reach = (alignH < 0 ? 0 : alignH > 0 ? 1 : 0.5) * text.widest * sx;
        tx = (Math.round(tx * sx - reach) + reach) / sx;
        ty = Math.round(ty * sy) / sy;
      }
      for (var l = 0; l < lines.length; ++l)
        ctx.fillText(lines[l], tx - ax, ty + lh * (l + 0.5) - ay);
      if (rotation) ctx.setTransform(sx, 0, 0, sy, 0, 0);
    },

    paint: function(p, f, n, base, count, W, H, s, r, g, b) {
      var R = GrooveRecord, ctx = p.ctx;
      p.frame++;
      p.drawCalls = 0;
      // A resized canvas loses its state: the smoothing is set again.
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'low';
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = GroovePainter.rgba(r, g, b, 1);
      ctx.fillRect(0, 0, p.canvas.width, p.canvas.height);
      // The buffer's pixels may be a hair off `s` in one direction (whole pixels).
      var sx = p.canvas.width / W, sy = p.canvas.height / H;
      ctx.setTransform(sx, 0, 0, sy, 0, 0);
      var mirrors = R.flipX | R.flipY;
      for (var k = 0; k < count; ++k) {
        var i = base + k * R.words;
        var kind = f[i + R.kind], a = f[i + R.a];
        if (a <= 0) continue;
        var x = f[i + R.x], y = f[i + R.y], w = f[i + R.w], h = f[i + R.h];
        var rotation = f[i + R.rotation], flags = n[i + R.flags];
        p.drawCalls++;
        if (kind === R.text) {
          var text = GroovePainterCanvas.text(p, n[i + R.ref], n[i + R.length]);
          GroovePainterCanvas.drawText(p, H, sx, sy, f, i, flags, text);
          continue;
        }
        if (w <= 0 || h <= 0) continue;
        var px = f[i + R.pivotX], py = f[i + R.pivotY];
        var plain = !rotation && !(flags & mirrors);
        if (!plain) GroovePainterCanvas.place(ctx, sx, sy, x + px * w, H - (y + py * h), rotation, flags);
        var left = plain ? x : -px * w, top = plain ? H - (y + h) : -(1 - py) * h;
        if (kind === R.sprite) {
          var number = n[i + R.ref];
          var sprite = GroovePainter.sprites[number];
          if (sprite && sprite.image) {
            var entry = GroovePainterCanvas.bitmap(p, number, sprite, w * s, h * s);
            var bmp = entry.canvas;
            var tr = f[i + R.r], tg = f[i + R.g], tb = f[i + R.b];
            if (tr < 0.998 || tg < 0.998 || tb < 0.998)
              bmp = GroovePainterCanvas.tinted(p, entry, tr, tg, tb);
            ctx.globalAlpha = Math.min(a, 1);
            ctx.drawImage(bmp, left, top, w, h);
            ctx.globalAlpha = 1;
          }
        } else {
          var video = kind === R.picture && GrooveCamera.camera.state === 2 ?
                      GrooveCamera.camera.video : null;
          if (video) {
            ctx.globalAlpha = Math.min(a, 1);
            ctx.drawImage(video, left, top, w, h);
            ctx.globalAlpha = 1;
          } else {
            // A picture not there yet is a dark rectangle where it will be.
            ctx.fillStyle = kind === R.picture ? GroovePainter.rgba(0.08, 0.08, 0.11, a) :
                            GroovePainter.rgba(f[i + R.r], f[i + R.g], f[i + R.b], a);
            ctx.fillRect(left, top, w, h);
          }
        }
        if (!plain) ctx.setTransform(sx, 0, 0, sy, 0, 0);
      }
      if (p.frame % 120 === 0) GroovePainterCanvas.trim(p);
    },
  },
});
