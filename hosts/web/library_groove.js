// The page side of the web host, linked into groove.js: the canvas painter
// for the runtime's draw list, the layout (portrait letterbox inside the safe
// area, at the screen's device pixel ratio), Web Audio voices, the back
// gesture, IndexedDB flushes, vibration and the camera.
mergeInto(LibraryManager.library, {
  $Groove__deps: ['$FS'],
  $Groove: {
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
      if (dw * Groove.widestH > dh * Groove.widestW) {
        w = Math.max(1, Math.floor(dh * Groove.widestW / Groove.widestH));
      } else if (dw * Groove.tallestH < dh * Groove.tallestW) {
        h = Math.max(1, Math.floor(dw * Groove.tallestH / Groove.tallestW));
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
      Groove.layout = {left: left, top: top, cssW: cssW, cssH: cssH, w: w, h: h};
      Groove.ctx = null;  // a resized canvas loses its state
    },
    ensureLayout: function() {
      if (Groove.layout) return;
      Groove.fitLayout();
      var refit = function() { Groove.fitLayout(); };
      window.addEventListener('resize', refit);
      window.addEventListener('orientationchange', refit);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);
    },

    // Sprites: number -> {name, image, sizes: Map of rasterized canvases}.
    sprites: [],
    frame: 0,
    tints: null,  // a Map, made at the first tint
    ctx: null,
    context: function() {
      if (!Groove.ctx) {
        Groove.ctx = document.getElementById('canvas').getContext('2d', {alpha: false});
        Groove.ctx.imageSmoothingEnabled = true;
        Groove.ctx.imageSmoothingQuality = 'high';
      }
      return Groove.ctx;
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
          else Groove.images[file.slice(0, -4)] = img;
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
      var bw = Groove.bucket(w), bh = Groove.bucket(h);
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
      entry.used = Groove.frame;
      return entry.canvas;
    },
    tinted: function(number, source, r, g, b) {
      var key = number + ':' + source.width + 'x' + source.height + ':' +
                Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255);
      if (!Groove.tints) Groove.tints = new Map();
      var entry = Groove.tints.get(key);
      if (!entry) {
        if (Groove.tints.size > 256) Groove.tints.clear();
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
        Groove.tints.set(key, entry);
      }
      return entry.canvas;
    },
    trim: function() {
      Groove.sprites.forEach(function(s) {
        if (!s) return;
        s.sizes.forEach(function(entry, key) {
          if (Groove.frame - entry.used > 300) s.sizes.delete(key);
        });
      });
      if (Groove.tints) Groove.tints.clear();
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
      var lh = size * Groove.lineHeight, blockH = lh * lines.length;
      // The block's top inside the item's rectangle, y up as the game's.
      var top = alignV < 0 ? y + blockH : alignV > 0 ? y + h : y + (h + blockH) / 2;
      ctx.font = (flags & 4 ? 'bold ' : '') + size + 'px ' + Groove.fontFamily;
      ctx.textAlign = alignH < 0 ? 'left' : alignH > 0 ? 'right' : 'center';
      ctx.textBaseline = 'middle';
      ctx.fillStyle = Groove.rgba(f[i + 8], f[i + 9], f[i + 10], f[i + 11]);
      var rotation = f[i + 7];
      var tx = alignH < 0 ? x : alignH > 0 ? x + w : x + w / 2;
      if (rotation) {
        Groove.place(ctx, H, x, y, w, h, f[i + 5], f[i + 6], rotation, 0);
        var ax = x + f[i + 5] * w, ay = H - (y + f[i + 6] * h);
        for (var l = 0; l < lines.length; ++l)
          ctx.fillText(lines[l], tx - ax, H - top + lh * (l + 0.5) - ay);
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        return;
      }
      for (var k = 0; k < lines.length; ++k) ctx.fillText(lines[k], tx, H - top + lh * (k + 0.5));
    },

    // Sound: clip number -> AudioBuffer; voice -> {source, gain}.
    audio: null,
    master: null,
    clips: [],
    failedClips: [],
    maker: 'page',  // who makes the clips: 'worker' (then 'worker, done') or 'page'
    voices: [],
    unlocked: false,
    hidden: false,
    stopVoice: function(v) {
      var voice = Groove.voices[v];
      if (!voice) return;
      try { voice.source.stop(); } catch (e) {}
      voice.source.disconnect();
      voice.gain.disconnect();
      Groove.voices[v] = null;
    },

    // The back gesture: our own history entry on top of the page's; going
    // back pops it, which is a back key, and it is put back for the next one.
    backs: 0,
    installed: false,
    trapped: false,
    quitting: false,
    armBack: function() {
      if (Groove.trapped || Groove.quitting) return;
      Groove.trapped = true;
      history.pushState({groove: 'back'}, '');
    },
    installBack: function() {
      window.addEventListener('popstate', function() {
        if (Groove.quitting) return;
        Groove.trapped = false;
        Groove.backs++;
      });
      // Browsers skip history entries pushed before the player did anything.
      var arm = function() { Groove.armBack(); };
      ['pointerdown', 'touchend', 'keydown'].forEach(function(t) {
        window.addEventListener(t, arm, true);
      });
    },

    // IndexedDB: one flush in flight; a save during it is flushed after it.
    flushing: false,
    flushAgain: false,
    flushes: 0,
    flush: function() {
      if (Groove.flushing) { Groove.flushAgain = true; return; }
      Groove.flushing = true;
      FS.syncfs(false, function(err) {
        Groove.flushing = false;
        if (err) console.error('groove: cannot store the save in IndexedDB', err);
        else Groove.flushes++;
        if (Groove.flushAgain) {
          Groove.flushAgain = false;
          Groove.flush();
        }
      });
    },

    // The camera: one video element fed by getUserMedia.
    cameras: 0,
    camera: {state: 0, video: null, stream: null},
  },

  groove_js_layout__deps: ['$Groove'],
  groove_js_layout: function(css, px) {
    Groove.ensureLayout();
    var l = Groove.layout;
    HEAPF64[css >> 3] = l.left;
    HEAPF64[(css >> 3) + 1] = l.top;
    HEAPF64[(css >> 3) + 2] = l.cssW;
    HEAPF64[(css >> 3) + 3] = l.cssH;
    HEAP32[px >> 2] = l.w;
    HEAP32[(px >> 2) + 1] = l.h;
  },

  groove_js_sprite__deps: ['$Groove'],
  groove_js_sprite: function(number, name, length) {
    var n = UTF8ToString(name, length);
    var image = Groove.images[n];
    if (!image) console.error('groove: no art for sprite ' + n);
    Groove.sprites[number] = {name: n, image: image, sizes: new Map()};
  },

  groove_js_paint__deps: ['$Groove'],
  groove_js_paint: function(records, count, W, H, r, g, b) {
    var ctx = Groove.context();
    var canvas = ctx.canvas;
    if (canvas.width !== W || canvas.height !== H) return;  // a resize is on its way
    Groove.frame++;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = Groove.rgba(r, g, b, 1);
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
        Groove.drawText(ctx, H, f, i, flags, text);
        continue;
      }
      if (w <= 0 || h <= 0) continue;
      var px = f[i + 5], py = f[i + 6];
      var plain = !rotation && !(flags & 3);
      if (kind === 0) {  // sprite
        var sprite = Groove.sprites[HEAP32[i + 14]];
        if (!sprite || !sprite.image) continue;
        var bmp = Groove.bitmap(sprite, w, h);
        var tr = f[i + 8], tg = f[i + 9], tb = f[i + 10];
        if (tr < 0.998 || tg < 0.998 || tb < 0.998)
          bmp = Groove.tinted(HEAP32[i + 14], bmp, tr, tg, tb);
        ctx.globalAlpha = Math.min(a, 1);
        if (plain) {
          ctx.drawImage(bmp, x, H - (y + h), w, h);
        } else {
          Groove.place(ctx, H, x, y, w, h, px, py, rotation, flags);
          ctx.drawImage(bmp, -px * w, -(1 - py) * h, w, h);
          ctx.setTransform(1, 0, 0, 1, 0, 0);
        }
        ctx.globalAlpha = 1;
        continue;
      }
      var video = kind === 3 && Groove.camera.state === 2 ? Groove.camera.video : null;
      if (kind === 3 && !video) {
        ctx.fillStyle = Groove.rgba(0.08, 0.08, 0.11, a);  // where the picture will be
      } else if (kind !== 3) {
        ctx.fillStyle = Groove.rgba(f[i + 8], f[i + 9], f[i + 10], a);
      }
      if (!plain) Groove.place(ctx, H, x, y, w, h, px, py, rotation, flags);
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
    if (Groove.frame % 120 === 0) Groove.trim();
  },

  groove_js_first_frame__deps: ['$Groove'],
  groove_js_first_frame: function() {
    if (Module.grooveFirstFrame) Module.grooveFirstFrame();
  },

  groove_js_failed: function(why) {
    if (Module.grooveFailed) Module.grooveFailed(UTF8ToString(why));
  },

  groove_js_take_back__deps: ['$Groove'],
  groove_js_take_back: function() {
    if (!Groove.installed) {
      Groove.installed = true;
      Groove.installBack();
    }
    var n = Groove.backs;
    Groove.backs = 0;
    if (n && document.visibilityState === 'visible') Groove.armBack();
    return n > 0 ? 1 : 0;
  },

  groove_js_quit__deps: ['$Groove'],
  groove_js_quit: function() {
    // A page cannot close itself: it goes back to whatever came before it.
    Groove.quitting = true;
    history.go(Groove.trapped ? -2 : -1);
  },

  groove_js_storage_flush__deps: ['$Groove'],
  groove_js_storage_flush: function() {
    Groove.flush();
  },

  groove_js_vibrate: function(ms) {
    if (navigator.vibrate) {
      try { navigator.vibrate(ms); } catch (e) {}
    }
  },

  groove_js_audio_rate__deps: ['$Groove'],
  groove_js_audio_rate: function() {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    try {
      Groove.audio = new AC();
    } catch (e) {
      console.error('groove: no Web Audio, playing silently', e);
      return 0;
    }
    // Stacked sounds add up past full scale: a fast limiter keeps them clean.
    var limiter = Groove.audio.createDynamicsCompressor();
    limiter.threshold.value = -3;
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.002;
    limiter.release.value = 0.12;
    limiter.connect(Groove.audio.destination);
    Groove.master = Groove.audio.createGain();
    Groove.master.connect(limiter);
    // Browsers start sound only from a player's gesture.
    var unlock = function() {
      Groove.unlocked = true;
      if (!Groove.hidden && Groove.audio.state !== 'running') Groove.audio.resume();
    };
    ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(t) {
      window.addEventListener(t, unlock, true);
    });
    return Groove.audio.sampleRate;
  },

  groove_js_audio_hidden__deps: ['$Groove'],
  groove_js_audio_hidden: function(hidden) {
    Groove.hidden = !!hidden;
    if (!Groove.audio) return;
    if (hidden) Groove.audio.suspend();
    else if (Groove.unlocked) Groove.audio.resume();
  },

  // Starts the sound worker on the clips, named one a line in clip-number
  // order; 0 when there is no worker to be had (the host then makes the
  // clips itself).
  groove_js_audio_make__deps: ['$Groove'],
  groove_js_audio_make: function(names, rate) {
    if (!Groove.audio || typeof Worker === 'undefined') return 0;
    var worker;
    try {
      worker = new Worker('synth-worker.js');
    } catch (e) {
      console.warn('groove: no sound worker (' + e + '): the page makes the sound');
      return 0;
    }
    Groove.maker = 'worker';
    worker.onmessage = function(e) {
      var m = e.data;
      if (m.done) {
        Groove.maker = 'worker, done';
      } else if (m.failed) {
        Groove.failedClips[m.number] = true;
      } else {
        var buffer = Groove.audio.createBuffer(2, m.frames, rate);
        buffer.getChannelData(0).set(m.left);
        buffer.getChannelData(1).set(m.right);
        Groove.clips[m.number] = buffer;
      }
    };
    worker.onerror = function(e) {
      // The clips not made yet are made by the page, as without a worker.
      console.warn('groove: the sound worker stopped (' + (e.message || e) + '): the page makes the rest');
      e.preventDefault();
      worker.terminate();
      Groove.maker = 'page';
    };
    worker.postMessage({rate: rate, names: UTF8ToString(names).split('\n')});
    return 1;
  },

  // 0 still being made by the worker, 1 ready, 2 cannot be made, 3 the
  // worker is gone and the host makes it.
  groove_js_audio_clip_state__deps: ['$Groove'],
  groove_js_audio_clip_state: function(number) {
    if (Groove.clips[number]) return 1;
    if (Groove.failedClips[number]) return 2;
    return Groove.maker === 'page' ? 3 : 0;
  },

  groove_js_audio_clip__deps: ['$Groove'],
  groove_js_audio_clip: function(number, samples, frames, rate, loop) {
    if (!Groove.audio) return;
    var buffer = Groove.audio.createBuffer(2, frames, rate);
    var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    var s = samples >> 1;
    for (var i = 0; i < frames; ++i) {
      left[i] = HEAP16[s + 2 * i] / 32768;
      right[i] = HEAP16[s + 2 * i + 1] / 32768;
    }
    Groove.clips[number] = buffer;
  },

  groove_js_audio_start__deps: ['$Groove'],
  groove_js_audio_start: function(voice, clip, offset, loop, gainValue) {
    var buffer = Groove.clips[clip];
    if (!Groove.audio || !buffer) return;
    Groove.stopVoice(voice);
    var source = Groove.audio.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    var gain = Groove.audio.createGain();
    gain.gain.value = gainValue;
    source.connect(gain);
    gain.connect(Groove.master);
    source.start(0, loop ? offset % buffer.duration : offset);
    Groove.voices[voice] = {source: source, gain: gain};
  },

  groove_js_audio_gain__deps: ['$Groove'],
  groove_js_audio_gain: function(voice, gain) {
    var v = Groove.voices[voice];
    if (v) v.gain.gain.value = gain;
  },

  groove_js_audio_stop__deps: ['$Groove'],
  groove_js_audio_stop: function(voice) {
    Groove.stopVoice(voice);
  },

  groove_js_camera_count__deps: ['$Groove'],
  groove_js_camera_count: function() {
    return Groove.cameras;
  },

  groove_js_camera_start__deps: ['$Groove'],
  groove_js_camera_start: function(width, height) {
    var cam = Groove.camera;
    if (cam.state === 1 || cam.state === 2) return;
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      cam.state = 3;
      return;
    }
    cam.state = 1;
    var video = cam.video || document.createElement('video');
    video.muted = true;
    video.playsInline = true;
    video.setAttribute('playsinline', '');
    cam.video = video;
    navigator.mediaDevices.getUserMedia({
      audio: false,
      video: {facingMode: {ideal: 'environment'}, width: {ideal: width}, height: {ideal: height}}
    }).then(function(stream) {
      cam.stream = stream;
      video.srcObject = stream;
      video.onloadedmetadata = function() {
        video.play().then(function() { cam.state = 2; }, function() { cam.state = 3; });
      };
    }, function(err) {
      // Refused, or no camera after all: from now on there is none.
      console.warn('groove: no camera picture (' + err.name + ')');
      cam.state = 3;
      Groove.cameras = 0;
    });
  },

  groove_js_camera_stop__deps: ['$Groove'],
  groove_js_camera_stop: function() {
    var cam = Groove.camera;
    if (cam.stream) cam.stream.getTracks().forEach(function(t) { t.stop(); });
    cam.stream = null;
    if (cam.video) cam.video.srcObject = null;
    cam.state = 0;
  },

  groove_js_camera_state__deps: ['$Groove'],
  groove_js_camera_state: function() {
    return Groove.camera.state;
  },

  groove_js_camera_width__deps: ['$Groove'],
  groove_js_camera_width: function() {
    return Groove.camera.video ? Groove.camera.video.videoWidth : 0;
  },

  groove_js_camera_height__deps: ['$Groove'],
  groove_js_camera_height: function() {
    return Groove.camera.video ? Groove.camera.video.videoHeight : 0;
  },
});
