// Keeps one build of the game for offline starts, served from its cache
// first. The page registers this worker once the game runs; on a first visit
// the page has already put the files it downloaded into this build's cache,
// so installing fetches only what is missing (the page itself, which the
// server answers with "not modified"). Icons come only when the browser
// installs the app, and are kept then. A new build comes with a new worker
// (its name differs), which fetches its own files beside the old ones and
// waits; the page tells it to take over once the running game needs nothing
// more, and the old cache then goes.
const BUILD = '@BUILD@';
const CACHE = 'maze-' + BUILD;
const FILES = ['index.html', 'mazegame.js', 'mazegame.wasm', 'manifest.json'];

// A kept body is already decoded: its encoding and length headers are the
// transfer's, and the server's "Vary: Accept-Encoding" would make the cache
// miss a request that names no encoding.
function asKept(response) {
  const headers = new Headers(response.headers);
  for (const name of ['Vary', 'Content-Encoding', 'Content-Length']) headers.delete(name);
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    for (const file of FILES) {
      // Checked with the server, never the HTTP cache unasked: a file must be this build's.
      if (await cache.match(file)) continue;
      const response = await fetch(new Request(file, { cache: 'no-cache' }));
      if (!response.ok) throw new Error(file + ': ' + response.status);
      await cache.put(file, asKept(response));
    }
  }));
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
  // Every navigation is the one page; its query holds the game's flags.
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && request.mode !== 'navigate') cache.put(request, asKept(response.clone())).catch(() => {});
    return response;
  }));
});
