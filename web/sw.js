// Keeps one build of the game for offline starts: its files are cached under
// the build's name when this worker installs and served from there first.
// A new build comes with a new worker (its name differs), which fetches its
// own files beside the old ones and waits; the page tells it to take over
// once the running game needs nothing more, and the old cache then goes.
const BUILD = '@BUILD@';
const CACHE = 'maze-' + BUILD;
const FILES = ['./', 'index.html', 'page.js', 'mazegame.js', 'mazegame.wasm', 'manifest.json',
  'icons/icon-192.png', 'icons/icon-512.png', 'icons/favicon.png'];

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: a file must be this build's.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('maze-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's query holds the game's flags; the page is the same file.
  const ignoreSearch = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch }))
    .then((hit) => hit || fetch(request)));
});
