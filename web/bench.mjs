// Frame rate of browser builds side by side, as the phone plays (a tool,
// not a test): node web/bench.mjs [DIR...] [--seconds S] [--scale K]
// [--draw-scale SHARE] [--mute]. Each build directory (default build-web) is served
// in turn and played at 390x844 with devicePixelRatio K: level 1, then the
// boss level 20 with 500 balls, each while a finger circles slowly,
// measured in the page for S seconds (default 10). --draw-scale fixes the
// 3D scene's share of full resolution (default: it follows the frame times);
// --mute plays without sound (the sound's share of a frame).
// Printed: frames per second, the mean time of the game's own frame
// callback, the physics' time against real time, and the drawing scale at
// the end.
// With --start N: the start instead, N rounds alternating the builds: bytes
// of a first visit (the page alone, and with its service worker), and ms
// from the navigation to the loading card and to the game being ready, on a
// cold start and on repeat starts (new tabs) from the cache.
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

// The browser driver comes with the first run, as the web tests get it.
execFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', 'scripts', 'web-node'), { stdio: 'inherit' });
const { circle, firstVisit, load, measure, median, openPhone, out, phone, state, tap, toPage, waitFor, mapAtRest } =
  await import('../tests/web/browser.mjs');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const v = Number(args[i + 1]);
  args.splice(i, 2);
  return v;
};
const seconds = option('--seconds', 10), scale = option('--scale', 1), startRounds = option('--start', 0);
const drawScale = option('--draw-scale', 0);
const mute = args.indexOf('--mute');
if (mute >= 0) args.splice(mute, 1);
const flags = [drawScale > 0 ? `draw-scale=${drawScale}` : '', mute >= 0 ? 'mute' : ''].filter(Boolean);
const query = flags.length ? `?${flags.join('&')}` : '';
const dirs = args.length ? args : [out];

async function play(dir, level, ballsAdded) {
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/index.html${query}`;
  const p = await openPhone({ ...phone, scale });
  try {
    await load(p.page, url);
    await waitFor(p.page, 'the map opens', (v) => v.state === 'map', 30000);
    await p.page.evaluate(([level, balls]) => {
      Module.ccall('maze_write_int', null, ['string', 'number'], ['Level', level]);
      Module.ccall('maze_write_int', null, ['string', 'number'], ['BallsAdded', balls]);
    }, [level, ballsAdded]);
    await p.page.waitForFunction(() => Module.savedIdle(), null, { timeout: 10000 });
    await load(p.page, url);
    const s = await mapAtRest(p.page, 'the level is on the map', (v) => v.level === level);
    await tap(p, toPage(p, s, s.start));
    await waitFor(p.page, 'the start menu', (v) => v.state === 'home', 30000);
    const before = await state(p.page), t0 = Date.now();
    const [m] = await Promise.all([measure(p.page, seconds * 1000), (async () => {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) await circle(p, 0.125, 10, 150, 0);
    })()]);
    const after = await state(p.page);
    const speed = (after.fixedTime - before.fixedTime) / ((Date.now() - t0) / 1000);
    return { ...m, frame: after.size, speed, drawScale: after.drawScale };
  } finally {
    await p.close();
    server.close();
  }
}

async function starts(rounds) {
  const got = new Map(dirs.map((d) => [d, []]));
  for (let i = 0; i < rounds; ++i)
    for (const dir of dirs) got.get(dir).push(await firstVisit(serve, dir, phone));
  const ms = (xs) => `${Math.round(median(xs))} ms (${xs.map(Math.round).join(', ')})`;
  for (const [dir, runs] of got) {
    const bytes = (k) => median(runs.map((r) => r[k].bytes));
    console.log(`${dir}  first visit: ${bytes('pageAlone')} bytes for the page alone, ${bytes('withWorker')} with ` +
      `the worker (${(bytes('withWorker') / bytes('pageAlone')).toFixed(2)}x)`);
    const cold = runs.flatMap((r) => r.cold), repeat = runs.flatMap((r) => r.repeat);
    console.log(`${dir}  loading card: cold ${ms(cold.map((s) => s.card))}, repeat ${ms(repeat.map((s) => s.card))}`);
    console.log(`${dir}  ready: cold ${ms(cold.map((s) => s.ready))}, repeat ${ms(repeat.map((s) => s.ready))}`);
  }
}

if (startRounds > 0) await starts(startRounds);
else for (const dir of dirs)
  for (const [name, level, balls] of [['level 1', 1, 0], ['boss level 20, 500 balls', 20, 360]]) {
    const r = await play(dir, level, balls);
    console.log(`${dir}  ${phone.width}x${phone.height} at ${scale}x  ${name}: ${r.fps.toFixed(1)} fps, ` +
      `${r.frameMs.toFixed(1)} ms game frame (frame ${r.frame.join('x')}), physics time ` +
      `${(100 * r.speed).toFixed(0)} % of real time, drawing scale ${r.drawScale ?? 'none'}`);
  }
