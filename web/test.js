// The page in a real browser: Debian's Chromium, headless, driven through puppeteer-core with touch
// emulation. For each phone size it loads the page, taps from the menu through the garage onto the
// road as a player does, swipes right and sees the car change lane in the
// page's trace, sends the page to the background (the game pauses and saves), reloads and finds the
// save in the browser's storage, and takes screenshots. Prints one JSON line of figures per size.
//
//   node web/test.js URL OUT_FOLDER [--chromium PATH] [--measure]
// --measure adds presented fps at 540 x 960 and at 3x density (the page's density cap raised to 3).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
const baseUrl = args[0];
const out = path.resolve(args[1] || '.');
let chromium = '/usr/bin/chromium', measure = false;
for (let i = 2; i < args.length; ++i) {
  if (args[i] === '--chromium') chromium = args[++i];
  else if (args[i] === '--measure') measure = true;
}
if (!baseUrl) {
  console.error('usage: node web/test.js URL OUT_FOLDER [--chromium PATH] [--measure]');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const SIZES = [
  { name: 'phone-390x844', width: 390, height: 844, deviceScaleFactor: 3 },
  { name: 'phone-540x960', width: 540, height: 960, deviceScaleFactor: 1, crashCheck: true },
];
const MOBILE_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                  'Chrome/120.0 Mobile Safari/537.36';

function fail(message) { throw new Error(message); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, what, fn, timeoutMs, arg) {
  try {
    return await page.waitForFunction(fn, { timeout: timeoutMs, polling: 100 }, arg);
  } catch (e) {
    const last = await page.evaluate(() => {
      const k = window.korvane || {};
      return { last: k.trace && k.trace[k.trace.length - 1], marks: k.marks, storage: k.storage };
    }).catch(() => null);
    fail(`${what}: not within ${timeoutMs} ms (page: ${JSON.stringify(last)})`);
  }
}

async function launch(userDataDir) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding'],
  });
}

async function openPage(browser, size, query, logs) {
  const page = await browser.newPage();
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('pageerror: ' + e.message));
  // The vibrations the game asks for, kept where the test can read them.
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value: (ms) => { window.vibrations.push(ms); return true; },
    });
  });
  await page.emulate({
    userAgent: MOBILE_UA,
    viewport: { width: size.width, height: size.height, deviceScaleFactor: size.deviceScaleFactor,
                isMobile: true, hasTouch: true },
  });
  await page.goto(baseUrl + (query || ''), { waitUntil: 'load', timeout: 120000 });
  return page;
}

// A quick flick across the lower middle of the screen, as a player makes it. The game reads a swipe
// from how fast a finger moves between two frames, so the finger goes down, a frame passes, it moves
// the whole way, and a frame passes before it lifts: on a busy machine, whose frames come slowly, a
// flick spread over several moves would be too slow a finger, or fold into a frame where it never moved.
async function swipe(page, size, dx, dy) {
  const x = size.width / 2 - dx / 2, y = size.height * 0.6 - dy / 2;
  await page.touchscreen.touchStart(x, y);
  await nextFrames(page, 2);
  await page.touchscreen.touchMove(x + dx, y + dy);
  await nextFrames(page, 1);
  await page.touchscreen.touchEnd();
}

async function nextFrames(page, n) {
  const from = await page.evaluate(() => window.korvane.trace[window.korvane.trace.length - 1].frame);
  await page.waitForFunction((f) => window.korvane.trace[window.korvane.trace.length - 1].frame >= f,
                             { timeout: 5000, polling: 'raf' }, from + n);
}

// From the menu through the garage onto the road, by taps where the page says each screen's way on
// is. A player looks a moment at each screen first; the screens passed are returned in order.
async function toRoad(page, size, shotPrefix) {
  const seen = [];
  const deadline = Date.now() + 120000;
  let scene = '', since = 0;
  while (Date.now() < deadline) {
    const l = await lastLine(page);
    if (l && l.scene !== scene) {
      scene = l.scene;
      since = Date.now();
      if (scene !== 'loading' && seen[seen.length - 1] !== scene) seen.push(scene);
    }
    if (l && l.scene === 'road' && l.ready) return seen;
    if (l && l.wayOn && Date.now() - since > 800) {
      if (shotPrefix) await page.screenshot({ path: path.join(out, `${shotPrefix}-${scene}.png`) });
      await page.touchscreen.tap(l.wayOn[0] * size.width, l.wayOn[1] * size.height);
      since = Date.now() + 1000;  // one tap, then a moment for the screen to change
    }
    await sleep(100);
  }
  fail(`${size.name}: not on the road within 120 s by taps (screens: ${seen.join(' -> ')}, ` +
       `last: ${JSON.stringify(await lastLine(page))})`);
}

