// Sound in the browser build: the audio context waits for the first touch,
// runs after it, falls silent while the page is hidden and comes back with
// the page; a passed sub-level buzzes the phone; frames of 100 ms (10 fps)
// leave no gap in the sound. Run by scripts/test-web after scripts/web.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve } from '../../web/serve.mjs';
import { openPhone, out, state } from './browser.mjs';

// Framebuffer pixels (y up) to page pixels through the letterbox the game draws in.
function toPage(s, [x, y]) {
  const [fw, fh] = s.size;
  const k = Math.min(540 / fw, 960 / fh);
  return { x: (540 - fw * k) / 2 + x * k, y: (960 - fh * k) / 2 + (fh - y) * k };
}

const contextState = (page) => page.evaluate(() => {
  const c = window.Module && Module.mazeAudio && Module.mazeAudio.context;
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

test('browser sound: waits for a touch, buzzes on a passed sub-level, pauses while the page is hidden', { timeout: 200000 }, async (t) => {
  const server = await serve(out);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  // A phone's rule: no sound before a gesture.
  const browser = await openPhone({ width: 540, height: 960, args: ['--autoplay-policy=user-gesture-required'] });
  t.after(async () => { await browser.close(); server.close(); });
  const { page } = browser;
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // The page's vibrations, recorded (headless Chromium has no motor).
  await page.addInitScript(() => {
    window.buzzes = [];
    navigator.vibrate = (ms) => { window.buzzes.push(ms); return true; };
  });
  await page.goto(url);
  await page.waitForFunction(() => window.mazeReadyMs !== undefined, null, { timeout: 30000 });
  await page.waitForFunction(() => JSON.parse(Module.ccall('maze_state', 'string', [], [])).start[0] >= 0,
    null, { timeout: 15000 });
  assert.equal(await contextState(page), 'suspended', 'no sound before the first touch');

  // The first touch is the map's start button.
  const s = await state(page);
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [toPage(s, s.start)] });
  await page.waitForTimeout(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitState(page, 'running', 'after the first touch');

  // What the game's worklet plays, read through an analyser beside it.
  await page.waitForFunction(() => Module.mazeAudio.node !== null, null, { timeout: 5000 });
  await page.evaluate(() => {
    const c = Module.mazeAudio.context;
    const analyser = c.createAnalyser();
    analyser.fftSize = 2048;
    Module.mazeAudio.node.connect(analyser);
    const wave = new Float32Array(analyser.fftSize);
    window.loudest = 0;
    setInterval(() => {
      analyser.getFloatTimeDomainData(wave);
      for (const x of wave) window.loudest = Math.max(window.loudest, Math.abs(x));
    }, 20);
  });
  await page.evaluate(() => Module.ccall('maze_autoplay', null, ['number'], [1]));
  await page.waitForFunction(() => window.buzzes.length > 0, null, { timeout: 120000 });
  assert.ok((await page.evaluate(() => window.buzzes))[0] > 0, 'a passed sub-level buzzes');
  const loudest = await page.evaluate(() => window.loudest);
  t.diagnostic(`loudest sample while playing: ${loudest.toFixed(3)}`);
  assert.ok(loudest > 0.01 && loudest <= 1, `the game is heard and does not clip (${loudest})`);

  // Frames 100 ms apart: the game's frame callback held up as a slow phone's
  // (by as much as the page's own frames leave to 100 ms).
  await page.evaluate(() => {
    const raf = window.requestAnimationFrame;
    let last = performance.now();
    window.shownFrames = 0;
    window.requestAnimationFrame = (cb) => raf((t) => {
      cb(t);
      while (performance.now() < last + 98);
      last = performance.now();
      window.shownFrames++;
    });
  });
  await page.waitForTimeout(1000);
  const slow = await page.evaluate(() => new Promise((done) => {
    // Shown frames, counted here: the game's own count is of its 0.01 s ticks.
    const before = { gaps: Module.mazeAudio.gaps, frames: window.shownFrames };
    const start = performance.now();
    setTimeout(() => {
      const frames = window.shownFrames;
      done({ fps: (frames - before.frames) / ((performance.now() - start) / 1000), gaps: Module.mazeAudio.gaps - before.gaps });
    }, 10000);
  }));
  t.diagnostic(`at ${slow.fps.toFixed(1)} fps: ${slow.gaps} blocks of sound played short in 10 s`);
  assert.ok(slow.fps < 11, `frames are 10 a second or fewer: ${slow.fps.toFixed(1)} fps`);
  assert.equal(slow.gaps, 0, 'no gap in the sound at 10 fps');

  await setHidden(page, true);
  await waitState(page, 'suspended', 'page hidden');
  // A touch while hidden (a notification's tap lands late) must not wake it.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 270, y: 480 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(200);
  assert.equal(await contextState(page), 'suspended', 'still hidden');

  await setHidden(page, false);
  await waitState(page, 'running', 'page shown again');
  assert.deepEqual(errors, []);
});
