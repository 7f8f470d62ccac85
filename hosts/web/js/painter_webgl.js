// The WebGL2 painter. Each sprite is rasterized by the browser once per
// size step into a page of a texture atlas (a bitmap larger than a quarter
// page gets a texture of its own, and only the parts of a large one that
// hold anything are drawn); a text is rendered once into a text page,
// white, and tinted like a sprite. Every item is a quad (or a few) whose
// corners (pivot, rotation, mirroring) are worked out here, with its colour
// and alpha per vertex, premultiplied; the quads go up in one buffer a
// frame and are drawn in the draw list's order, one draw call for each run
// of quads from the same texture. A lost context is waited for, everything
// made again from the art once it is back, and the frame after is whole.
mergeInto(LibraryManager.library, {
  $GroovePainterGL__deps: ['$GroovePainter', '$GrooveRecord', '$GrooveCamera'],
  $GroovePainterGL: {
    pageSize: 2048,
    maxPages: {sprite: 6, text: 2},
    unusedFrames: 300,  // an own texture or a page not drawn for this long is let go
    lostFrames: 180,    // frames a lost context may take to come back before Canvas 2D takes over
    maxQuads: 16384,    // quads a draw call (16-bit indices)
    floats: 5,          // words a vertex: x, y, u, v, and the colour as four bytes

    vertexShader: '#version 300 es\n' +
      'uniform vec2 screen;\n' +  // the game's screen in pixels
      'in vec2 position;\n in vec2 uv;\n in vec4 colour;\n' +
      'out vec2 texel;\n out vec4 tint;\n' +
      'void main() {\n' +
      '  texel = uv;\n  tint = colour;\n' +
      '  gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0, 1);\n' +
      '}\n',
    // A negative u is a plain rectangle: its colour alone.
    fragmentShader: '#version 300 es\n' +
      'precision mediump float;\n' +
      'uniform sampler2D art;\n' +
      'in vec2 texel;\n in vec4 tint;\n out vec4 pixel;\n' +
      'void main() {\n' +
      '  pixel = mix(texture(art, texel), vec4(1), step(texel.x, -0.5)) * tint;\n' +
      '}\n',

    create: function(canvas, onGone) {
      var gl = canvas.getContext('webgl2', {
        alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: true,
        preserveDrawingBuffer: false, powerPreference: 'high-performance'});
      if (!gl) return null;
      var p = {
        kind: 'webgl', canvas: canvas, gl: gl, frame: 0, lost: false, lostFor: 0, restores: 0,
        drawCalls: 0, uploads: 0, onGone: onGone,
        paint: function(f, n, base, count, W, H, s, r, g, b) {
          GroovePainterGL.paint(p, f, n, base, count, W, H, s, r, g, b);
        },
        pixels: function() { return GroovePainterGL.pixels(p); },
      };
      canvas.addEventListener('webglcontextlost', function(e) {
        e.preventDefault();  // so that the browser gives it back
        p.lost = true;
      });
      canvas.addEventListener('webglcontextrestored', function() {
        if (GroovePainterGL.setup(p)) {
          p.lost = false;
          p.lostFor = 0;
          p.restores++;
        }
      });
      return GroovePainterGL.setup(p) ? p : null;
    },

    // Everything the GPU holds, made anew (at the start and after a lost
    // context): the program, the buffers, and empty caches that fill again
    // from the art as it is drawn.
    setup: function(p) {
      var gl = p.gl;
      var compile = function(type, source) {
        var shader = gl.createShader(type);
        gl.shaderSource(shader, source);
        gl.compileShader(shader);
        if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS) && !gl.isContextLost())
          console.error('groove: shader: ' + gl.getShaderInfoLog(shader));
        return shader;
      };
      var program = gl.createProgram();
      gl.attachShader(program, compile(gl.VERTEX_SHADER, GroovePainterGL.vertexShader));
      gl.attachShader(program, compile(gl.FRAGMENT_SHADER, GroovePainterGL.fragmentShader));
      gl.bindAttribLocation(program, 0, 'position');
      gl.bindAttribLocation(program, 1, 'uv');
      gl.bindAttribLocation(program, 2, 'colour');
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
        if (!gl.isContextLost()) console.error('groove: program: ' + gl.getProgramInfoLog(program));
        return false;
      }
      p.program = program;
      p.screen = gl.getUniformLocation(program, 'screen');
      gl.useProgram(program);
      gl.uniform1i(gl.getUniformLocation(program, 'art'), 0);

      var max = GroovePainterGL.maxQuads;
      var indices = new Uint16Array(max * 6);
      for (var q = 0; q < max; ++q) {
        indices.set([q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 2, q * 4 + 1, q * 4 + 3], q * 6);
      }
      p.vao = gl.createVertexArray();
      gl.bindVertexArray(p.vao);
      p.indexBuffer = gl.createBuffer();
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, p.indexBuffer);
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
      p.vertexBuffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, p.vertexBuffer);
      var stride = GroovePainterGL.floats * 4;
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, stride, 0);
      gl.enableVertexAttribArray(1);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, stride, 8);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, stride, 16);
      if (!p.words) GroovePainterGL.grow(p, 1024);

      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.disable(gl.DEPTH_TEST);
      p.maxSize = gl.getParameter(gl.MAX_TEXTURE_SIZE) || 2048;
      p.pageSize = Math.min(GroovePainterGL.pageSize, p.maxSize);
      p.pages = [];
      p.sizes = [];         // sprite number -> Map of size key -> atlas entry
      p.texts = new Map();  // a text's address -> its entry
      p.video = null;       // the camera picture's texture
      p.videoFrame = -1;
      p.quads = 0;
      p.batches = 0;
      p.batchTexture = [];
      p.batchStart = new Int32Array(max);
      if (!p.scratch) {
        p.scratch = document.createElement('canvas');
        p.scratchContext = p.scratch.getContext('2d');
        // Sprites are rasterized on a canvas of their bitmap's size: drawing
        // a canvas onto itself (the border) copies all of it each time.
        p.art = document.createElement('canvas');
        p.artContext = p.art.getContext('2d');
      }
      return true;
    },
    grow: function(p, quads) {
      var old = p.words;
      p.capacity = quads;
      var buffer = new ArrayBuffer(quads * 4 * GroovePainterGL.floats * 4);
      p.words = new Float32Array(buffer);
      p.colours = new Uint32Array(buffer);
      if (old) p.words.set(old);
    },

    // Atlas pages: shelves of entries, filled top to bottom. A full page of a
    // kind is emptied whole (the one least recently drawn) once there are
    // as many as that kind may have; what was on it is made again when next
    // drawn. A page drawn from this frame is drawn out first.
    newPage: function(p, kind, w, h) {
      var gl = p.gl;
      var texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, w, h);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      var page = {kind: kind, texture: texture, w: w, h: h, shelves: [], bottom: 0, used: p.frame,
                  entries: []};
      p.pages.push(page);
      return page;
    },
    empty: function(p, page) {
      if (page.used === p.frame) GroovePainterGL.flush(p);
      page.entries.forEach(function(e) { if (e.map.get(e.key) === e) e.map.delete(e.key); });
      page.entries.length = 0;
      page.shelves.length = 0;
      page.bottom = 0;
    },
    fit: function(page, w, h) {
      if (w > page.w) return null;
      var best = null;
      page.shelves.forEach(function(shelf) {
        if (shelf.h >= h && shelf.x + w <= page.w && shelf.h <= h * 1.5 &&
            (!best || shelf.h < best.h)) best = shelf;
      });
      if (!best && page.bottom + h <= page.h) {
        best = {y: page.bottom, h: h, x: 0};
        page.shelves.push(best);
        page.bottom += h;
      }
      if (!best) return null;
      var at = {page: page, x: best.x, y: best.y};
      best.x += w;
      return at;
    },
    place: function(p, kind, w, h) {
      var size = p.pageSize;
      if (w > size / 2 || h > size / 2) return {page: GroovePainterGL.newPage(p, 'own', w, h), x: 0, y: 0};
      var pages = p.pages.filter(function(page) { return page.kind === kind; });
      for (var i = 0; i < pages.length; ++i) {
        var at = GroovePainterGL.fit(pages[i], w, h);
        if (at) return at;
      }
      var page;
      if (pages.length < GroovePainterGL.maxPages[kind]) {
        page = GroovePainterGL.newPage(p, kind, size, size);
      } else {
        page = pages.reduce(function(a, b) { return b.used < a.used ? b : a; });
        GroovePainterGL.empty(p, page);
      }
      return GroovePainterGL.fit(page, w, h);
    },
    // Makes an entry of `w` x `h` pixels from what is on the scratch canvas.
    upload: function(p, kind, map, key, w, h, inset, from) {
      var gl = p.gl;
      var at = GroovePainterGL.place(p, kind, w, h);
      gl.bindTexture(gl.TEXTURE_2D, at.page.texture);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, at.x, at.y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, from || p.scratch);
      p.uploads++;
      var pw = at.page.w, ph = at.page.h;
      var entry = {page: at.page, map: map, key: key, used: p.frame,
                   u0: (at.x + inset) / pw, v0: (at.y + inset) / ph,
                   u1: (at.x + w - inset) / pw, v1: (at.y + h - inset) / ph};
      at.page.entries.push(entry);
      map.set(key, entry);
      return entry;
    },
    scratch: function(p, w, h) {
      if (p.scratch.width < w || p.scratch.height < h) {
        p.scratch.width = Math.max(p.scratch.width, w);
        p.scratch.height = Math.max(p.scratch.height, h);
      }
      var ctx = p.scratchContext;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, w, h);
      return ctx;
    },
    // The canvas a sprite's bitmap is made on, of just its size.
    artCanvas: function(p, w, h) {
      var c = p.art;
      if (c.width !== w || c.height !== h) {
        c.width = w;  // a new size starts clear
        c.height = h;
      } else {
        p.artContext.clearRect(0, 0, w, h);
      }
      return p.artContext;
    },
    // A sprite at a size step, with a border of its own edge pixels so that
    // the filtering at its edges is that of a bitmap drawn alone.
    sprite: function(p, number, sprite, w, h) {
      var bw = Math.min(GroovePainter.bucket(w), p.maxSize - 2);
      var bh = Math.min(GroovePainter.bucket(h), p.maxSize - 2);
      var key = bw * 65536 + bh;
      var map = p.sizes[number];
      if (!map) map = p.sizes[number] = new Map();
      var entry = map.get(key);
      if (!entry) {
        var ctx = GroovePainterGL.artCanvas(p, bw + 2, bh + 2), c = p.art;
        ctx.drawImage(sprite.image, 1, 1, bw, bh);
        ctx.drawImage(c, 1, 1, 1, bh, 0, 1, 1, bh);
        ctx.drawImage(c, bw, 1, 1, bh, bw + 1, 1, 1, bh);
        ctx.drawImage(c, 0, 1, bw + 2, 1, 0, 0, bw + 2, 1);
        ctx.drawImage(c, 0, bh, bw + 2, 1, 0, bh + 1, bw + 2, 1);
        entry = GroovePainterGL.upload(p, 'sprite', map, key, bw + 2, bh + 2, 1, c);
        if (bw >= GroovePainterGL.partsFrom && bh >= GroovePainterGL.partsFrom) {
          if (sprite.parts === undefined) sprite.parts = GroovePainterGL.parts(p, sprite.image);
          entry.parts = sprite.parts;
        } else {
          entry.parts = null;
        }
      }
      entry.used = entry.page.used = p.frame;
      return entry;
    },
    // What of a large bitmap is drawn: the rectangles of the cells that
    // hold anything, as fractions of its size, four numbers each; null for
    // the whole. Found once a sprite on a small rasterization of its art (at
    // most `partsRaster` pixels a side), a cell filled when it or its margin
    // of one small pixel (several drawn ones) has any alpha, so filtering
    // at a cell's edge is never cut. A sky layer of a few clouds costs the
    // clouds' pixels, not the screen's.
    partsFrom: 256,
    partsRaster: 512,
    cell: 16,
    parts: function(p, image) {
      var big = Math.max(image.naturalWidth || image.width, image.naturalHeight || image.height, 1);
      var k = GroovePainterGL.partsRaster / big;
      var rw = Math.max(1, Math.round((image.naturalWidth || image.width) * k));
      var rh = Math.max(1, Math.round((image.naturalHeight || image.height) * k));
      var ctx = GroovePainterGL.scratch(p, rw, rh);
      ctx.drawImage(image, 0, 0, rw, rh);
      var alpha = ctx.getImageData(0, 0, rw, rh).data;
      var C = GroovePainterGL.cell, cols = Math.ceil(rw / C), rows = Math.ceil(rh / C);
      var filled = new Uint8Array(cols * rows);
      for (var ty = 0; ty < rows; ++ty) {
        var y0 = Math.max(0, ty * C - 1), y1 = Math.min(rh, ty * C + C + 1);
        for (var tx = 0; tx < cols; ++tx) {
          var x0 = Math.max(0, tx * C - 1), x1 = Math.min(rw, tx * C + C + 1);
          search: for (var y = y0; y < y1; ++y) {
            for (var x = x0, i = (y * rw + x0) * 4 + 3; x < x1; ++x, i += 4) {
              if (alpha[i]) { filled[ty * cols + tx] = 1; break search; }
            }
          }
        }
      }
      // Runs of filled cells a row; a row with the same runs as the one
      // above lengthens its rectangles.
      var rects = [], open = [], area = 0;
      for (var r = 0; r < rows; ++r) {
        var runs = [];
        for (var c = 0; c < cols;) {
          if (!filled[r * cols + c]) { ++c; continue; }
          var start = c;
          while (c < cols && filled[r * cols + c]) ++c;
          runs.push(start, c);
        }
        var same = open.length === runs.length / 2;
        for (var q = 0; same && q < open.length; ++q)
          same = open[q].c0 === runs[2 * q] && open[q].c1 === runs[2 * q + 1];
        if (same) {
          open.forEach(function(o) { o.r1 = r + 1; });
        } else {
          open = [];
          for (var j = 0; j < runs.length; j += 2) {
            var o = {c0: runs[j], c1: runs[j + 1], r0: r, r1: r + 1};
            open.push(o);
            rects.push(o);
          }
        }
      }
      var parts = new Float32Array(rects.length * 4);
      rects.forEach(function(o, n) {
        parts[4 * n] = o.c0 * C / rw;
        parts[4 * n + 1] = o.r0 * C / rh;
        parts[4 * n + 2] = Math.min(o.c1 * C, rw) / rw;
        parts[4 * n + 3] = Math.min(o.r1 * C, rh) / rh;
        area += (parts[4 * n + 2] - parts[4 * n]) * (parts[4 * n + 3] - parts[4 * n + 1]);
      });
      return area > 0.9 ? null : parts;
    },
    // A text, kept by its address while its bytes stay the same, rendered
    // at its size in buffer pixels, white, with a margin for what glyphs
    // reach beyond their line.
    text: function(p, address, length, size, flags, s) {
      var px = size * s, bold = flags & GrooveRecord.bold, alignH = GroovePainter.alignH(flags);
      var entry = GroovePainter.cachedText(p.texts, address, length);
      if (entry && entry.px === px && entry.bold === bold && entry.alignH === alignH) {
        entry.used = entry.page.used = p.frame;
        return entry;
      }
      var text = UTF8ToString(address, length);
      var lines = text.split('\n');
      var font = GroovePainter.font(px, bold);
      var ctx = p.scratchContext;
      ctx.font = font;
      var widest = 0;
      for (var l = 0; l < lines.length; ++l) widest = Math.max(widest, ctx.measureText(lines[l]).width);
      var lh = px * GroovePainter.lineHeight;
      var pad = Math.ceil(px * 0.2) + 2;
      var w = Math.ceil(widest) + 2 * pad, h = Math.ceil(lh * lines.length) + 2 * pad;
      ctx = GroovePainterGL.scratch(p, w, h);
      ctx.font = font;
      ctx.textAlign = alignH < 0 ? 'left' : alignH > 0 ? 'right' : 'center';
      ctx.textBaseline = 'middle';
      ctx.fillStyle = '#fff';
      var anchor = pad + (alignH < 0 ? 0 : alignH > 0 ? widest : widest / 2);
      for (var m = 0; m < lines.length; ++m) ctx.fillText(lines[m], anchor, pad + lh * (m + 0.5));
      entry = GroovePainterGL.upload(p, 'text', p.texts, address, w, h, 0);
      entry.bytes = HEAPU8.slice(address, address + length);
      entry.px = px;
      entry.bold = bold;
      entry.alignH = alignH;
      entry.anchor = anchor;
      entry.pad = pad;
      entry.lines = lines.length;
      entry.w = w;
      entry.h = h;
      return entry;
    },
    videoTexture: function(p, video) {
      var gl = p.gl;
      if (!p.video) {
        p.video = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, p.video);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      }
      if (p.videoFrame !== p.frame) {
        p.videoFrame = p.frame;
        gl.bindTexture(gl.TEXTURE_2D, p.video);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, video);
      }
      return p.video;
    },

    // A premultiplied colour as four bytes.
    colour: function(r, g, b, a) {
      a = Math.min(Math.max(a, 0), 1);
      var R = Math.min(Math.max(r, 0), 1) * a * 255 + 0.5 | 0;
      var G = Math.min(Math.max(g, 0), 1) * a * 255 + 0.5 | 0;
      var B = Math.min(Math.max(b, 0), 1) * a * 255 + 0.5 | 0;
      return ((a * 255 + 0.5 | 0) << 24 | B << 16 | G << 8 | R) >>> 0;
    },
    // One quad: the rectangle (left, top, w, h) relative to the pivot (ax,
    // ay), screen pixels with y down, mirrored by (sx, sy), turned by
    // (cos, sin), then moved to the pivot. A null texture is a plain
    // rectangle, which joins any run.
    quad: function(p, texture, ax, ay, left, top, w, h, cos, sin, sx, sy, u0, v0, u1, v1, colour) {
      if (p.quads === GroovePainterGL.maxQuads) GroovePainterGL.flush(p);
      if (p.quads === p.capacity) GroovePainterGL.grow(p, p.capacity * 2);
      if (p.batches === 0 || (texture && p.batchTexture[p.batches - 1] !== texture &&
                              p.batchTexture[p.batches - 1] !== null)) {
        p.batchTexture[p.batches] = texture;
        p.batchStart[p.batches++] = p.quads;
      } else if (texture) {
        p.batchTexture[p.batches - 1] = texture;
      }
      p.area += w * h;
      var f = p.words, c = p.colours, o = p.quads++ * 4 * GroovePainterGL.floats;
      for (var corner = 0; corner < 4; ++corner) {
        var right = corner & 1, bottom = corner >> 1;
        var lx = sx * (left + right * w), ly = sy * (top + bottom * h);
        f[o] = ax + lx * cos - ly * sin;
        f[o + 1] = ay + lx * sin + ly * cos;
        f[o + 2] = right ? u1 : u0;
        f[o + 3] = bottom ? v1 : v0;
        c[o + 4] = colour;
        o += 5;
      }
    },
    flush: function(p) {
      if (p.quads === 0) return;
      var gl = p.gl;
      gl.bindBuffer(gl.ARRAY_BUFFER, p.vertexBuffer);
      gl.bufferData(gl.ARRAY_BUFFER, p.words, gl.STREAM_DRAW, 0, p.quads * 4 * GroovePainterGL.floats);
      for (var k = 0; k < p.batches; ++k) {
        var end = k + 1 < p.batches ? p.batchStart[k + 1] : p.quads;
        gl.bindTexture(gl.TEXTURE_2D, p.batchTexture[k]);
        gl.drawElements(gl.TRIANGLES, (end - p.batchStart[k]) * 6, gl.UNSIGNED_SHORT,
                        p.batchStart[k] * 12);
        p.drawCalls++;
      }
      p.quads = 0;
      p.batches = 0;
    },
    trim: function(p) {
      var old = p.frame - GroovePainterGL.unusedFrames;
      for (var k = p.pages.length - 1; k >= 0; --k) {
        var page = p.pages[k];
        if (page.used >= old) continue;
        GroovePainterGL.empty(p, page);
        if (page.kind === 'own') {
          p.gl.deleteTexture(page.texture);
          p.pages.splice(k, 1);
        }
      }
    },

    paint: function(p, f, n, base, count, W, H, s, r, g, b) {
      var gl = p.gl, R = GrooveRecord;
      if (p.lost || gl.isContextLost()) {
        // Waited for; a context that does not come back gives way to Canvas 2D.
        if (++p.lostFor === GroovePainterGL.lostFrames && p.onGone) p.onGone();
        return;
      }
      p.frame++;
      p.drawCalls = 0;
      p.uploads = 0;
      p.area = 0;
      gl.viewport(0, 0, p.canvas.width, p.canvas.height);
      gl.clearColor(r, g, b, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.useProgram(p.program);
      gl.bindVertexArray(p.vao);
      gl.uniform2f(p.screen, W, H);
      gl.activeTexture(gl.TEXTURE0);
      var mirrorX = R.flipX, mirrorY = R.flipY;
      for (var k = 0; k < count; ++k) {
        var i = base + k * R.words;
        var kind = f[i + R.kind], a = f[i + R.a];
        if (a <= 0) continue;
        var x = f[i + R.x], y = f[i + R.y], w = f[i + R.w], h = f[i + R.h];
        var rotation = f[i + R.rotation], flags = n[i + R.flags];
        var px = f[i + R.pivotX], py = f[i + R.pivotY];
        var cos = 1, sin = 0;
        if (rotation) {
          cos = Math.cos(rotation * Math.PI / 180);
          sin = -Math.sin(rotation * Math.PI / 180);
        }
        if (kind === R.text) {
          var size = f[i + R.fontSize];
          var t = GroovePainterGL.text(p, n[i + R.ref], n[i + R.length], size, flags, s);
          var alignH = GroovePainter.alignH(flags);
          // Where the block's rendering starts, in game pixels with y down.
          var tx = GroovePainter.textX(x, w, alignH) - t.anchor / s;
          var ty = H - GroovePainter.textTop(y, h, size, t.lines, GroovePainter.alignV(flags)) - t.pad / s;
          var ax = 0, ay = 0;
          if (rotation) {
            ax = x + px * w;
            ay = H - (y + py * h);
          } else {  // on whole buffer pixels, as sharp as rendered
            tx = Math.round(tx * s) / s;
            ty = Math.round(ty * s) / s;
          }
          GroovePainterGL.quad(p, t.page.texture, ax, ay, tx - ax, ty - ay, t.w / s, t.h / s,
                               cos, sin, 1, 1, t.u0, t.v0, t.u1, t.v1,
                               GroovePainterGL.colour(f[i + R.r], f[i + R.g], f[i + R.b], a));
          continue;
        }
        if (w <= 0 || h <= 0) continue;
        var pivotX = x + px * w, pivotY = H - (y + py * h);
        var left = -px * w, top = -(1 - py) * h;
        var sx = flags & mirrorX ? -1 : 1, sy = flags & mirrorY ? -1 : 1;
        if (kind === R.sprite) {
          var number = n[i + R.ref];
          var sprite = GroovePainter.sprites[number];
          if (!sprite || !sprite.image) continue;
          var e = GroovePainterGL.sprite(p, number, sprite, w * s, h * s);
          var tint = GroovePainterGL.colour(f[i + R.r], f[i + R.g], f[i + R.b], a);
          var parts = e.parts;
          if (!parts) {
            GroovePainterGL.quad(p, e.page.texture, pivotX, pivotY, left, top, w, h, cos, sin, sx,
                                 sy, e.u0, e.v0, e.u1, e.v1, tint);
            continue;
          }
          var du = e.u1 - e.u0, dv = e.v1 - e.v0;
          for (var q = 0; q < parts.length; q += 4) {
            var fx0 = parts[q], fy0 = parts[q + 1], fx1 = parts[q + 2], fy1 = parts[q + 3];
            GroovePainterGL.quad(p, e.page.texture, pivotX, pivotY, left + fx0 * w, top + fy0 * h,
                                 (fx1 - fx0) * w, (fy1 - fy0) * h, cos, sin, sx, sy,
                                 e.u0 + fx0 * du, e.v0 + fy0 * dv, e.u0 + fx1 * du, e.v0 + fy1 * dv,
                                 tint);
          }
        } else {
          var video = kind === R.picture && GrooveCamera.camera.state === 2 ?
                      GrooveCamera.camera.video : null;
          if (video && video.videoWidth > 0) {
            GroovePainterGL.quad(p, GroovePainterGL.videoTexture(p, video), pivotX, pivotY, left,
                                 top, w, h, cos, sin, sx, sy, 0, 0, 1, 1,
                                 GroovePainterGL.colour(1, 1, 1, a));
          } else {
            // A picture not there yet is a dark rectangle where it will be.
            var colour = kind === R.picture ? GroovePainterGL.colour(0.08, 0.08, 0.11, a) :
                         GroovePainterGL.colour(f[i + R.r], f[i + R.g], f[i + R.b], a);
            GroovePainterGL.quad(p, null, pivotX, pivotY, left, top, w, h, cos, sin, sx, sy,
                                 -1, 0, -1, 0, colour);
          }
        }
      }
      GroovePainterGL.flush(p);
      p.overdraw = p.area / (W * H);
      if (p.frame % 120 === 0) GroovePainterGL.trim(p);
    },

    // The drawn frame's pixels, rows from the top (right after a paint).
    pixels: function(p) {
      var gl = p.gl, w = p.canvas.width, h = p.canvas.height;
      var data = new Uint8Array(w * h * 4), row = new Uint8Array(w * 4);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, data);
      for (var y = 0; y < h >> 1; ++y) {
        var a = y * w * 4, b = (h - 1 - y) * w * 4;
        row.set(data.subarray(a, a + w * 4));
        data.copyWithin(a, b, b + w * 4);
        data.set(row, b);
      }
      return {w: w, h: h, data: data};
    },
  },
});
