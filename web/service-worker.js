// Keeps every file of the game for offline play. The list and its version are written in by
// web/assemble: a new build is a new cache, and the old one is deleted once the new one is complete.
const VERSION = "BUILD_VERSION";
const FILES = BUILD_FILES;
const CACHE = "swerve-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("swerve-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The game's own files come from the cache, the network only for what it lacks (the page's address
// with a query, the services' requests).
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, { ignoreSearch: url.pathname.endsWith("/") || url.pathname.endsWith(".html") })
        .then((hit) => hit || fetch(event.request))));
});
