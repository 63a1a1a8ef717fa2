// Starting the browser build as a phone player meets it: one download on the
// first visit, the loading card at once on a repeat start and play sooner
// than the first time, the interface clear of a notch and a home indicator,
// landscape screens, back in the sub-level left after a reload, lasting
// storage asked once play has begun, number keys for number fields. Run by
// scripts/test-web after scripts/web.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve } from '../../web/serve.mjs';
import { answerConsent, circle, fields, firstVisit, load, median, openPhone, out, phone, state, tap, toPage, waitFor, mapAtRest, startPhone } from './browser.mjs';

const start = startPhone;

const widgets = (page) => page.evaluate(() => JSON.parse(Module.ccall('maze_widgets', 'string', [], [])));

test('first visit: one download; repeat start: the card at once and play sooner; offline after one visit',
  { timeout: 240000 }, async (t) => {
    const r = await firstVisit(serve, out, phone);
    const ratio = r.withWorker.bytes / r.pageAlone.bytes;
    const paths = (log) => log.filter(([, status]) => status === 200).map(([path]) => path).sort();
    t.diagnostic(`first visit: ${r.pageAlone.bytes} bytes for the page alone, ${r.withWorker.bytes} with the worker ` +
      `(${ratio.toFixed(3)}x); fetched with the worker: ${paths(r.withWorker.log).join(' ')}`);
    assert.ok(ratio <= 1.1, `the first visit downloads the game once: ${ratio.toFixed(3)}x`);
    const twice = paths(r.withWorker.log).filter((f, i, all) => all.indexOf(f) !== i);
    assert.deepEqual(twice, [], 'no file comes twice');
    // The browser itself takes the favicon and the manifest's icon; the worker takes none.
    const byWorker = r.withWorker.log.slice(r.withWorker.log.findIndex(([path]) => path === '/sw.js') + 1);
    assert.deepEqual(byWorker.filter(([path, status]) => status === 200 || path.startsWith('/icons/')), [],
      'the worker fetches no file the page had, nor an icon');
    assert.deepEqual(paths(r.repeatLog).filter((f) => f !== '/sw.js'), [], 'a repeat start comes from the cache');

    const cold = median(r.cold.map((s) => s.ready));
    const repeat = median(r.repeat.map((s) => s.ready));
    const cards = r.repeat.map((s) => s.card);
    t.diagnostic(`cold: card ${r.cold.map((s) => Math.round(s.card)).join(', ')} ms, ready ` +
      `${r.cold.map((s) => Math.round(s.ready)).join(', ')} ms; repeat: card ${cards.map(Math.round).join(', ')} ms, ` +
      `ready ${r.repeat.map((s) => Math.round(s.ready)).join(', ')} ms`);
    assert.ok(median(cards) <= 150, `the loading card within 150 ms of a repeat start: ${cards.map(Math.round)}`);
    assert.ok(repeat < cold, `a repeat start is ready sooner than a cold one: ${Math.round(repeat)} against ${Math.round(cold)} ms`);

    // One visit is enough to play offline.
    const { p, server, url } = await start(t, phone);
    await load(p.page, url);
    await p.page.waitForFunction(() => navigator.serviceWorker.ready.then((w) => w.active !== null), null, { timeout: 30000 });
    await p.page.waitForTimeout(500);
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    await load(p.page, url);
    await waitFor(p.page, 'the game starts offline after one visit', (v) => v.state === 'map', 30000);
  });

// What each of the game's first drawn frames showed, read right after the
// frame's callback (its state and the buttons on screen).
function recordFirstFrames() {
  window.firstFrames = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    cb(t);
    if (window.firstFrames.length >= 5 || window.mazeReadyMs === undefined) return;
    const s = JSON.parse(Module.ccall('maze_state', 'string', [], []));
    const last = window.firstFrames.length ? window.firstFrames[window.firstFrames.length - 1].drawn : 0;
    if (s.drawn <= last) return;
    const buttons = JSON.parse(Module.ccall('maze_widgets', 'string', [], []))
      .filter((w) => w.kind === 'button').map((w) => w.name);
    window.firstFrames.push({ drawn: s.drawn, state: s.state, buttons });
  });
}

