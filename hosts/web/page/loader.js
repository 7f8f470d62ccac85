// The page's own loading screen: downloads the module and its asset package
// with a progress bar, starts the game, and hides the bar at the first drawn
// frame. Also registers the service worker that keeps the game playable offline.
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

  // Downloads with progress; calls onBytes(loaded, total) as bytes come in.
  function download(url, onBytes) {
    return fetch(url).then(function(response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      var total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(b) { onBytes(b.byteLength, b.byteLength); return b; });
      }
      var reader = response.body.getReader(), chunks = [], loaded = 0;
      function pump() {
        return reader.read().then(function(r) {
          if (r.done) {
            var out = new Uint8Array(loaded), at = 0;
            chunks.forEach(function(c) { out.set(c, at); at += c.length; });
            onBytes(loaded, loaded);
            return out.buffer;
          }
          chunks.push(r.value);
          loaded += r.value.length;
          onBytes(loaded, Math.max(total, loaded));
          return pump();
        });
      }
      return pump();
    });
  }

  // The runner's flags the page accepts from its address.
  function argumentsFromQuery() {
    var args = [], q = new URLSearchParams(location.search);
    if (/^\d+$/.test(q.get('scene') || '')) args.push('--scene', q.get('scene'));
    if (/^\d+$/.test(q.get('seed') || '')) args.push('--seed', q.get('seed'));
    if (q.has('log')) args.push('--log');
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
  Promise.all(files.map(function(f) {
    return download(f, function(loaded, total) {
      progress[f] = {loaded: loaded, total: total};
      update();
    });
  })).then(function(buffers) {
    var data = buffers[1];
    window.Module = {
      arguments: argumentsFromQuery(),
      canvas: document.getElementById('canvas'),
      wasmBinary: buffers[0],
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
  }, function(err) {
    fail(navigator.onLine === false ? 'You are offline: connect once to load the game'
                                    : 'Cannot load the game: ' + err.message);
  });

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(err) {
        console.warn('groove: no offline play (' + err + ')');
      });
    });
  }
})();
