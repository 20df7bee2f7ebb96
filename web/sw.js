// The page's service worker (web/site.py writes the build's name and files below): keeps
// this build's files in a cache of its own and serves them from there first, so the game
// starts without a network after the first visit. A new build's worker fills its own cache
// and waits until the page says it may take over (web/page.js, after its first frame);
// taking over drops every other build's cache.
const BUILD = '{{build}}';
const FILES = {{files}};
const PREFIX = '{{name}}-';
const CACHE = PREFIX + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Cache first; what the cache does not hold (another site's file, a new icon the browser
// asks for) comes from the network. The page's address is looked up without its query
// (?scene=GS7 is the same page).
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: request.mode === 'navigate'}))
    .then((hit) => hit || fetch(request)));
});