const startMenuButtons = ['SettingsOption', 'Leaderboard', 'Privacy', 'AddBallsUpgrade', 'OfflineUpgrade',
  'SkinsMenuButton', 'MapButton', 'Sound'];

test('a slow first visit: the loading card turns and says what it does; the first frames drawn are the map; the consent card waits',
  { timeout: 120000 }, async (t) => {
    const { p, url } = await start(t, phone);
    await p.page.addInitScript(recordFirstFrames);
    // A 4 Mbps link: the download takes a while, then the compile and the start.
    await p.cdp.send('Network.enable');
    await p.cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 40, downloadThroughput: 500000, uploadThroughput: 500000 });
    await p.page.goto(url);
    const seen = [];
    let turning = null, glint = false;
    while (await p.page.evaluate(() => window.mazeReadyMs === undefined)) {
      const look = await p.page.evaluate(() => {
        const logo = document.querySelector('#loading .logo');
        const spin = logo.getAnimations().find((a) => a.playState === 'running');
        const frames = spin ? spin.effect.getKeyframes().map((k) => Object.keys(k)).flat() : [];
        return {
          status: document.getElementById('status').textContent,
          spin: spin ? { script: !(spin instanceof CSSAnimation), transformOnly: frames.filter((k) => !['offset', 'easing', 'composite', 'computedOffset'].includes(k)).every((k) => k === 'transform') } : null,
          glint: getComputedStyle(document.getElementById('bar'), '::after').animationName,
        };
      });
      if (!seen.includes(look.status)) seen.push(look.status);
      if (look.spin) turning = look.spin;
      if (look.glint === 'glint') glint = true;
      await p.page.waitForTimeout(30);
    }
    await p.cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    t.diagnostic(`the card said: ${seen.join(' | ')}`);
    assert.ok(turning && !turning.script && turning.transformOnly,
      `the card turns by a CSS transform animation, which the compositor runs: ${JSON.stringify(turning)}`);
    assert.ok(seen.some((x) => /Loading… \d+ %/.test(x)), 'it counts the download');
    assert.ok(seen.includes('Compiling the game…') || seen.includes('Starting the game…'), 'it says what comes after the download');
    assert.ok(glint, 'the bar keeps moving past the download');

    await p.page.waitForFunction(() => window.firstFrames.length >= 5, null, { timeout: 15000 });
    const first = await p.page.evaluate(() => window.firstFrames);
    t.diagnostic(`first drawn frames: ${JSON.stringify(first)}`);
    for (const f of first) {
      assert.equal(f.state, 'map', `drawn frame ${f.drawn} is the map`);
      assert.deepEqual(f.buttons.filter((b) => startMenuButtons.includes(b)), [], `drawn frame ${f.drawn} shows no start-menu button`);
    }

    // The consent card is up: the map waits under it and a drag turns nothing.
    let s = await state(p.page);
    assert.equal(s.consent, true, 'a first visit asks for consent');
    await p.page.waitForTimeout(1500);
    s = await state(p.page);
    assert.equal(s.state, 'map', 'the map waits');
    const before = s.rotation;
    await circle(p, 0.5, 20);
    s = await state(p.page);
    assert.equal(s.rotation, before, 'a drag turns nothing');
    assert.equal(await answerConsent(p.page), true);
    s = await mapAtRest(p.page, 'the map after the answer');
    await tap(p, toPage(p, s, s.start));
    await waitFor(p.page, 'the start menu', (v) => v.state === 'home', 15000);
    await circle(p, 0.5, 20);
    await waitFor(p.page, 'play goes on', (v) => v.state === 'game' && v.rotation !== before, 5000);
    assert.deepEqual(p.problems, []);
  });