async function lastLine(page) {
  return page.evaluate(() => window.korvane.trace[window.korvane.trace.length - 1]);
}

// Hidden as a phone hides a page: the page's visibility turns hidden and the browser says so.
async function background(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

async function runSize(browser, size) {
  const logs = [];
  const figures = { size: size.name };
  const page = await openPage(browser, size, '', logs);
  await waitFor(page, 'first frame', () => window.korvane && window.korvane.marks.firstFrame, 120000);
  // The game opens on its menu; the first touch there also lets the page play sound.
  await waitFor(page, 'the menu', () => {
    const t = window.korvane.trace;
    return t.length && t[t.length - 1].scene === 'menu';
  }, 120000);
  figures.screens = await toRoad(page, size, size.name);
  if (figures.screens.join(' ') !== 'menu garage road')
    fail(`${size.name}: the way to the road went ${figures.screens.join(' -> ')}, not menu -> garage -> road`);
  await waitFor(page, 'the run taking swipes', () => {
    const t = window.korvane.trace, l = t[t.length - 1];
    return l && l.ready && !l.crashed && l.lane > 0;
  }, 120000);
  const marks = await page.evaluate(() => window.korvane.marks);
  figures.firstFrameMs = Math.round(marks.firstFrame);
  figures.interactiveMs = Math.round(marks.interactive);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
  });
  figures.canvas = canvas;
  await sleep(500);
  const expectScale = Math.min(size.deviceScaleFactor, 2);
  if (Math.abs(canvas.width - size.width * expectScale) > 2 || Math.abs(canvas.height - size.height * expectScale) > 2)
    fail(`${size.name}: canvas ${canvas.width}x${canvas.height}, expected the viewport at density ${expectScale}`);
  await page.screenshot({ path: path.join(out, `${size.name}-driving.png`) });

  // Swipe right until the car is in a lane it can move right from, then see it move one lane.
  let before = await lastLine(page);
  for (let tries = 0; before.lane >= 5 && tries < 3; ++tries) {
    await swipe(page, size, -size.width * 0.8, 0);
    await sleep(800);
    before = await lastLine(page);
  }
  if (before.crashed) fail(`${size.name}: the car crashed before the swipe`);
  await swipe(page, size, size.width * 0.8, 0);
  await waitFor(page, `lane ${before.lane} -> ${before.lane + 1} after a swipe right`, (from) => {
    return window.korvane.trace.some((l) => l.frame > from.frame && l.lane === from.lane + 1);
  }, 5000, before);
  figures.laneChange = [before.lane, before.lane + 1];
  await sleep(300);
  await page.screenshot({ path: path.join(out, `${size.name}-after-swipe.png`) });
  const audio = await page.evaluate(() => window.korvane.audioState());
  figures.audioAfterTouch = audio;
  if (audio.length && !audio.every((s) => s === 'running'))
    fail(`${size.name}: audio still ${audio.join(',')} after a touch`);

  // The background pause: the game pauses, saves, and the save reaches IndexedDB.
  const syncsBefore = await page.evaluate(() => window.korvane.storage.syncs);
  await background(page);
  await waitFor(page, 'the pause after going to the background', () => {
    const t = window.korvane.trace;
    return t.length && t[t.length - 1].paused;
  }, 5000);
  await waitFor(page, 'the save copied to storage', (n) => {
    return window.korvane.storage.syncs > n && !window.korvane.persisting();
  }, 10000, syncsBefore);
  const saved = await page.evaluate(() => window.korvane.readSaveFile('Saves/GameData.data'));
  if (!saved || saved.length === 0) fail(`${size.name}: no save file after the background pause`);
  figures.saveBytes = saved.length;

  // Back in view nothing resumes by itself: the pause screen waits for a touch.
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const shownAt = await page.evaluate(() => window.korvane.trace[window.korvane.trace.length - 1].frame);
  await waitFor(page, 'frames again once the page is shown', (f) => {
    const t = window.korvane.trace;
    return t[t.length - 1].frame > f + 10;
  }, 10000, shownAt);
  const shown = await lastLine(page);
  if (!shown.paused) fail(`${size.name}: the game resumed by itself when the page was shown again`);
  await page.screenshot({ path: path.join(out, `${size.name}-paused.png`) });

  // Reload: the game must start from the save it left in storage.
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'first frame after reload', () => window.korvane && window.korvane.marks.firstFrame, 120000);
  const atStart = await page.evaluate(() => window.korvane.storage);
  const key = '/home/web_user/.local/share/korvane-drive/Saves/GameData.data';
  if (!atStart.loaded) fail(`${size.name}: storage not loaded after reload (${atStart.lastError})`);
  if (atStart.filesAtStart[key] !== saved.length)
    fail(`${size.name}: after reload the storage held ${JSON.stringify(atStart.filesAtStart)}, not the ${saved.length}-byte save`);
  const reloaded = await page.evaluate(() => window.korvane.readSaveFile('Saves/GameData.data'));
  if (!reloaded || reloaded.length !== saved.length || reloaded.some((b, i) => b !== saved[i]))
    fail(`${size.name}: the save read after reload differs from the one written`);
  if (logs.some((l) => /Failed to load game data/.test(l))) fail(`${size.name}: the game could not read its save`);
  figures.saveFoundAfterReload = true;
  await sleep(500);  // the loading screen fades out
  await page.screenshot({ path: path.join(out, `${size.name}-reloaded.png`) });

  if (size.crashCheck) {
    // Left alone the car meets something within a minute of driving; the crash asks for a vibration.
    // The reloaded page opens on the menu again; the taps to the road are the touch that lets it vibrate.
    await toRoad(page, size);
    await waitFor(page, 'a crash when nobody steers', () => window.korvane.trace.some((l) => l.crashed), 90000);
    await sleep(300);
    const vibrations = await page.evaluate(() => window.vibrations);
    if (!vibrations.some((ms) => ms >= 100)) fail(`${size.name}: no crash vibration (asked: ${JSON.stringify(vibrations)})`);
    figures.crashVibration = vibrations;
    await page.screenshot({ path: path.join(out, `${size.name}-crashed.png`) });
  }
  const errors = logs.filter((l) => /pageerror|Aborted|RuntimeError|\[error\]/i.test(l));
  if (errors.length) fail(`${size.name}: page errors: ${errors.slice(0, 5).join(' | ')}`);
  await page.close();
  return figures;
}

