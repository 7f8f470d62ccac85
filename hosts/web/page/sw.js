// The service worker: keeps every file of the game so it plays offline after
// the first visit. The cache's name carries the build's version, so a new
// build replaces the old files as a whole; requests are answered from the
// cache first, then from the network.
'use strict';
var kVersion = '@VERSION@';
var kCache = 'freefall-groove-' + kVersion;
var kFiles = [@FILES@];

// Each file from the server itself, never from the browser's HTTP cache: a
// host that lets browsers keep files for a while would otherwise put an older
// build's file into this build's cache.
self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(kCache).then(function(cache) {
    return cache.addAll(kFiles.map(function(f) { return new Request(f, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) {
      return n.indexOf('freefall-groove-') === 0 && n !== kCache;
    }).map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  if (event.request.method !== 'GET') return;
  var url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  // The page's address may carry a query (?seed=...): it is still the page.
  var key = event.request.mode === 'navigate' ? './' : event.request;
  event.respondWith(caches.open(kCache).then(function(cache) {
    return cache.match(key, {ignoreSearch: event.request.mode === 'navigate'}).then(function(hit) {
      return hit || fetch(event.request);
    });
  }));
});