test('a notched phone: the interface keeps out of the insets, the scene fills the screen; landscape screens',
  { timeout: 120000 }, async (t) => {
    const { p, url } = await start(t, { ...phone, scale: 2 });
    const insets = { top: 59, bottom: 34, left: 0, right: 0 };
    await p.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await load(p.page, url);
    const inside = async (what) => {
      const s = await state(p.page);
      const k = s.size[1] / p.height;  // frame pixels per CSS pixel
      const bad = (await widgets(p.page)).filter((w) => w.max[1] > s.size[1] - insets.top * k + 0.5 || w.min[1] < insets.bottom * k - 0.5);
      assert.deepEqual(bad, [], `${what}: nothing of the interface in the insets`);
      return s;
    };
    let s = await mapAtRest(p.page, 'the map');
    await inside('the map');
    assert.deepEqual(s.size, [780, 1688], 'the scene still draws the whole screen');
    // The Play button and its node clear of each other, at these insets and others.
    for (const other of [null, { top: 47, bottom: 34, left: 0, right: 0 }, { top: 0, bottom: 34, left: 0, right: 0 },
      { top: 24, bottom: 0, left: 0, right: 0 }]) {
      if (other) {
        await p.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: other });
        await load(p.page, url);
      }
      const at = await mapAtRest(p.page, `the map at ${JSON.stringify(other || insets)}`);
      const play = (await widgets(p.page)).find((w) => w.name === 'PlayButton');
      const [cx, cy, r] = at.node;
      const nx = Math.min(Math.max(cx, play.min[0]), play.max[0]), ny = Math.min(Math.max(cy, play.min[1]), play.max[1]);
      assert.ok(Math.hypot(nx - cx, ny - cy) > r,
        `insets ${JSON.stringify(other || insets)}: the Play button ${JSON.stringify(play)} clear of its node ${at.node}`);
    }
    await p.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await load(p.page, url);
    s = await mapAtRest(p.page, 'the map again');
    await tap(p, toPage(p, s, s.start));
    await waitFor(p.page, 'the start menu', (v) => v.state === 'home', 15000);
    await inside('the start menu');
    await p.page.evaluate(() => Module.ccall('maze_autoplay', null, ['number'], [1]));
    await waitFor(p.page, 'play', (v) => v.state === 'game', 15000);
    await p.page.waitForTimeout(500);
    await inside('the level in play');

    // A tablet or a desktop window held landscape keeps the upright game in
    // the middle (no card: nothing to turn); a phone on its side shows the card.
    for (const [w, h, card] of [[1024, 768, false], [1366, 1024, false], [844, 390, true]]) {
      await p.page.setViewportSize({ width: w, height: h });
      await p.page.waitForTimeout(400);
      const box = await p.page.evaluate(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.width, r.height]; });
      assert.equal(await p.page.isVisible('#turn'), card, `${w}x${h}: the turn card ${card ? 'shows' : 'stays away'}`);
      if (card) continue;
      assert.ok(Math.abs(box[1] / box[2] - 9 / 16) < 0.01 && Math.abs(box[0] - (w - box[1]) / 2) < 1,
        `${w}x${h}: an upright picture in the middle: ${box}`);
      const f0 = (await state(p.page)).frames;
      await p.page.waitForTimeout(300);
      assert.ok((await state(p.page)).frames > f0, `${w}x${h}: the game goes on`);
    }
    assert.deepEqual(p.problems, []);
  });

