// Drives the browser build in headless Chromium as a phone: a page of a
// given size and pixel ratio with touch, real touch events through the
// DevTools protocol, the game's state read through its exported functions.
// Shared by the browser test and web/bench.mjs.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const out = join(root, 'build-web');
const { chromium } = createRequire(join(out, 'node', 'package.json'))('playwright-core');

// A tall phone: 390 x 844 CSS pixels (9:19.5).
export const phone = { width: 390, height: 844 };

// Each callback of the page's animation frames is timed: that is the
// game's own frame (its wasm and the GL calls it makes), whatever the build.
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.mazeFrameMs = [];
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.mazeFrameMs.push(performance.now() - start);
  });
}

// When the page first painted its loading card (its element timing, or the
// first contentful paint for a page without one) and when the game was
// ready to play, both in ms from the navigation; the ready moment is seen
// by polling, the same for every build.
function watchStart() {
  window.mazeStart = { card: undefined, paint: undefined, ready: undefined };
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      if (e.entryType === 'element' && e.identifier === 'loading-card') window.mazeStart.card = e.renderTime || e.loadTime;
      if (e.name === 'first-contentful-paint') window.mazeStart.paint = e.startTime;
    }
  }).observe({ entryTypes: ['element', 'paint'] });
  const poll = setInterval(() => {
    if (window.mazeReadyMs === undefined) return;
    window.mazeStart.ready = performance.now();
    clearInterval(poll);
  }, 2);
}

export async function openPhone({ width, height, scale = 1, args = [], workers = true }) {
  const profile = mkdtempSync(join(tmpdir(), 'maze-web-'));
  const asRoot = process.getuid && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: !asRoot,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...args],
    viewport: { width, height },
    deviceScaleFactor: scale,
    hasTouch: true,
    isMobile: true,
    serviceWorkers: workers ? 'allow' : 'block',
  });
  await context.addInitScript(timeFrames);
  await context.addInitScript(watchStart);
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
  const cdp = await context.newCDPSession(page);
  const close = async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); };
  return { context, page, cdp, problems, close, width, height, scale };
}

export const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('maze_state', 'string', [], [])));
export const fields = (page) => page.evaluate(() => JSON.parse(Module.ccall('maze_fields', 'string', [], [])));

export async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.mazeReadyMs !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => window.mazeReadyMs);
}

export async function waitFor(page, what, ok, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await state(page);
    if (ok(s)) return s;
    if (Date.now() > end) assert.fail(`${what}: still ${JSON.stringify(s)}`);
    await page.waitForTimeout(100);
  }
}

export const widgets = (page) => page.evaluate(() => JSON.parse(Module.ccall('maze_widgets', 'string', [], [])));

// The consent card, when it is up, answered with a tap on its OK as a player
// does first: until then nothing under it takes a touch and the map waits.
export async function answerConsent(page) {
  const s = await state(page);
  if (!s.consent) return false;
  const ok = (await widgets(page)).find((w) => w.name === 'ConsentOK');
  assert.ok(ok, 'the consent card has its OK');
  const size = page.viewportSize();
  const p = toPage(size, s, [(ok.min[0] + ok.max[0]) / 2, (ok.min[1] + ok.max[1]) / 2]);
  // Held for a few frames, as a person taps.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
  await page.waitForTimeout(150);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await waitFor(page, 'the consent card answered', (v) => !v.consent, 5000);
  return true;
}

// The map with its start button at rest (the consent card answered first):
// the map glides to the current level as it opens and the button rides with
// it, and a touch on a moving map grabs the map instead of pressing the
// button, as a player's finger would.
export async function mapAtRest(page, what, ok = () => true, timeoutMs = 30000) {
  await waitFor(page, `${what}: the game is on`, (v) => v.state !== 'none', timeoutMs);
  await answerConsent(page);
  let last = null;
  return waitFor(page, what, (v) => {
    const still = v.state === 'map' && !v.consent && v.start[0] >= 0 && ok(v) && last !== null &&
      last[0] === v.start[0] && last[1] === v.start[1];
    last = v.start;
    return still;
  }, timeoutMs);
}

