// A static file server for build-web/ on the loopback address only.
// As a program: node web/serve.mjs DIR [PORT]; as a module: serve(dir, port).
// A file's precompressed twin (FILE.br, FILE.gz, made by scripts/web) is sent
// instead when the browser accepts that encoding. Each answer carries an
// ETag, and a request that names it gets "not modified" with no body. The
// server counts what it sends (server.sent: bytes of bodies, server.log:
// one [path, status, bytes] a request) for the test and the bench.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The encodings the request accepts (a q of 0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().split(';');
    const q = params.find((p) => p.trim().startsWith('q='));
    if (name && !(q && Number(q.trim().slice(2)) === 0)) out.add(name.trim().toLowerCase());
  }
  return out;
}

async function firstReadable(candidates) {
  for (const [file, encoding] of candidates) {
    try {
      return { body: await readFile(file), encoding };
    } catch {
      // the next one
    }
  }
  return null;
}

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    const accepts = accepted(req.headers['accept-encoding']);
    const candidates = encodings.filter(([name]) => accepts.has(name)).map(([name, ext]) => [file + ext, name]);
    candidates.push([file, null]);
    const found = await firstReadable(candidates);
    if (!found) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const etag = `"${createHash('sha1').update(found.body).digest('hex').slice(0, 16)}"`;
    if (req.headers['if-none-match'] === etag) {
      server.log.push([path, 304, 0]);
      res.writeHead(304, { ETag: etag, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' }).end();
      return;
    }
    const headers = {
      ETag: etag,
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': found.body.length,
      // Files keep their names from build to build; the service worker keeps
      // a build together, so the browser asks again every time.
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    if (found.encoding) headers['Content-Encoding'] = found.encoding;
    res.writeHead(200, headers);
    const bytes = req.method === 'HEAD' ? 0 : found.body.length;
    server.sent += bytes;
    server.log.push([path, 200, bytes]);
    res.end(req.method === 'HEAD' ? undefined : found.body);
  });
  server.sent = 0;
  server.log = [];
  return new Promise((ok) => server.listen(port, '127.0.0.1', () => ok(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const server = await serve(process.argv[2] || 'build-web', Number(process.argv[3] || 8080));
  console.log(`Serving on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
