// Screenshots of the web build as phones show it: the menu, a level under a finger and the
// final screen, on each phone below at its CSS size and a device pixel ratio of 3, in headless
// Chromium against a loopback server of its own.
//
//   node tests/web/shots.mjs [--out DIR]        (after scripts/web-build and scripts/web-test)
//
// The final screen comes from a real level: the first one (the tutorial) played by a finger that
// steers from side to side until the level ends.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { centroid, chromiumArgs, findChromium, isGreen, startCollector, watchConsole } from './support.mjs';
import { decodePng } from './png.mjs';
import { serve } from '../../scripts/web/serve.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const PHONES = [
  { name: 'phone-390x844', width: 390, height: 844 },
  { name: 'phone-412x915', width: 412, height: 915 },
];
const at = process.argv.indexOf('--out');
const OUT = path.resolve(at > 0 ? process.argv[at + 1] : path.join(HERE, '../../build/web-shots'));
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function shoot(browser, baseUrl, analytics, phone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: phone.width, height: phone.height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const console = watchConsole(page);
  const started = Date.now();
  // The usage-data question answered for the shots; the events go to a stand-in on 127.0.0.1.
  await page.goto(`${baseUrl}?analytics=yes&analytics-endpoint=${encodeURIComponent(analytics.url)}`);
  await page.waitForFunction('window.corvanePage && window.corvanePage.readyAt', { timeout: 60000 });
  const opened = await page.evaluate(() => window.corvanePage.readyAt);
  await wait(1500);
  const file = (state) => path.join(OUT, `${phone.name}-${state}.png`);
  await page.screenshot({ path: file('menu') });

  // START, found by its colour (in CSS pixels: the picture is three times the page).
  const menu = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const start = centroid(menu, isGreen, { top: menu.height * 0.7 });
  await page.touchscreen.tap(start.x / 3, start.y / 3);
  await console.waitFor(/Analytics event "(tutorial_started|level_started)"/, 20000, 'level 1');
  await wait(1500);
  await page.screenshot({ path: file('tutorial') });

  // Steer from side to side until the level ends; after each chapter, take the first skill the
  // offer shows (the level waits for it).
  const y = phone.height * 0.7;
  const ended = console.waitFor(/Analytics event "level_(completed|failed)"/, 400000, 'the end of level 1');
  let over = false;
  ended.then(() => { over = true; }, () => { over = true; });
  const chapters = () => console.lines.filter((line) => /"level_stage_completed"/.test(line)).length;
  let seenChapters = 0, shotLevel = false, shotSkill = false;
  await page.touchscreen.touchStart(phone.width / 2, y);
  for (let step = 0; !over; step++) {
    if (chapters() > seenChapters) {
      seenChapters = chapters();
      await page.touchscreen.touchEnd();
      await wait(2500);
      if (over) break;
      if (!shotSkill) await page.screenshot({ path: file('skill') });
      shotSkill = true;
      await page.touchscreen.tap(phone.width / 2, phone.height * 0.405);
      await wait(1000);
      await page.touchscreen.touchStart(phone.width / 2, y);
    }
    const x = phone.width / 2 + Math.sin(step / 6) * phone.width * 0.28;
    await page.touchscreen.touchMove(x, y);
    await wait(50);
    if (!shotLevel && Date.now() - started > 9000) {
      await page.screenshot({ path: file('level') });
      shotLevel = true;
    }
  }
  await page.touchscreen.touchEnd().catch(() => {});
  await ended;
  await wait(4000);  // the level runs on a moment, then the final screen comes in
  await page.screenshot({ path: file('final') });
  await context.close();
  return { opened, result: console.lines.find((l) => /level_(completed|failed)/.test(l)) };
}

const server = await serve(path.join(HERE, '../../build/web'), 0);
const analytics = await startCollector();
const baseUrl = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(path.join(tmpdir(), 'corvane-shots-'));
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile, args: chromiumArgs() });
mkdirSync(OUT, { recursive: true });
try {
  for (const phone of PHONES) {
    const { opened, result } = await shoot(browser, baseUrl, analytics, phone);
    console.log(`${phone.name}: menu after ${opened.toFixed(0)} ms; ${result}`);
  }
  console.log(`Screenshots in ${OUT}`);
} finally {
  await browser.close();
  server.closeAllConnections();
  server.close();
  analytics.close();
  rmSync(profile, { recursive: true, force: true });
}
