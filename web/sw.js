// Keeps this build's files so that a repeat start downloads only the page, and the game
// starts offline once it has been loaded. The build's files have names that change with their
// content, so a kept copy is never stale: they come from the cache first. The page itself
// comes from the network first (a new build is seen at once), the kept copy when offline.
// A new build has a new worker, whose install keeps the new files and whose activation
// drops the old build's cache whole.
"use strict";
const kCache = "hueroll-@HUEROLL_BUILD@";
const kFiles = [@HUEROLL_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin || url.pathname.startsWith("/api/")) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(() => caches.match("./", { cacheName: kCache })));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: kCache, ignoreSearch: true })
    .then((kept) => kept || fetch(request)));
});
