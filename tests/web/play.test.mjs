// The browser build played in headless Chromium as a tall phone with touch.
// Run by scripts/test-web after scripts/web; figures go to the test log.
// Any page error, error logged on the console or missing file fails a test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { circle, fields, load, measure, onCircle, openPhone, out, phone, state, tap, toPage, touch, waitFor, mapAtRest, startPhone }
  from './browser.mjs';

const baselineWasmBytes = 3027947;  // the wasm of the first browser build: it may not grow

const start = startPhone;

// Watches from inside the page for the level to be passed and reloads the
// page `delayMs` after the first look that shows it (the first task after
// the game's frame), then finds the level and at least the best score the
// game showed just before the reload.
async function passThenReload(p, level, delayMs, timeoutMs) {
  const navigated = p.page.waitForEvent('framenavigated', { timeout: timeoutMs });
  await p.page.evaluate(({ level, delayMs }) => {
    const read = () => JSON.parse(Module.ccall('maze_state', 'string', [], []));
    const look = () => {
      const s = read();
      if (s.level <= level) {
        setTimeout(look, 0);
        return;
      }
      sessionStorage.setItem('mazePassed', JSON.stringify(s));
      // What IndexedDB holds of the store, read in a transaction opened now:
      // it sees every write the page began before this moment.
      const file = '/saved/mazegame/prefs.db', memory = FS.readFile(file);
      const request = IDBFS.dbs['/saved'].transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(file);
      request.onsuccess = () => {
        const stored = request.result && request.result.contents;
        const same = stored && stored.length === memory.length && stored.every((b, i) => b === memory[i]);
        sessionStorage.setItem('mazeStoredAtPass', same ? 'the store as the game has it' : 'an older store');
      };
      setTimeout(() => {
        sessionStorage.setItem('mazeShown', JSON.stringify(read()));
        location.reload();
      }, delayMs);
    };
    look();
  }, { level, delayMs });
  await navigated;
  await p.page.waitForFunction(() => window.mazeReadyMs !== undefined, null, { timeout: 60000 });
  const s = await waitFor(p.page, 'the game comes back', (v) => v.state === 'map', 30000);
  const [passedText, shownText, stored] = await p.page.evaluate(() =>
    ['mazePassed', 'mazeShown', 'mazeStoredAtPass'].map((k) => sessionStorage.getItem(k)));
  const passed = JSON.parse(passedText), shown = JSON.parse(shownText);
  assert.equal(passed.level, level + 1);
  if (delayMs > 0 || stored) assert.equal(stored, 'the store as the game has it', 'IndexedDB has the pass as soon as it shows');
  assert.equal(s.level, passed.level, `the passed level is kept over a reload ${delayMs} ms after the pass`);
  assert.ok(s.bestScore >= shown.bestScore && shown.bestScore >= passed.bestScore,
    `the best score is kept over a reload ${delayMs} ms after the pass: ${shown.bestScore} -> ${s.bestScore}`);
  return s;
}

// A player whose tap on Play shows nothing taps again: on a loaded machine
// one tap in a few dozen runs at 3x was not taken (the canvas may step its
// density between the look and the tap); the second is said, not hidden.
const startLevel = async (p, t) => {
  for (let attempt = 1; ; ++attempt) {
    const s = await mapAtRest(p.page, 'the map shows its start button');
    await tap(p, toPage(p, s, s.start));
    try {
      return await waitFor(p.page, 'start leaves the map', (v) => v.state === 'home', attempt === 1 ? 8000 : 15000);
    } catch (e) {
      if (attempt === 2) throw e;
      t?.diagnostic(`the first tap on Play was not taken: ${e.message}`);
    }
  }
};

test('a tall phone at 3x: a canvas it can hold, level 1 turned by touch circles, the pass kept over an immediate reload, offline start',
  { timeout: 300000 }, async (t) => {
    const { p, server, url } = await start(t, { ...phone, scale: 3 });
    const readyMs = await load(p.page, url);
    const canvas = await p.page.evaluate(() => [canvas.width, canvas.height]);
    let s = await state(p.page);
    // At most two device pixels a CSS pixel (fewer once frames run long);
    // the browser upscales the canvas to the screen.
    const ratio = canvas[0] / phone.width;
    assert.ok(ratio >= 1 && ratio <= 2 && canvas[1] === Math.round(phone.height * ratio),
      `the canvas has 1 to 2 device pixels a CSS pixel: ${canvas}`);
    assert.deepEqual(s.drawable, canvas, 'the game is told the canvas\'s device pixels');
    assert.deepEqual(s.size, canvas, 'the game draws at the canvas\'s resolution');

    s = await startLevel(p, t);
    const level = s.level;
    // Circles of one finger, clockwise; fps at this size meanwhile.
    const before = await state(p.page);
    const [fps3x] = await Promise.all([measure(p.page, 10000), (async () => {
      for (let k = 0; k < 3; ++k) await circle(p, 0.25, 20, 150, 0);
    })()]);
    s = await state(p.page);
    assert.ok(s.maze !== before.maze || Math.abs(s.rotation - before.rotation) > 300, 'the circles turn the maze');
    // The solver drains what the circles left (circling alone drains level
    // 1 too slowly for a test).
    await p.page.evaluate(() => Module.ccall('maze_autoplay', null, ['number'], [1]));
    s = await passThenReload(p, level, 0, 200000);

    // Offline: the service worker has this build; the server goes away.
    await p.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    const build = await p.page.evaluate(() => window.mazeBuild);
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    await load(p.page, url);
    s = await waitFor(p.page, 'the game starts offline', (v) => v.state === 'map', 30000);
    assert.equal(await p.page.evaluate(() => window.mazeBuild), build);
    assert.equal(s.level, level + 1, 'offline, the saved progress is there');
    assert.deepEqual(p.problems, []);
    t.diagnostic(`ready in ${Math.round(readyMs)} ms at 3x`);
    t.diagnostic(`level 1, 390x844 at 3x (${canvas.join('x')} drawn at first), a finger circling: ${fps3x.fps.toFixed(1)} frames per second, ` +
      `game frame ${fps3x.frameMs.toFixed(1)} ms`);
  });

