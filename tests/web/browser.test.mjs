// The web build (build/web/, made by scripts/web-build) played in headless Chromium, the way a
// player's phone browser runs it: the menu as it is drawn, a finger's tap and drag, the bot's
// level and the progress kept in IndexedDB across a reload.
//
// Chromium is Debian's (CORVANE_CHROMIUM or `chromium` on PATH), driven over the DevTools
// protocol by puppeteer-core, against a server this test starts on 127.0.0.1. Chromium resolves
// no host name but that one, so nothing here can reach another machine.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import {
  centroid, chromiumArgs, findChromium, isGreen, isHeroCyan, isOrange, isSlate, share, shot, watchConsole,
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

  test('a tap on START starts level 1 and a drag moves the character', async () => {
    const context = await browser.createBrowserContext();
    try {
      const { page, console } = await openGame(context, '?analytics=yes');
      await new Promise((resolve) => setTimeout(resolve, 1000));  // the menu's entry animation
      // START: the green below the level's picture (whose hills are green too).
      const start = centroid(await shot(page), isGreen, { top: PHONE.height * 0.7 });
      assert.ok(start, 'START is on the screen');
      await page.touchscreen.tap(start.x, start.y);
      // A new player's first level opens with the tutorial; either way level 1 is under way.
      await console.waitFor(/Analytics event "(tutorial_started|level_started)"/, 10000, 'level 1 after the tap');
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const level = await shot(page);
      assert.ok(share(level, start.x, start.y, 24, isGreen) < 0.2, 'the menu has gone');

      // A first short drag (the tutorial's hint goes with it), then a long one to the right.
      const drag = async (fromX, toX, y) => {
        await page.touchscreen.touchStart(fromX, y);
        for (let i = 1; i <= 20; i++) {
          await page.touchscreen.touchMove(fromX + ((toX - fromX) * i) / 20, y);
          await new Promise((resolve) => setTimeout(resolve, 30));
        }
        return async () => page.touchscreen.touchEnd();
      };
      const release = await drag(195, 175, 600);
      await release();
      await new Promise((resolve) => setTimeout(resolve, 1200));
      const before = centroid(await shot(page), isHeroCyan);
      assert.ok(before, 'the character is on the screen');
      const hold = await drag(195, 295, 600);
      await new Promise((resolve) => setTimeout(resolve, 600));
      const after = centroid(await shot(page), isHeroCyan);
      await hold();
      assert.ok(after, 'the character is still on the screen');
      assert.ok(after.x - before.x > 30, `the character went right with the finger (from x ${before.x.toFixed(0)} to ${after.x.toFixed(0)})`);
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
});
