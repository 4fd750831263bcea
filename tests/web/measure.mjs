// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the web build in headless Chromium (software WebGL) at 1280x720: the download
// (gzip -9 of what the page fetches), the time from navigation to the game's first frame, and
// the frame rate of an endless ride with the built-in rider once its shaders are warm.
//
//   node measure.mjs [--seconds 15] [--warmup 30]
//
// Frames are the page's animation frames, which the game's loop runs one by one.
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {parseArgs} from 'node:util';
import {gzipSync} from 'node:zlib';

import {ROOT, launchBrowser, newPlayer, serve} from './harness.mjs';

const {values} = parseArgs({
  options: {seconds: {type: 'string', default: '15'}, warmup: {type: 'string', default: '30'}},
});

// Counts the page's animation frames and notes when the first one ran.
function countFrames() {
  const request = window.requestAnimationFrame.bind(window);
  window.veloraFrames = {count: 0, first: null};
  window.requestAnimationFrame = (callback) =>
    request((time) => {
      window.veloraFrames.count += 1;
      window.veloraFrames.first ??= performance.now();
      callback(time);
    });
}

const server = await serve();
if (!server.url) throw new Error(`no web build: ${server.why}`);
const browser = await launchBrowser();
try {
  const {page} = await newPlayer(browser);
  await page.evaluateOnNewDocument(countFrames);
  await page.goto(`${server.url}?autoplay&mode=endless&seed=7&offline&seconds=3600`);
  await page.waitForFunction(() => window.veloraFrames?.first !== null, {timeout: 120_000});
  const firstFrame = await page.evaluate(() => window.veloraFrames.first);
  await new Promise((resolve) => setTimeout(resolve, Number(values.warmup) * 1000));
  const frames = () => page.evaluate(() => window.veloraFrames.count);
  const before = await frames();
  await new Promise((resolve) => setTimeout(resolve, Number(values.seconds) * 1000));
  const fps = (await frames() - before) / Number(values.seconds);

  const dir = process.env.VELORA_WEB_DIR || path.join(ROOT, 'build-web', 'bin');
  const sizes = {};
  for (const name of ['velora.js', 'velora.wasm', 'velora.data']) {
    const bytes = readFileSync(path.join(dir, name));
    sizes[name] = {bytes: bytes.length, gzip: gzipSync(bytes, {level: 9}).length};
  }
  console.log(JSON.stringify({firstFrameMs: Math.round(firstFrame), fps, sizes}));
} finally {
  await browser.close();
  await server.stop();
}