test('page life, keys and text at 1x: hidden or on its side stands still and resumes, Escape goes on, a field takes typing',
  { timeout: 120000 }, async (t) => {
    const { p, url } = await start(t, phone);
    await load(p.page, url + '?show=settings');
    await p.page.keyboard.press('Escape');
    let s = await state(p.page);
    await p.page.waitForTimeout(500);
    let later = await state(p.page);
    assert.ok(later.running && later.frames > s.frames + 2, 'Escape does not end the game');

    // Hidden: clock and frames stop; shown: they go on from the same time.
    const setShown = (shown) => p.page.evaluate((shown) => {
      Object.defineProperty(document, 'visibilityState', { value: shown ? 'visible' : 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, shown);
    await setShown(false);
    s = await state(p.page);
    await p.page.waitForTimeout(1500);
    later = await state(p.page);
    assert.equal(later.time, s.time, 'the clock stands still while hidden');
    assert.equal(later.frames, s.frames, 'no frame runs while hidden');
    await setShown(true);
    await p.page.waitForTimeout(400);
    later = await state(p.page);
    assert.ok(later.frames > s.frames, 'shown again, the game goes on');
    assert.ok(later.time - s.time < 1.0, `the hidden time is not counted: ${s.time} -> ${later.time}`);

    // On its side the phone shows a card and the game stands still; upright
    // again it goes on. The canvas and the game follow every resize.
    await p.page.setViewportSize({ width: phone.height, height: phone.width });
    await p.page.waitForTimeout(300);
    s = await state(p.page);
    assert.ok(await p.page.isVisible('#turn'), 'on its side, the "turn your phone" card shows');
    assert.deepEqual(s.drawable, [phone.height, phone.width], 'the game is told the new drawable size');
    assert.deepEqual(await p.page.evaluate(() => [canvas.width, canvas.height]), [phone.height, phone.width]);
    await p.page.waitForTimeout(500);
    assert.equal((await state(p.page)).frames, s.frames, 'the game stands still behind the card');
    await p.page.setViewportSize(phone);
    await p.page.waitForTimeout(500);
    later = await state(p.page);
    assert.ok(!(await p.page.isVisible('#turn')) && later.frames > s.frames, 'upright again, the game goes on');
    assert.deepEqual(later.drawable, [phone.width, phone.height]);
    assert.deepEqual(later.size, later.drawable, 'the game draws at the new size');

    // The settings panel's level field: a tap focuses the page's text box
    // (a phone's keyboard opens for it), typing reaches the field.
    const [field] = await fields(p.page);
    assert.ok(field, 'the settings panel shows a text field');
    await tap(p, toPage(p, s, field.at));
    await p.page.waitForFunction(() => document.activeElement && document.activeElement.id === 'text', null,
      { timeout: 10000 });
    await p.page.keyboard.press('Control+A');
    await p.page.keyboard.type('37');
    await p.page.waitForTimeout(300);
    let [typed] = await fields(p.page);
    assert.equal(typed.text, '37', 'typing in the text box fills the game\'s field');
    assert.ok(typed.focused);
    await p.page.keyboard.press('Enter');
    await p.page.waitForTimeout(300);
    [typed] = await fields(p.page);
    assert.equal(typed.focused, false, 'Enter ends the edit');
    assert.equal(typed.text, '37');
    assert.deepEqual(p.problems, []);
  });

test('at 1x: frame rate, two fingers handing over, passes kept over reloads 50 and 250 ms late, compressed loading',
  { timeout: 300000 }, async (t) => {
    const wasm = statSync(join(out, 'mazegame.wasm')).size;
    assert.ok(wasm <= baselineWasmBytes, `wasm ${wasm} bytes, at most ${baselineWasmBytes}`);
    const { p, url } = await start(t, phone);
    const encodings = {};
    p.page.on('response', async (r) => {
      if (r.url().endsWith('.wasm')) encodings.wasm = (await r.allHeaders())['content-encoding'];
    });
    await load(p.page, url);
    assert.equal(encodings.wasm, 'br', 'the wasm comes compressed with brotli');
    assert.equal(await p.page.evaluate(() => document.getElementById('fill').style.width), '100%',
      'the loading bar counted the whole wasm');
    // Installable: a manifest for a full-screen portrait app with its icons.
    const app = await p.page.evaluate(async () => {
      const m = await (await fetch('manifest.json')).json();
      const sizes = await Promise.all(m.icons.map((i) => new Promise((done) => {
        const img = new Image();
        img.onload = () => done(`${img.naturalWidth}x${img.naturalHeight}`);
        img.onerror = () => done('missing');
        img.src = i.src;
      })));
      return { display: m.display, orientation: m.orientation, declared: m.icons.map((i) => i.sizes), sizes };
    });
    assert.deepEqual(app, { display: 'fullscreen', orientation: 'portrait', declared: ['192x192', '512x512'],
      sizes: ['192x192', '512x512'] });

    const fps = [];
    // A finger circling slowly while the frame rate is taken: the frame a
    // player sees, without the solver's own work.
    const circling = async (ms) => {
      const [m] = await Promise.all([measure(p.page, ms), (async () => {
        const end = Date.now() + ms;
        while (Date.now() < end) await circle(p, 0.125, 10, 150, 0);
      })()]);
      return m;
    };
    for (const [delayMs, level] of [[50, 1], [250, 2]]) {
      await p.page.evaluate((level) => Module.ccall('maze_write_int', null, ['string', 'number'], ['Level', level]), level);
      await p.page.waitForFunction(() => Module.savedIdle(), null, { timeout: 10000 });
      await load(p.page, url);
      await startLevel(p, t);
      if (level === 1) fps.push(['level 1, 390x844 at 1x', await circling(10000)]);
      await p.page.evaluate(() => Module.ccall('maze_autoplay', null, ['number'], [1]));
      await passThenReload(p, level, delayMs, 150000);
    }

    await p.page.evaluate(() => {
      Module.ccall('maze_write_int', null, ['string', 'number'], ['Level', 20]);
      Module.ccall('maze_write_int', null, ['string', 'number'], ['BallsAdded', 360]);  // 140 + 360 balls
    });
    await p.page.waitForFunction(() => Module.savedIdle(), null, { timeout: 10000 });
    await load(p.page, url);
    await startLevel(p, t);
    // Two fingers: the first turns the maze a little, the second rests on
    // the other side; when the first lifts, the second takes over where it
    // is, and turns the maze as much as the first did. On the boss maze,
    // which small turns do not drain.
    const A = (share) => ({ id: 1, ...onCircle(p, share, 150) });
    const B = (share) => ({ id: 2, ...onCircle(p, share, 150) });
    await touch(p, 'touchStart', [A(0.25)]);
    for (let i = 1; i <= 2; ++i) await touch(p, 'touchMove', [A(0.25 + i / 96)]);
    await touch(p, 'touchStart', [A(0.25 + 2 / 96), B(0.75)]);
    await p.page.waitForTimeout(500);
    await touch(p, 'touchEnd', [A(0.25 + 2 / 96)]);  // the protocol lifts the points listed
    let s = await waitFor(p.page, 'the first finger turns the maze', (v) => v.state === 'game', 5000);
    await p.page.waitForTimeout(1500);  // the maze settles on its target
    const handedOver = await state(p.page);
    await p.page.waitForTimeout(1000);
    s = await state(p.page);
    assert.ok(Math.abs(s.rotation - handedOver.rotation) < 3,
      `the second finger taking over turns nothing: ${handedOver.rotation} -> ${s.rotation}`);
    for (let i = 1; i <= 2; ++i) await touch(p, 'touchMove', [B(0.75 + i / 96)]);
    await touch(p, 'touchEnd', []);
    await p.page.waitForTimeout(1500);
    s = await state(p.page);
    assert.ok(s.maze === handedOver.maze && !s.inTransition, 'still the boss maze');
    // A 48th of a turn at 150 of the screen's 422 CSS pixels of half-height: 24 degrees.
    const turned = Math.abs(s.rotation - handedOver.rotation);
    assert.ok(turned > 16 && turned < 32, `the second finger then turns the maze as the first did: ${turned}`);

    fps.push(['boss level 20 with 500 balls, 390x844 at 1x', await circling(10000)]);
    assert.equal((await state(p.page)).level, 20);
    for (const [what, m] of fps) {
      t.diagnostic(`${what}: ${m.fps.toFixed(1)} frames per second, game frame ${m.frameMs.toFixed(1)} ms`);
      assert.ok(m.fps > 0);
    }
    assert.deepEqual(p.problems, []);
    t.diagnostic(`wasm ${(wasm / 1e6).toFixed(2)} MB`);
  });
