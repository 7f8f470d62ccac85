// The page's own loading screen: downloads the module and its asset package
// with a progress bar, starts the game, and hides the bar at the first drawn
// frame. The module is compiled as it downloads (index.html asks for both
// files at once), and the game's script runs as soon as the asset package is
// in, while the module may still be compiling. Also registers the service
// worker that keeps the game playable offline.
(function() {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var percent = document.getElementById('percent');
  // Downloading is most of the wait; starting (decoding the art, the first
  // scene) is the rest of the bar.
  var kDownloadShare = 0.9;

  function show(fraction) {
    var p = Math.max(0, Math.min(1, fraction));
    fill.style.width = (p * 100).toFixed(1) + '%';
    percent.textContent = Math.floor(p * 100) + '%';
    loading.setAttribute('aria-valuenow', String(Math.floor(p * 100)));
  }

  function fail(text) {
    loading.classList.add('failed');
    percent.textContent = text;
  }

  // Each file's size as built (a server that sends it compressed gives the
  // compressed length, while the bytes read are the file's own).
  var kSizes = {@SIZES@};

  // A response's body read with progress: onBytes(loaded, total) as bytes
  // come in; a new response with the same bytes, streamed on.
  function counted(url, response, onBytes) {
    if (!response.ok) throw new Error(url + ': ' + response.status);
    var total = response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length'));
    total = total || kSizes[url] || 0;
    if (!response.body || !response.body.getReader || typeof ReadableStream === 'undefined') {
      return response.arrayBuffer().then(function(b) {
        onBytes(b.byteLength, b.byteLength);
        return new Response(b, {headers: {'Content-Type': response.headers.get('Content-Type') || ''}});
      });
    }
    var reader = response.body.getReader(), loaded = 0;
    var body = new ReadableStream({
      pull: function(controller) {
        return reader.read().then(function(r) {
          if (r.done) {
            onBytes(loaded, loaded);
            controller.close();
            return;
          }
          loaded += r.value.length;
          onBytes(loaded, Math.max(total, loaded));
          controller.enqueue(r.value);
        });
      },
    });
    return new Response(body, {headers: {'Content-Type': response.headers.get('Content-Type') || ''}});
  }

  // Downloads with progress, as bytes.
  function download(url, onBytes) {
    return fetch(url).then(function(response) {
      return counted(url, response, onBytes);
    }).then(function(response) { return response.arrayBuffer(); });
  }

  // Downloads the module with progress and compiles it as it comes (from
  // its bytes where the browser cannot compile a stream).
  function compile(url, onBytes) {
    return fetch(url).then(function(response) {
      return counted(url, response, onBytes);
    }).then(function(response) {
      if (WebAssembly.compileStreaming && /wasm/.test(response.headers.get('Content-Type') || '')) {
        return WebAssembly.compileStreaming(response);
      }
      return response.arrayBuffer().then(function(b) { return WebAssembly.compile(b); });
    });
  }

  // The runner's flags the page accepts from its address.
  function argumentsFromQuery() {
    var args = [], q = new URLSearchParams(location.search);
    if (/^\d+$/.test(q.get('scene') || '')) args.push('--scene', q.get('scene'));
    if (/^\d+$/.test(q.get('seed') || '')) args.push('--seed', q.get('seed'));
    if (q.has('log')) args.push('--log');
    if (/^\d+$/.test(q.get('digest') || '')) args.push('--digest', q.get('digest'));
    return args;
  }

  var files = ['groove.wasm', 'groove.data'];
  var progress = {};
  function update() {
    var loaded = 0, total = 0;
    files.forEach(function(f) {
      var p = progress[f] || {loaded: 0, total: 0};
      loaded += p.loaded;
      total += p.total;
    });
    show(total ? kDownloadShare * loaded / total : 0);
  }

  window.grooveFigures = {};
  // The game font comes in meanwhile too, and the cameras are counted (the
  // game waits for both).
  if (navigator.mediaDevices && navigator.mediaDevices.enumerateDevices) {
    window.grooveDevices = navigator.mediaDevices.enumerateDevices();
  }
  if (document.fonts && window.FontFace) {
    window.grooveFonts = [new FontFace('GrooveSans', 'url(fonts/GrooveSans.ttf)'),
                          new FontFace('GrooveSans', 'url(fonts/GrooveSans-Bold.ttf)', {weight: 'bold'})];
    window.grooveFonts.forEach(function(f) { f.load().catch(function() {}); });
  }
  var onBytes = function(f) {
    return function(loaded, total) {
      progress[f] = {loaded: loaded, total: total};
      update();
    };
  };
  var failed = false;
  var failedLoading = function(err) {
    if (failed) return;
    failed = true;
    fail(navigator.onLine === false ? 'You are offline: connect once to load the game'
                                    : 'Cannot load the game: ' + err.message);
  };
  var compiled = compile(files[0], onBytes(files[0]));
  compiled.catch(failedLoading);
  // The game's script (asked for by index.html too) runs once the assets are
  // here; the module is made when it is compiled.
  download(files[1], onBytes(files[1])).then(function(data) {
    if (failed) return;
    window.Module = {
      arguments: argumentsFromQuery(),
      canvas: document.getElementById('canvas'),
      instantiateWasm: function(imports, receive) {
        compiled.then(function(module) {
          return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); },
                                                              function(err) { fail('Cannot start the game: ' + err); });
        }, function() {});
        return {};
      },
      getPreloadedPackage: function(name) { return name === 'groove.data' ? data : null; },
      print: function(text) { console.log(text); },
      printErr: function(text) { console.warn(text); },
      monitorRunDependencies: function(left) { if (left === 0) show(0.97); },
      grooveFirstFrame: function() {
        window.grooveFigures.firstFrameMs = performance.now();
        show(1);
        loading.classList.add('done');
        document.getElementById('canvas').focus();
      },
      grooveFailed: function(text) { fail('The game cannot start: ' + text); },
      onAbort: function(what) { fail('The game stopped: ' + what); },
    };
    var script = document.createElement('script');
    script.src = 'groove.js';
    script.onerror = function() { fail('Cannot load the game (groove.js)'); };
    document.body.appendChild(script);
  }, failedLoading);

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(err) {
        console.warn('groove: no offline play (' + err + ')');
      });
    });
  }
})();