async function measureFps(browser, size, density) {
  const logs = [];
  const page = await openPage(browser, size, density ? `?density=${density}` : '', logs);
  await waitFor(page, 'first frame', () => window.korvane && window.korvane.marks.firstFrame, 120000);
  await toRoad(page, size);
  await sleep(6000);
  const fps = await page.evaluate(() => window.korvane.fps(5));
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  await page.screenshot({ path: path.join(out, `fps-${size.width}x${size.height}-x${size.deviceScaleFactor}.png`) });
  await page.close();
  return { size: `${size.width}x${size.height}`, density: size.deviceScaleFactor, canvas, fps: Math.round(fps * 10) / 10 };
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-web-'));
  let browser;
  try {
    browser = await launch(profile);
    for (const size of SIZES) console.log(JSON.stringify(await runSize(browser, size)));
    if (measure) {
      console.log(JSON.stringify(await measureFps(browser, { name: 'fps-540x960', width: 540, height: 960, deviceScaleFactor: 1 })));
      console.log(JSON.stringify(await measureFps(browser, { name: 'fps-360x640x3', width: 360, height: 640, deviceScaleFactor: 3 }, 3)));
    }
    console.log('web test passed; screenshots in ' + out);
  } catch (e) {
    console.error('web test FAILED: ' + e.message);
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})();