test('a reload in the middle of sub-level 2 comes back at sub-level 2 with its score and checkpoints',
  { timeout: 200000 }, async (t) => {
    const { p, url } = await start(t, phone);
    await load(p.page, url);
    let s = await mapAtRest(p.page, 'the map');
    await tap(p, toPage(p, s, s.start));
    await waitFor(p.page, 'the start menu', (v) => v.state === 'home', 15000);
    await p.page.evaluate(() => Module.ccall('maze_autoplay', null, ['number'], [1]));
    s = await waitFor(p.page, 'sub-level 2 is under way', (v) => v.maze === 1 && !v.inTransition, 150000);
    const reached = s;
    await p.page.waitForTimeout(1500);  // some balls of sub-level 2 out
    await p.page.reload();
    await p.page.waitForFunction(() => window.mazeReadyMs !== undefined, null, { timeout: 60000 });
    s = await mapAtRest(p.page, 'the map after the reload');
    assert.equal(s.level, reached.level);
    await tap(p, toPage(p, s, s.start));
    const played = Date.now();
    s = await waitFor(p.page, 'back in the level', (v) => v.state === 'home', 15000);
    s = await waitFor(p.page, 'checkpoint 1 ticked', (v) => v.ticked === 1, 1000 - (Date.now() - played));
    t.diagnostic(`checkpoint 1 ticked ${Date.now() - played} ms after Play`);
    t.diagnostic(`left at sub-level ${reached.maze + 1} with ${reached.score}; back at ${s.maze + 1} with ${s.score}`);
    assert.equal(s.maze, 1, 'back at sub-level 2');
    assert.equal(s.score, reached.score, 'with the score sub-level 2 began with');
    assert.equal(s.progress, 1, 'the first checkpoint passed');
    assert.deepEqual(p.problems, []);
  });

test('lasting storage asked once play has begun, a refusal said on the developer panel; number keys for numbers',
  { timeout: 120000 }, async (t) => {
    const { p, url } = await start(t, phone);
    await p.page.addInitScript(() => {
      window.persistAsked = [];
      navigator.storage.persisted = () => Promise.resolve(false);
      navigator.storage.persist = () => { window.persistAsked.push(performance.now()); return Promise.resolve(false); };
    });
    await load(p.page, url);
    let s = await mapAtRest(p.page, 'the map');
    await tap(p, toPage(p, s, s.start));
    await waitFor(p.page, 'the start menu', (v) => v.state === 'home', 15000);
    await p.page.waitForTimeout(500);
    assert.deepEqual(await p.page.evaluate(() => window.persistAsked), [], 'not asked before play');
    await p.page.evaluate(() => Module.ccall('maze_autoplay', null, ['number'], [1]));
    await waitFor(p.page, 'play', (v) => v.state === 'game', 15000);
    await p.page.waitForFunction(() => window.persistAsked.length === 1, null, { timeout: 5000 });
    await p.page.waitForTimeout(1000);
    assert.equal(await p.page.evaluate(() => window.persistAsked.length), 1, 'asked once');

    // A later visit does not ask again; the panel says what the browser said.
    await load(p.page, url);
    s = await mapAtRest(p.page, 'the map');
    await tap(p, toPage(p, s, s.start));
    await waitFor(p.page, 'the start menu', (v) => v.state === 'home', 15000);
    await p.page.evaluate(() => Module.ccall('maze_autoplay', null, ['number'], [1]));
    await waitFor(p.page, 'play', (v) => v.state === 'game', 15000);
    await p.page.waitForTimeout(1000);
    assert.equal(await p.page.evaluate(() => window.persistAsked.length), 0, 'a refusal is not asked again');
    await load(p.page, url + '?show=settings');
    await p.page.waitForTimeout(500);
    const note = (await widgets(p.page)).find((w) => w.name === 'StorageNote');
    assert.ok(note, 'the developer panel says the storage was refused');

    // Number fields open the number keys; the cohort field the letters.
    const inputModes = [];
    for (const f of await fields(p.page)) {
      s = await state(p.page);
      await tap(p, toPage(p, s, f.at));
      await p.page.waitForFunction(() => document.activeElement && document.activeElement.id === 'text', null, { timeout: 5000 });
      inputModes.push(await p.page.evaluate(() => document.getElementById('text').inputMode));
      await p.page.keyboard.press('Enter');
      await p.page.waitForTimeout(200);
    }
    assert.deepEqual(inputModes, ['numeric', 'numeric', 'text', 'numeric']);
    assert.deepEqual(p.problems, []);
  });
