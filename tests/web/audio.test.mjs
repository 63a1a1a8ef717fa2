// Sound in the browser build: the audio context waits for the first touch,
// runs after it, falls silent while the page is hidden and comes back with
// the page. Run by scripts/test-web after scripts/web.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const out = join(root, 'build-web');
const { chromium } = createRequire(join(out, 'node', 'package.json'))('playwright-core');

async function openBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'maze-audio-'));
  const asRoot = process.getuid && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: !asRoot,
    // A phone's rule: no sound before a gesture.
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=user-gesture-required'],
    viewport: { width: 540, height: 960 },
    hasTouch: true,
    isMobile: true,
  });
  return { context, close: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); } };
}

const contextState = (page) => page.evaluate(() => {
  const c = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  return c ? c.state : 'none';
});

async function waitState(page, want, what) {
  const end = Date.now() + 5000;
  let s;
  while ((s = await contextState(page)) !== want) {
    if (Date.now() > end) assert.fail(`${what}: the audio context is ${s}, not ${want}`);
    await page.waitForTimeout(50);
  }
}

// Headless Chromium keeps every page visible, so the page's visibility is
// set as the browser would set it and the same event is sent.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

test('browser sound: waits for a touch, runs after it, pauses while the page is hidden', { timeout: 90000 }, async (t) => {
  const server = await serve(out);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await openBrowser();
  t.after(async () => { await browser.close(); server.close(); });
  const page = browser.context.pages()[0] || await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  await page.waitForFunction(() => window.mazeReadyMs !== undefined, null, { timeout: 30000 });

  await page.waitForTimeout(300);
  assert.equal(await contextState(page), 'suspended', 'no sound before the first touch');

  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 270, y: 40 }] });
  await page.waitForTimeout(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitState(page, 'running', 'after the first touch');

  await setHidden(page, true);
  await waitState(page, 'suspended', 'page hidden');
  // A touch while hidden (a notification's tap lands late) must not wake it.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 270, y: 40 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(200);
  assert.equal(await contextState(page), 'suspended', 'still hidden');

  await setHidden(page, false);
  await waitState(page, 'running', 'page shown again');
  assert.deepEqual(errors, []);
});
