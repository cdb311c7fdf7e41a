// Keeps the page's files in the browser, so that the page, once loaded,
// starts with no network. Each version of the game has a cache of its own;
// a new one drops the others. The network comes first, so a new build is
// seen at once; without one the kept files answer.
'use strict';
var CACHE = 'qor-@PROJECT_VERSION@';
// What the page loads, which the browser has by the time the worker comes,
// so that keeping it costs no download. The other icons (favicon.ico for a
// browser that asks for it, the manifest's larger ones for installing) are
// kept when the browser first asks for them (the fetch below), not
// downloaded for a visit that needs none.
var FILES = ['./', 'qor_page.js', 'qor.js', 'qor.wasm', 'qor.data', 'qor.webmanifest', 'qor.svg'];

self.addEventListener('install', function(e) {
  e.waitUntil(caches.open(CACHE).then(function(c) { return c.addAll(FILES); })
    .then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(e) {
  e.waitUntil(caches.keys().then(function(keys) {
    return Promise.all(keys.filter(function(k) { return k.indexOf('qor-') === 0 && k !== CACHE; })
      .map(function(k) { return caches.delete(k); }));
  }).then(function() { return self.clients.claim(); }));
});

// A file is kept under its address without the query (?seed=N and the like
// choose a game, not a file).
function keyOf(request) {
  var u = new URL(request.url);
  u.search = '';
  u.hash = '';
  if (u.pathname.endsWith('/index.html')) u.pathname = u.pathname.slice(0, -'index.html'.length);
  return u.href;
}

self.addEventListener('fetch', function(e) {
  var req = e.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  e.respondWith(fetch(req).then(function(res) {
    if (res.ok && res.type === 'basic') {
      var copy = res.clone();
      e.waitUntil(caches.open(CACHE).then(function(c) { return c.put(keyOf(req), copy); }));
    }
    return res;
  }).catch(function() {
    return caches.match(keyOf(req)).then(function(r) { return r || Response.error(); });
  }));
});
