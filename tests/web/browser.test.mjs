// The web build (build/web/, made by scripts/web-build) played in headless Chromium, the way a
// player's phone browser runs it: the menu as it is drawn, a finger's tap and drag, the bot's
// level, the progress kept across a reload (also when the page is closed right after a save, and
// when a stored copy is damaged or stale), and analytics delivered through fetch.
//
// Chromium is Debian's (CORVANE_CHROMIUM or `chromium` on PATH), driven over the DevTools
// protocol by puppeteer-core, against servers this test starts on 127.0.0.1: the page's, and a
// stand-in for the analytics service that every visit giving its consent is pointed at
// (?analytics-endpoint). Chromium resolves no host name but that one, so nothing here can reach
// another machine.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import {
  centroid, chromiumArgs, findChromium, isGreen, isHeroCyan, isOrange, isSlate, share, shot, startCollector,
  watchConsole,
} from './support.mjs';
import { serve } from '../../scripts/web/serve.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const BUILD = path.resolve(HERE, '../../build/web');
const PHONE = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

const chromium = findChromium();
const skip = !existsSync(path.join(BUILD, 'corvane.wasm'))
  ? 'no web build: run scripts/web-build first'
  : !chromium ? 'no Chromium: install Debian\'s chromium package (scripts/web-bootstrap --test)' : false;

async function openGame(browser, query = '') {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  const console = watchConsole(page);
  await page.goto(`${baseUrl}${query}`);
  await page.waitForFunction('window.corvanePage && window.corvanePage.readyAt', { timeout: 30000 });
  return { page, console };
}

// The quick copy of a file of the data folder in localStorage (engine/platform/web/web_storage.js).
const QUICK = 'corvane-data:';
const BOT = '?autoplay=1&levels=1&seed=7';
const endpointOf = (collector) => `analytics-endpoint=${encodeURIComponent(collector.url)}`;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Checks `condition` until it holds, failing with `what` (and `detail()`) after `timeout` ms.
async function waitUntil(condition, timeout, what, detail = () => '') {
  const end = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > end) assert.fail(`timed out waiting for ${what} ${detail()}`.trim());
    await pause(100);
  }
}

// The keys of the lasting copies in IndexedDB, read from a page of the game's origin.
function storedPaths(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('corvane-data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction('files').objectStore('files').getAllKeys();
      keys.onsuccess = () => { open.result.close(); resolve(keys.result); };
      keys.onerror = () => reject(keys.error);
    };
  }));
}

let server, baseUrl, browser, profile;

