// The saved progress in the browser against what a player's browser does to
// it: a second tab of the game, site data cleared during play, a write the
// browser refuses for a while. Nothing the game has shown as reached is lost.
// Run by scripts/test-web after scripts/web.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { load, mapAtRest, startPhone, state, tap, toPage, waitFor, phone } from './browser.mjs';

const storeFile = '/saved/mazegame/prefs.db';

// A level reached, as the game stores it when a level is passed.
const reach = (page, level) => page.evaluate((level) => {
  Module.ccall('maze_write_int', null, ['string', 'number'], ['MaxPassedLevel', level - 1]);
  Module.ccall('maze_write_int', null, ['string', 'number'], ['Level', level]);
}, level);

// Whether IndexedDB holds the store exactly as the game has it now.
const storedAsPlayed = (page, file) => page.evaluate((file) => new Promise((done) => {
  const memory = FS.readFile(file);
  const open = indexedDB.open('/saved');
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(false); return; }
    const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(file);
    get.onsuccess = () => {
      const stored = get.result && get.result.contents;
      db.close();
      done(!!stored && stored.length === memory.length && stored.every((b, i) => b === memory[i]));
    };
    get.onerror = () => { db.close(); done(false); };
  };
  open.onerror = () => done(false);
}), file);

// Polls check until it holds or ms have passed.
async function until(check, ms) {
  const end = Date.now() + ms;
  for (;;) {
    if (await check()) return true;
    if (Date.now() > end) return false;
    await new Promise((r) => setTimeout(r, 50));
  }
}

const noteShown = (page) => page.evaluate(() => {
  const note = document.getElementById('saving-note');
  return !!note && !note.hidden;
});

// Counts the writes a page makes to IndexedDB, from before its first script.
function countWrites() {
  window.mazeWrites = 0;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    ++window.mazeWrites;
    return put.apply(this, args);
  };
}

// A tab of the game in the phone's browser, counting its writes.
async function openTab(p, url, ready = true) {
  const page = await p.context.newPage();
  await page.addInitScript(countWrites);
  if (ready) await load(page, url);
  else await page.goto(url);
  return page;
}

test('two tabs: the second waits on a card and never writes, takes over when the first closes; a new tab shows the level',
  { timeout: 180000 }, async (t) => {
    const { p, url } = await startPhone(t, phone);
    await load(p.page, url);
    const second = await openTab(p, url, false);
    await second.waitForFunction(() => document.getElementById('status').textContent === 'The game is open in another tab',
      null, { timeout: 60000 });
    await reach(p.page, 2);
    await reach(p.page, 3);
    await p.page.waitForFunction(() => Module.savedIdle(), null, { timeout: 10000 });
    assert.ok(await storedAsPlayed(p.page, storeFile), 'the first tab saved level 3');
    await second.waitForTimeout(1000);
    assert.equal(await second.evaluate(() => window.mazeReadyMs), undefined, 'the second tab does not play');
    assert.equal(await second.evaluate(() => window.mazeWrites), 0, 'the second tab writes nothing');
    assert.ok(await second.evaluate(() => getComputedStyle(document.getElementById('loading')).display !== 'none'),
      'the second tab shows its card');

    // The first closes: the second takes over and reads the store afresh.
    await p.page.close();
    await second.waitForFunction(() => window.mazeReadyMs !== undefined, null, { timeout: 60000 });
    assert.equal((await waitFor(second, 'the second tab plays', (v) => v.state === 'map', 30000)).level, 3);
    await second.close();
    const third = await openTab(p, url);
    const s = await waitFor(third, 'a new tab starts', (v) => v.state === 'map', 30000);
    assert.equal(s.level, 3, 'a new tab after both close shows level 3');
    assert.deepEqual(p.problems, []);
  });

test('site data cleared mid-level, then two more levels: the store is opened again and a new tab shows the last',
  { timeout: 180000 }, async (t) => {
    const { p, url } = await startPhone(t, phone);
    await load(p.page, url);
    await reach(p.page, 13);
    await p.page.waitForFunction(() => Module.savedIdle(), null, { timeout: 10000 });
    let s = await mapAtRest(p.page, 'the map shows its start button');
    await tap(p, toPage(p, s, s.start));
    await waitFor(p.page, 'a level starts', (v) => v.state === 'home', 15000);
    const origin = new URL(url).origin;
    await p.cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    const since = Date.now();
    await reach(p.page, 14);
    await p.page.waitForTimeout(300);
    await reach(p.page, 15);
    assert.ok(await until(() => storedAsPlayed(p.page, storeFile), 1300), 'written again within a second');
    t.diagnostic(`stored again ${Date.now() - since} ms after the first level reached after the clearing`);
    assert.equal(await noteShown(p.page), false, 'no note once saving works');
    await p.page.close();
    const next = await openTab(p, url);
    s = await waitFor(next, 'a new tab starts', (v) => v.state === 'map', 30000);
    assert.equal(s.level, 15, 'the last level reached after the clearing is kept');
    assert.deepEqual(p.problems, []);
  });

test('a write refused for 3 s: a note while it is, stored within 2 s after without another save',
  { timeout: 120000 }, async (t) => {
    const { p, url } = await startPhone(t, phone);
    await load(p.page, url);
    await p.page.evaluate(() => {
      // Every commit aborted, as a browser out of quota or shutting down does.
      window.mazeRefuse = true;
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const r = put.apply(this, args);
        if (window.mazeRefuse) this.transaction.abort();
        return r;
      };
    });
    await reach(p.page, 8);
    await p.page.waitForFunction(() => {
      const note = document.getElementById('saving-note');
      return note && !note.hidden;
    }, null, { timeout: 2000 });
    await p.page.waitForTimeout(3000);
    assert.equal(await storedAsPlayed(p.page, storeFile), false, 'refused while it is');
    assert.ok(await noteShown(p.page), 'the note stays while saving does not work');
    await p.page.evaluate(() => { window.mazeRefuse = false; });
    const since = Date.now();
    await p.page.waitForFunction(() => Module.savedIdle(), null, { timeout: 2000, polling: 50 });
    assert.ok(await storedAsPlayed(p.page, storeFile), 'stored without another save');
    const took = Date.now() - since;
    t.diagnostic(`stored ${took} ms after writes were allowed again`);
    assert.ok(took <= 2000);
    assert.equal(await noteShown(p.page), false, 'the note goes once saving works again');
    await p.page.close();
    const next = await openTab(p, url);
    assert.equal((await waitFor(next, 'a new tab starts', (v) => v.state === 'map', 30000)).level, 8);
    assert.deepEqual(p.problems, []);
  });
