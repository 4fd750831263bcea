// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests share: the web build served by tools/web-play on 127.0.0.1, headless
// Chromium (the machine's own, with software WebGL) and the automation protocol through the
// page's Module.velora.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {createInterface} from 'node:readline';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const CHROMIUM = process.env.VELORA_CHROMIUM || '/usr/bin/chromium';
export const VIEWPORT = {width: 1280, height: 720};
// The game's canvas units, fitted into the window and centred, y up.
const CANVAS = {width: 1920, height: 1080};

// tools/web-play serving the web build: VELORA_WEB_DIR names the folder of velora.js, else it
// finds the newest one under build-web. Resolves to {url, stop}, or null with no build.
export async function serve() {
  const args = [path.join(ROOT, 'tools', 'web-play'), '--no-build', '--quiet'];
  if (process.env.VELORA_WEB_DIR) args.push('--dir', process.env.VELORA_WEB_DIR);
  const server = spawn('python3', args, {stdio: ['ignore', 'pipe', 'pipe']});
  let errors = '';
  server.stderr.on('data', (chunk) => (errors += chunk));
  const first = await new Promise((resolve) => {
    const lines = createInterface({input: server.stdout});
    lines.once('line', resolve);
    server.once('exit', () => resolve(null));
  });
  const url = first && /http:\/\/127\.0\.0\.1:\d+\//.exec(first);
  if (!url) return {url: null, why: errors.trim() || 'tools/web-play printed no address'};
  const stop = () => {
    if (server.exitCode !== null) return Promise.resolve();
    const exited = new Promise((resolve) => server.once('exit', resolve));
    server.kill();
    return exited;
  };
  return {url: url[0], stop};
}

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader',
           '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
           `--window-size=${VIEWPORT.width},${VIEWPORT.height}`],
    defaultViewport: null,
  });
}

// A page as a phone has it (touch) or a desktop (mouse), in a context of its own: a new
// profile, an empty IndexedDB and no service worker yet.
export async function newPlayer(browser, {touch = false} = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({...VIEWPORT, hasTouch: touch});
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  return {context, page, problems};
}

// Opens the game with these options and waits until it answers the protocol.
export async function open(page, base, query) {
  await page.goto(`${base}?${query}`, {waitUntil: 'load'});
  await page.waitForFunction(() => typeof window.Module?.velora === 'function',
                             {timeout: 180_000, polling: 100});
}

export async function send(page, request) {
  const line = await page.evaluate((l) => window.Module.velora(l), JSON.stringify(request));
  return JSON.parse(line);
}

export async function ok(page, request) {
  const reply = await send(page, request);
  assert.equal(reply.ok, true, `${JSON.stringify(request)} -> ${JSON.stringify(reply)}`);
  return reply;
}

export const advance = (page, seconds) => ok(page, {cmd: 'advance', seconds});
export const frames = (page, count) => ok(page, {cmd: 'advance', frames: count});
export const fields = async (page, component, extra = {}) =>
  (await ok(page, {cmd: 'inspect', component, ...extra})).fields;
export const prefs = async (page) => (await ok(page, {cmd: 'prefs'})).prefs;

export async function isActive(page, objectPath) {
  const reply = await send(page, {cmd: 'find', path: objectPath});
  return reply.ok && reply.active;
}

// One frame at a time until scene `index` is active, up to `limit` seconds of game time.
export async function advanceToScene(page, index, limit) {
  for (let t = 0; t < limit; t += 1 / 60) {
    if ((await frames(page, 1)).scene === index) return true;
  }
  return false;
}

export async function advanceUntilActive(page, objectPath, limit) {
  for (let t = 0; t < limit; t += 0.1) {
    if (await isActive(page, objectPath)) return true;
    await advance(page, 0.1);
  }
  return isActive(page, objectPath);
}

// The centre of a control in CSS pixels of the page, where a finger or the mouse presses it.
export async function centreOf(page, objectPath) {
  const [x, y, w, h] = (await fields(page, 'RectTransform', {path: objectPath})).rect;
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  const scale = Math.min(box.width / CANVAS.width, box.height / CANVAS.height);
  const ox = (box.width - CANVAS.width * scale) / 2;
  const oy = (box.height - CANVAS.height * scale) / 2;
  return {
    x: box.left + ox + (x + w / 2) * scale,
    y: box.top + box.height - (oy + (y + h / 2) * scale),
  };
}

// What a screenshot shows of the lower half: the share of grey pixels (the road's asphalt)
// and the spread of brightness (a blank or one-colour canvas has none).
export async function lowerHalfLook(browser, png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const top = Math.floor(image.height / 2);
      const {data: px} = g.getImageData(0, top, image.width, image.height - top);
      let n = 0, grey = 0, sum = 0, squares = 0;
      for (let i = 0; i < px.length; i += 4 * 3) {
        const [r, gr, b] = [px[i], px[i + 1], px[i + 2]];
        const light = (r + gr + b) / 3;
        n += 1;
        sum += light;
        squares += light * light;
        const spread = Math.max(r, gr, b) - Math.min(r, gr, b);
        if (spread < 16 && light > 20 && light < 130) grey += 1;
      }
      const mean = sum / n;
      return {greyShare: grey / n, deviation: Math.sqrt(squares / n - mean * mean)};
    }, png);
  } finally {
    await page.close();
  }
}