describe('the web build in headless Chromium', { skip }, () => {
  before(async () => {
    server = await serve(BUILD, 0);
    baseUrl = `http://127.0.0.1:${server.address().port}/`;
    profile = mkdtempSync(path.join(tmpdir(), 'corvane-chromium-'));
    browser = await puppeteer.launch({
      executablePath: chromium, headless: true, userDataDir: profile, args: chromiumArgs(),
    });
  });

  after(async () => {
    await browser?.close();
    server?.closeAllConnections();
    server?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });

  test('the menu is drawn with its START, HOME and WEAPONS buttons', async (t) => {
    const context = await browser.createBrowserContext();
    try {
      const { page } = await openGame(context, '?analytics=no');
      const opened = await page.evaluate(() => window.corvanePage.readyAt);
      t.diagnostic(`page open to the menu's first frame: ${opened.toFixed(0)} ms`);
      await new Promise((resolve) => setTimeout(resolve, 1000));  // the menu's entry animation
      const menu = await shot(page);
      const { width: w, height: h } = menu;
      assert.ok(share(menu, w * 0.5, h * 0.81, 24, isGreen) > 0.6, 'START is green, above the tab bar');
      assert.ok(share(menu, w * 0.36, h * 0.915, 6, isOrange) > 0.6, 'HOME is orange, bottom left');
      assert.ok(share(menu, w * 0.9, h * 0.915, 6, isSlate) > 0.6, 'WEAPONS, the tab not open, is slate, bottom right');
      assert.ok(share(menu, w * 0.5, h * 0.3, 40, isGreen) < 0.5, 'no START-green over the top of the menu');
    } finally {
      await context.close();
    }
  });

  test('a tap on START starts level 1 and a drag moves the character', async (t) => {
    const context = await browser.createBrowserContext();
    try {
      const analytics = await startCollector();
      t.after(() => analytics.close());
      const { page, console } = await openGame(context, `?analytics=yes&${endpointOf(analytics)}`);
      // Each step waits for what the screen shows rather than for a fixed time: on a busy
      // machine the software-rendered frames come slowly.
      // START: the green below the level's picture (whose hills are green too), once the menu's
      // entry animation has put it in place (two shots a moment apart agree).
      const startOf = async () => centroid(await shot(page), isGreen, { top: PHONE.height * 0.7 });
      let start = null;
      await waitUntil(async () => {
        const first = await startOf();
        await pause(250);
        const second = await startOf();
        start = second;
        return first && second && Math.hypot(first.x - second.x, first.y - second.y) < 2;
      }, 20000, 'START settled on the screen');
      await page.touchscreen.tap(start.x, start.y);
      // A new player's first level opens with the tutorial; either way level 1 is under way.
      await console.waitFor(/Analytics event "(tutorial_started|level_started)"/, 20000, 'level 1 after the tap');
      await waitUntil(async () => share(await shot(page), start.x, start.y, 24, isGreen) < 0.2, 20000,
        'the menu gone');

      const drag = async (fromX, toX, y) => {
        await page.touchscreen.touchStart(fromX, y);
        for (let i = 1; i <= 20; i++) {
          await page.touchscreen.touchMove(fromX + ((toX - fromX) * i) / 20, y);
          await pause(30);
        }
      };
      // A first short drag (the tutorial's hint goes with it), then a long one to the right,
      // held until the character has followed it.
      await drag(195, 175, 600);
      await page.touchscreen.touchEnd();
      let before = null;
      await waitUntil(async () => {
        const first = centroid(await shot(page), isHeroCyan);
        await pause(300);
        before = centroid(await shot(page), isHeroCyan);
        return first && before && Math.abs(first.x - before.x) < 3;
      }, 20000, 'the character on the screen, standing still');
      await drag(195, 295, 600);
      let after = null;
      await waitUntil(async () => {
        after = centroid(await shot(page), isHeroCyan);
        return after && after.x - before.x > 30;
      }, 20000, 'the character going right with the finger', () =>
        `from x ${before.x.toFixed(0)} to ${after ? after.x.toFixed(0) : 'off the screen'}`);
      await page.touchscreen.touchEnd();
    } finally {
      await context.close();
    }
  });

  test('the bot wins level 1, and a reload of the page keeps it won', async () => {
    const context = await browser.createBrowserContext();
    try {
      const { page, console } = await openGame(context, '?autoplay=1&levels=1&seed=7');
      await console.waitFor(/Autoplay: level 1 won/, 120000, 'the bot on level 1');
      // The run ends once its last save is in IndexedDB.
      await console.waitFor(/The run is over/, 30000, 'the end of the run');

      const reloaded = watchConsole(page);
      await page.reload();
      await page.waitForFunction('window.corvanePage && window.corvanePage.readyAt', { timeout: 30000 });
      // The bot plays the player's next level: the second one, if the first is remembered.
      const line = await reloaded.waitFor(/Autoplay: level \d+ (won|lost)/, 180000, 'the bot after the reload');
      assert.match(line, /Autoplay: level 2 /, 'after the reload the bot goes on with level 2');
    } finally {
      await context.close();
    }
  });

  test('a save is kept when the page is closed right after it, with no frame and no IndexedDB write after it', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport(PHONE);
      const lines = watchConsole(page);
      // The moment the player record with the won level is saved (the rename that puts the new
      // preferences file in place), the page stops: no animation frame runs again (the game's
      // loop still asks for them) and IndexedDB takes no more writes. Then it is closed.
      await page.evaluateOnNewDocument((quick) => {
        window.framesHeld = 0;
        const requestFrame = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (callback) => requestFrame((time) => {
          if (window.corvaneStopped) window.framesHeld++;
          else callback(time);
        });
        window.addEventListener('corvane-saved', (event) => {
          if (event.detail.path !== '/data/prefs.json' || window.corvaneStopped) return;
          const copy = localStorage.getItem(quick + '/data/prefs.json');
          const prefs = JSON.parse(copy.slice(copy.indexOf('\n') + 1));
          if (!(JSON.parse(prefs.PlayerData || '{}').CompletedLevels >= 1)) return;
          window.corvaneStopped = true;
          const transaction = IDBDatabase.prototype.transaction;
          IDBDatabase.prototype.transaction = function (names, mode) {
            if (mode === 'readwrite') throw new DOMException('the tab is closing', 'AbortError');
            return transaction.apply(this, arguments);
          };
          console.log('Stopped right after the save of the won level');
        });
      }, QUICK);
      await page.goto(`${baseUrl}${BOT}`);
      await lines.waitFor(/Stopped right after the save of the won level/, 120000, 'the save of the won level');
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.ok(await page.evaluate(() => window.framesHeld) > 0, 'the game was still running: its frames were held');
      assert.ok(!lines.lines.some((l) => /The run is over/.test(l)), 'the run never got to its end');
      await page.close();

      const reopened = await context.newPage();
      await reopened.setViewport(PHONE);
      await reopened.evaluateOnNewDocument((quick) => {
        window.quickCopyAtStart = localStorage.getItem(quick + '/data/prefs.json') !== null;
      }, QUICK);
      const again = watchConsole(reopened);
      await reopened.goto(`${baseUrl}${BOT}`);
      const line = await again.waitFor(/Autoplay: level \d+ (won|lost)/, 120000, 'the bot after the page was closed');
      assert.ok(await reopened.evaluate(() => window.quickCopyAtStart), 'the record came from the quick copy alone');
      assert.match(line, /Autoplay: level 2 /, 'the won level was kept');
    } finally {
      await context.close();
    }
  });

  test('a damaged or stale stored copy never costs the progress more than the desktop would', async () => {
    const context = await browser.createBrowserContext();
    try {
      // Level 1 won, its record in IndexedDB.
      const page = await context.newPage();
      await page.setViewport(PHONE);
      let lines = watchConsole(page);
      await page.goto(`${baseUrl}${BOT}`);
      await lines.waitFor(/The run is over/, 120000, 'the first run');

      const cases = [
        // A quick copy that is not one: dropped with a warning, the IndexedDB copy counts.
        { name: 'an unreadable quick copy', copy: 'v1 not-a-number file\n{}',
          warning: /The quick copy of \/data\/prefs.json in localStorage is damaged/, level: 2 },
        // An older write than the one IndexedDB holds: the newer one wins.
        { name: 'a stale quick copy', copy: 'v1 1 file\n{}', level: 3 },
        // The newest copy, its bytes damaged: kept aside and a fresh start, as on the desktop.
        { name: 'a newer copy with damaged bytes', copy: 'v1 99999999999999 file\n{"PlayerData": "{\\"Comp',
          warning: /The preferences store '\/data\/prefs.json' is damaged .*; it was kept as '\/data\/prefs.json.damaged-/,
          level: 1 },
      ];
      for (const c of cases) {
        // Written from a page of the game's origin before the game starts.
        await page.goto(`${baseUrl}no-game-here`);
        await page.evaluate((key, value) => localStorage.setItem(key, value), `${QUICK}/data/prefs.json`, c.copy);
        lines = watchConsole(page);
        await page.goto(`${baseUrl}${BOT}`);
        const line = await lines.waitFor(/Autoplay: level \d+ (won|lost)/, 120000, c.name);
        assert.match(line, new RegExp(`Autoplay: level ${c.level} won`), c.name);
        if (c.warning) assert.ok(lines.lines.some((l) => c.warning.test(l)), `${c.name}: the warning`);
        await lines.waitFor(/The run is over/, 30000, `${c.name}: the end of the run`);
      }
      const kept = (await storedPaths(page)).filter((p) => p.startsWith('/data/prefs.json.damaged-'));
      assert.equal(kept.length, 1, 'the damaged preferences are kept aside in IndexedDB');
    } finally {
      await context.close();
    }
  });

  test('a full browser storage costs what a full disk costs on the desktop, and no more', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport(PHONE);
      await page.goto(`${baseUrl}no-game-here`);
      // Another script of the origin has filled localStorage to its quota.
      const filled = await page.evaluate(() => {
        let size = 1 << 20, count = 0;
        while (size >= 8) {
          try { localStorage.setItem(`filler-${count}`, 'x'.repeat(size)); count++; } catch { size >>= 1; }
        }
        return count;
      });
      assert.ok(filled > 0);

      // IndexedDB alone takes the saves: a warning, and the progress is kept.
      let lines = watchConsole(page);
      await page.goto(`${baseUrl}${BOT}`);
      await lines.waitFor(/The run is over/, 120000, 'the run with localStorage full');
      assert.ok(lines.lines.some((l) => /\[warning\] localStorage has no room for the copy of/.test(l)), 'said once');
      assert.ok(!lines.lines.some((l) => /Preferences not saved/.test(l)), 'no save failed');
      lines = watchConsole(page);
      await page.reload();
      const line = await lines.waitFor(/Autoplay: level \d+ (won|lost)/, 120000, 'the bot after the reload');
      assert.match(line, /Autoplay: level 2 /, 'the won level was kept');
      await lines.waitFor(/The run is over/, 30000, 'the end of the second run');

      // IndexedDB refusing too (its quota): the saves fail as on a full disk, and the game goes on.
      await page.evaluateOnNewDocument(() => {
        const transaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function (names, mode) {
          if (mode === 'readwrite') throw new DOMException('the quota is used up', 'QuotaExceededError');
          return transaction.apply(this, arguments);
        };
      });
      lines = watchConsole(page);
      await page.reload();
      const full = await lines.waitFor(/Autoplay: level \d+ (won|lost)/, 120000, 'the bot with both stores full');
      assert.match(full, /Autoplay: level 3 won/, 'the game went on');
      await lines.waitFor(/The run is over/, 30000, 'the end of the run with both stores full');
      assert.ok(lines.lines.some((l) => /\[error\] Preferences not saved: .*No space left on device/.test(l)),
                'the store says so, as on a full disk');
    } finally {
      await context.close();
    }
  });

  test('with a yes the queued events reach the service in the desktop\'s request format; with a no nothing is sent', async (t) => {
    const given = await startCollector();
    const refused = await startCollector();
    t.after(() => { given.close(); refused.close(); });
    const context = await browser.createBrowserContext();
    try {
      const { console } = await openGame(context, `?analytics=yes&${endpointOf(given)}`);
      const [post] = await given.waitFor(1, 20000);
      assert.equal(post.method, 'POST');
      assert.equal(post.path, '/2/httpapi');
      assert.equal(post.contentType, 'application/json');
      assert.equal(post.cookie, undefined, 'no cookies');
      assert.equal(post.referer, undefined, 'no referrer');
      const body = JSON.parse(post.body);
      assert.deepEqual(Object.keys(body), ['api_key', 'events']);
      assert.ok(typeof body.api_key === 'string' && body.api_key.length > 0, 'the key goes in the body');
      assert.ok(body.events.length > 0);
      for (const event of body.events) {
        assert.deepEqual(Object.keys(event),
                         ['event_type', 'event_properties', 'time', 'device_id', 'session_id', 'event_id', 'insert_id']);
      }
      assert.equal(body.events[0].event_type, '$session_start', 'oldest first');
      await console.waitFor(new RegExp(`Analytics: ${body.events.length} events delivered`), 10000, 'the delivery');
      assert.ok(!console.lines.some((l) => l.includes(body.api_key)), 'the key is never in the log');
    } finally {
      await context.close();
    }

    // The bot plays a whole level with the answer no: not even a question reaches the service.
    const other = await browser.createBrowserContext();
    try {
      const { console } = await openGame(other, `${BOT}&analytics=no&${endpointOf(refused)}`);
      await console.waitFor(/The run is over/, 120000, 'the run with a no');
      assert.equal(refused.posts.length + refused.questions.length, 0, 'nothing was sent');
    } finally {
      await other.close();
    }
  });

  test('a failing analytics service gets the same events again after each back-off, the queue kept', async (t) => {
    // 500, then 503 asking for 3 s, then taken.
    const failing = await startCollector((n) => (n === 0 ? { status: 500, body: '{}' }
      : n === 1 ? { status: 503, body: '{}', headers: { 'Retry-After': '3' } } : { status: 200 }));
    t.after(() => failing.close());
    const context = await browser.createBrowserContext();
    try {
      const { console } = await openGame(context, `?analytics=yes&${endpointOf(failing)}`);
      const posts = await failing.waitFor(3, 30000);
      const ids = posts.map((p) => JSON.parse(p.body).events.map((e) => e.insert_id));
      for (const later of ids.slice(1)) {
        assert.deepEqual(later.slice(0, ids[0].length), ids[0], 'the failed events again, first, with their ids');
      }
      assert.ok(posts[1].at - posts[0].at >= 900, 'the first retry waited out the back-off (1 to 2 s after a 500)');
      assert.ok(posts[2].at - posts[1].at >= 2900, 'the second waited as long as Retry-After asked');
      await console.waitFor(/Analytics: \d+ events delivered after 2 failed attempts/, 10000, 'the delivery');
      assert.equal(console.lines.filter((l) => /\[warning\] Analytics upload failed/.test(l)).length, 1,
                   'one warning for the run of failures');
    } finally {
      await context.close();
    }
  });
});
