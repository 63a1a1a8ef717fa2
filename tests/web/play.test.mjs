// The browser build played in headless Chromium: the map's start button is
// tapped, a finger circles the centre and turns the maze, the solver then
// passes the level, and a reload finds the level still passed.
// A second run measures frames per second on the boss level with 500 balls.
// Run by scripts/test-web after scripts/web; figures go to the test log.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const out = join(root, 'build-web');
const { chromium } = createRequire(join(out, 'node', 'package.json'))('playwright-core');
const W = 540, H = 960;

async function openBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'maze-web-'));
  const asRoot = process.getuid && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: !asRoot,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    viewport: { width: W, height: H },
    hasTouch: true,
    isMobile: true,
  });
  return { context, close: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); } };
}

const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('maze_state', 'string', [], [])));

async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.mazeReadyMs !== undefined, null, { timeout: 30000 });
  return page.evaluate(() => window.mazeReadyMs);
}

async function waitFor(page, what, ok, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await state(page);
    if (ok(s)) return s;
    if (Date.now() > end) assert.fail(`${what}: still ${JSON.stringify(s)}`);
    await page.waitForTimeout(100);
  }
}

// Framebuffer pixels (y up) to page pixels through the letterbox the game draws in.
function toPage(s, [x, y]) {
  const [fw, fh] = s.size;
  const k = Math.min(W / fw, H / fh);
  return { x: (W - fw * k) / 2 + x * k, y: (H - fh * k) / 2 + (fh - y) * k };
}

// A finger held for a few frames, as a person taps.
async function tap(cdp, page, p) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
  await page.waitForTimeout(120);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function circleFinger(cdp, page, turns, steps) {
  const point = (i) => {
    const a = (i / steps) * turns * 2 * Math.PI;
    return { x: W / 2 + 180 * Math.sin(a), y: H / 2 - 180 * Math.cos(a) };
  };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(0)] });
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point(i)] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const waitSaved = (page) => page.waitForFunction(() => Module.savedIdle(), null, { timeout: 10000 });

test('browser build: tap start, turn by finger, pass a level, keep it over a reload', { timeout: 240000 }, async (t) => {
  const wasm = statSync(join(out, 'mazegame.wasm')).size;
  const server = await serve(out);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await openBrowser();
  t.after(async () => { await browser.close(); server.close(); });
  const page = browser.context.pages()[0] || await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));

  const readyMs = await load(page, url);
  let s = await waitFor(page, 'the map opens', (v) => v.state === 'map' && v.start[0] >= 0, 15000);
  const level = s.level;
  const cdp = await browser.context.newCDPSession(page);
  await tap(cdp, page, toPage(s, s.start));
  s = await waitFor(page, 'start leaves the map', (v) => v.state === 'home', 10000);
  const before = s.rotation;

  await circleFinger(cdp, page, 1, 60);
  s = await waitFor(page, 'the finger turns the maze', (v) => v.state === 'game' && Math.abs(v.rotation - before) > 30, 5000);

  await page.evaluate(() => Module.ccall('maze_autoplay', null, ['number'], [1]));
  s = await waitFor(page, 'the solver passes the level', (v) => v.level > level, 150000);
  const passed = s;
  await waitSaved(page);

  await load(page, url);
  s = await waitFor(page, 'the game comes back', (v) => v.state !== 'none', 10000);
  assert.equal(s.level, passed.level, 'the passed level is kept');
  assert.equal(s.bestScore, passed.bestScore, 'the best score is kept');
  assert.deepEqual(errors, []);
  t.diagnostic(`wasm ${(wasm / 1048576).toFixed(2)} MiB, ready in ${Math.round(readyMs)} ms`);
  assert.ok(wasm <= 10 * 1048576, 'wasm at most 10 MB');
});

test('browser build: frames per second on the boss level with 500 balls', { timeout: 120000 }, async (t) => {
  const server = await serve(out);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await openBrowser();
  t.after(async () => { await browser.close(); server.close(); });
  const page = browser.context.pages()[0] || await browser.context.newPage();
  await load(page, url);
  await waitFor(page, 'the map opens', (v) => v.state === 'map', 15000);
  await page.evaluate(() => {
    Module.ccall('maze_write_int', null, ['string', 'number'], ['Level', 20]);
    Module.ccall('maze_write_int', null, ['string', 'number'], ['BallsAdded', 360]);  // 140 + 360 balls
  });
  await waitSaved(page);
  await load(page, url);
  let s = await waitFor(page, 'the boss level is on the map', (v) => v.state === 'map' && v.level === 20, 15000);
  const cdp = await browser.context.newCDPSession(page);
  await tap(cdp, page, toPage(s, s.start));
  await page.evaluate(() => Module.ccall('maze_autoplay', null, ['number'], [1]));
  await waitFor(page, 'the boss level is played', (v) => v.state === 'game', 15000);
  const fps = await page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = (now) => {
      ++frames;
      if (now - start < 8000) requestAnimationFrame(count);
      else done((frames * 1000) / (now - start));
    };
    requestAnimationFrame(count);
  }));
  t.diagnostic(`boss level, 500 balls, ${W}x${H}: ${fps.toFixed(1)} frames per second`);
  assert.ok(fps > 0);
});
