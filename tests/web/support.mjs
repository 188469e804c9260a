// What the browser test and the screenshot tool share: finding and starting Chromium, reading
// what the page shows, and listening to the game's console lines.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';

import { decodePng } from './png.mjs';

export function findChromium() {
  if (process.env.CORVANE_CHROMIUM) return process.env.CORVANE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  return null;
}

// Chromium's own flags for a quiet, loopback-only run.
export function chromiumArgs() {
  const args = [
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-domain-reliability', '--no-first-run', '--no-default-browser-check',
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    // No GPU on a test machine: WebGL 2 through Chromium's software renderer.
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  ];
  // Chromium refuses to start as root with its sandbox on; a normal user keeps the sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

// Colours of the menu's buttons as the game draws them.
export const isGreen = ([r, g, b]) => g > 150 && g > r + 60 && g > b + 30;
export const isOrange = ([r, g, b]) => r > 200 && g > 110 && g < 200 && b < 110;
// The bottom bar's button of the tab that is not open: a dimmed slate blue.
export const isSlate = ([r, g, b]) => b > r + 30 && b > g + 25 && b < 175 && r < 120;
export const isHeroCyan = ([r, g, b]) => r < 90 && g > 170 && b > 190 && Math.abs(g - b) < 60;

// The share of the pixels of a box around (x, y) that `match`.
export function share(image, x, y, half, match) {
  let hits = 0, all = 0;
  for (let dy = -half; dy <= half; dy += 2) {
    for (let dx = -half; dx <= half; dx += 2) {
      all++;
      if (match(image.at(x + dx, y + dy))) hits++;
    }
  }
  return hits / all;
}

// Where the pixels that `match` are, on average (null when there are too few to tell).
export function centroid(image, match, { top = 0, bottom = image.height } = {}) {
  let n = 0, sx = 0, sy = 0;
  for (let y = top; y < bottom; y += 2) {
    for (let x = 0; x < image.width; x += 2) {
      if (match(image.at(x, y))) { n++; sx += x; sy += y; }
    }
  }
  return n < 40 ? null : { x: sx / n, y: sy / n, count: n };
}

export async function shot(page) {
  return decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
}

// Console lines of a page, and a way to wait for one.
export function watchConsole(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const waiter of [...waiters]) {
      if (waiter.pattern.test(text)) {
        waiters.splice(waiters.indexOf(waiter), 1);
        clearTimeout(waiter.timer);
        waiter.resolve(text);
      }
    }
  });
  page.on('pageerror', (error) => lines.push(`page error: ${error.message}`));
  return {
    lines,
    waitFor(pattern, timeoutMs, what) {
      const seen = lines.find((line) => pattern.test(line));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const waiter = { pattern, resolve };
        waiters.push(waiter);
        waiter.timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(waiter), 1);
          reject(new Error(`${what}: no console line like ${pattern} in ${timeoutMs} ms. The page said:\n` +
                           lines.slice(-30).join('\n')));
        }, timeoutMs);
      });
    },
  };
}


// A stand-in for the analytics service on 127.0.0.1: it keeps every POST it gets and answers
// each with `answer(n, request)` (200 unless that says otherwise), with the CORS headers a
// service that takes uploads from pages sends. The page is on another port, so its fetch asks
// first (OPTIONS); those questions are answered and counted apart.
export async function startCollector(answer = () => ({ status: 200 })) {
  const posts = [];
  const questions = [];
  const waiters = [];
  const cors = {
    'Access-Control-Allow-Origin': '*',
    'Access-Control-Allow-Methods': 'POST',
    'Access-Control-Allow-Headers': 'Content-Type',
    'Access-Control-Expose-Headers': 'Retry-After',
  };
  const server = createServer((request, response) => {
    if (request.method === 'OPTIONS') {
      questions.push(request.url);
      response.writeHead(204, cors);
      response.end();
      return;
    }
    let body = '';
    request.setEncoding('utf8');
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      const post = {
        method: request.method, path: request.url, contentType: request.headers['content-type'] || '',
        cookie: request.headers.cookie, referer: request.headers.referer, body, at: Date.now(),
      };
      const reply = answer(posts.length, post) || { status: 200 };
      posts.push(post);
      response.writeHead(reply.status, { ...cors, 'Content-Type': 'application/json', ...(reply.headers || {}) });
      response.end(reply.body ?? '{"code":200}');
      for (const waiter of [...waiters]) {
        if (posts.length >= waiter.count) {
          waiters.splice(waiters.indexOf(waiter), 1);
          clearTimeout(waiter.timer);
          waiter.resolve(posts);
        }
      }
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/2/httpapi`,
    posts,
    questions,
    // Resolves once `count` POSTs have come.
    waitFor(count, timeoutMs) {
      if (posts.length >= count) return Promise.resolve(posts);
      return new Promise((resolve, reject) => {
        const waiter = { count, resolve };
        waiters.push(waiter);
        waiter.timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(waiter), 1);
          reject(new Error(`the analytics stand-in got ${posts.length} of ${count} uploads in ${timeoutMs} ms`));
        }, timeoutMs);
      });
    },
    close() {
      server.closeAllConnections();
      server.close();
    },
  };
}