// Frame pixels (y up) to CSS pixels of the page, through the letterbox the
// frame is shown in (none when the frame is the canvas's own size).
export function toPage(phone, s, [x, y]) {
  const { width: W, height: H } = phone;
  const [fw, fh] = s.size;
  const k = Math.min(W / fw, H / fh);
  return { x: (W - fw * k) / 2 + x * k, y: (H - fh * k) / 2 + (fh - y) * k };
}

export const touch = (phone, type, points) => phone.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });

// A finger held for a few frames, as a person taps.
export async function tap(phone, p) {
  await touch(phone, 'touchStart', [p]);
  await phone.page.waitForTimeout(150);
  await touch(phone, 'touchEnd', []);
}

// A point on a circle of radius r around the screen centre, a share of a
// turn clockwise from the top.
export function onCircle(phone, share, r) {
  const a = share * 2 * Math.PI;
  return { x: phone.width / 2 + r * Math.sin(a), y: phone.height / 2 - r * Math.cos(a) };
}

// One finger circling the centre, `turns` times in `steps` moves (negative
// turns: counter-clockwise), waiting a little between moves as a hand does.
export async function circle(phone, turns, steps, r = 140, pauseMs = 16) {
  await touch(phone, 'touchStart', [onCircle(phone, 0, r)]);
  for (let i = 1; i <= steps; ++i) {
    await phone.page.waitForTimeout(pauseMs);
    await touch(phone, 'touchMove', [onCircle(phone, (i / steps) * turns, r)]);
  }
  await touch(phone, 'touchEnd', []);
}

// Frames per second and the mean time of the game's own frame over ms.
export async function measure(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    window.mazeFrameMs = [];
    const start = performance.now();
    setTimeout(() => {
      const times = window.mazeFrameMs;
      const seconds = (performance.now() - start) / 1000;
      done({ fps: times.length / seconds, frameMs: times.reduce((a, b) => a + b, 0) / Math.max(1, times.length) });
    }, ms);
  }), ms);
}

// A start of the page at url: ms from the navigation to the loading card's
// first paint and to the game being ready.
export async function timedStart(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.mazeStart.ready !== undefined, null, { timeout: 60000 });
  await page.waitForTimeout(100);
  const t = await page.evaluate(() => window.mazeStart);
  return { card: t.card !== undefined ? t.card : t.paint, ready: t.ready };
}

// Waits until a service worker controls the page and the network is quiet.
export async function workerInstalled(page, server) {
  await page.waitForFunction(() => navigator.serviceWorker.ready.then((r) => r.active !== null), null, { timeout: 60000 });
  for (let last = -1; last !== server.sent;) {
    last = server.sent;
    await page.waitForTimeout(1000);
  }
}

// Bytes the server sent for a first visit, with the page's service worker
// and without one (what the page alone needs), and the cold and repeat
// start times. Each first visit is a new profile.
export async function firstVisit(serve, dir, size, repeats = 3) {
  const out = {};
  for (const workers of [false, true]) {
    const server = await serve(dir);
    const url = `http://127.0.0.1:${server.address().port}/index.html`;
    const p = await openPhone({ ...size, workers });
    try {
      (out.cold = out.cold || []).push(await timedStart(p.page, url));
      if (workers) await workerInstalled(p.page, server);
      else await p.page.waitForTimeout(2000);
      out[workers ? 'withWorker' : 'pageAlone'] = { bytes: server.sent, log: server.log.slice() };
      if (!workers) continue;
      // Each repeat start in a new tab, as a player opens the game again.
      out.repeat = [];
      for (let i = 0; i < repeats; ++i) {
        const page = await p.context.newPage();
        await p.page.close();
        p.page = page;
        out.repeat.push(await timedStart(page, url));
      }
      out.repeatLog = server.log.slice(out.withWorker.log.length);
    } finally {
      await p.close();
      server.closeAllConnections();
      server.close();
    }
  }
  return out;
}

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// A phone on a fresh server of the build, both closed when test t ends;
// failed requests are kept in p.problems.
export async function startPhone(t, size) {
  const server = await serve(out);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const p = await openPhone(size);
  p.page.on('response', (r) => { if (r.status() >= 400) p.problems.push(`${r.status()} ${r.url()}`); });
  t.after(async () => { await p.close(); server.closeAllConnections(); server.close(); });
  return { p, server, url };
}
