// SPDX-License-Identifier: GPL-3.0-or-later
// The web build played in headless Chromium: a new player answers the consent dialog with a
// real tap or click, the built-in rider rides 30 s and collects coins, the road is on screen,
// two fingers hold two riding controls at once, and the coins are still in the profile when
// the page comes back, offline, from the service worker's copy.
import assert from 'node:assert/strict';
import {mkdirSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {
  advance, advanceToScene, advanceUntilActive, centreOf, fields, frames, isActive,
  launchBrowser, lowerHalfLook, newPlayer, ok, open, prefs, ROOT, serve,
} from './harness.mjs';

// Where the ride's screenshot is kept for a look, as the player tests keep theirs.
const ARTIFACTS = path.join(ROOT, 'build', 'test-artifacts', 'web');

const YES = 'ConsentCanvas/Dialog/YesButton';
const DIALOG = 'ConsentCanvas/Dialog';
const MENU_SCENE = 2;
const RIDE_SCENE = 3;
const SEED = 7;
const RIDE_SECONDS = 30;

let server;
let browser;

before(async () => {
  server = await serve();
  if (server.url) browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop?.();
});

// No web build on this machine: say so instead of failing (tools/web-build makes one), unless
// the build is required (tools/web-test, CI).
function needsBuild(t) {
  if (server.url) return false;
  if (process.env.VELORA_WEB_REQUIRED) assert.fail(`no web build: ${server.why}`);
  t.skip(`no web build: ${server.why}`);
  return true;
}

test('the page maps the device tilt to steering by the screen orientation', async (t) => {
  if (needsBuild(t)) return;
  const {context, page} = await newPlayer(browser);
  await context.overridePermissions(server.url, ['accelerometer', 'gyroscope']);
  await open(page, server.url, 'automation&offline');
  // Where the browser asks for the sensors, the page listens from the first tap on; then the
  // device's own event reaches the game's export.
  await page.mouse.click(5, 5);
  const fed = await page.waitForFunction(() => {
    const given = [];
    const toGame = window.Module._velora_set_tilt;
    window.Module._velora_set_tilt = (tilt) => given.push(tilt) && toGame(tilt);
    window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', {beta: 5, gamma: -15}));
    window.Module._velora_set_tilt = toGame;
    return given.length && given;
  }, {timeout: 10_000});
  assert.deepEqual(await fed.jsonValue(), [-0.5]);
  const cases = [
    // angle, beta, gamma -> tilt (full lock at 30 degrees)
    {angle: 0, beta: 40, gamma: 15, tilt: 0.5},
    {angle: 0, beta: 0, gamma: -45, tilt: -1},
    {angle: 90, beta: 15, gamma: 60, tilt: 0.5},
    {angle: 90, beta: -6, gamma: -60, tilt: -0.2},
    {angle: 270, beta: 15, gamma: 60, tilt: -0.5},
    {angle: 180, beta: 0, gamma: 15, tilt: -0.5},
  ];
  for (const c of cases) {
    const tilt = await page.evaluate(({angle, beta, gamma}) => {
      Object.defineProperty(screen.orientation, 'angle', {value: angle, configurable: true});
      return window.veloraPage.tiltFrom({beta, gamma});
    }, c);
    assert.ok(Math.abs(tilt - c.tilt) < 1e-6, `${JSON.stringify(c)} gave ${tilt}`);
  }
  await context.close();
});

test('a game that cannot start shows why on the page', async (t) => {
  if (needsBuild(t)) return;
  const {context, page} = await newPlayer(browser);
  await page.goto(`${server.url}?level=999&autoplay`, {waitUntil: 'load'});
  // The reason at the bottom, in place of the loading bar.
  await page.waitForFunction(() => {
    const shows = (id) => getComputedStyle(document.getElementById(id)).display !== 'none';
    return shows('error') && !shows('loading');
  }, {timeout: 60_000});
  assert.match(await page.$eval('#error', (e) => e.textContent), /velora: .*--level 999/);
  await context.close();
});

for (const input of ['touch', 'mouse']) {
  test(`a ${input} on the consent dialog's Yes button lets a new player in`, async (t) => {
    if (needsBuild(t)) return;
    const {context, page, problems} = await newPlayer(browser, {touch: input === 'touch'});
    await open(page, server.url, `automation&offline&seed=${SEED}`);
    await frames(page, 1);
    assert.ok(await advanceUntilActive(page, YES, 3), 'the consent dialog shows');
    await advance(page, 0.3);  // faded in
    const at = await centreOf(page, YES);
    if (input === 'touch') {
      await page.touchscreen.tap(at.x, at.y);
    } else {
      await page.mouse.click(at.x, at.y);
    }
    await frames(page, 2);
    assert.equal(await isActive(page, DIALOG), false, `the ${input} pressed Yes at ${at.x},${at.y}`);
    assert.equal((await prefs(page)).IsFirsttime?.value, 1, 'consent is kept in the profile');
    assert.ok(await advanceToScene(page, MENU_SCENE, 15), 'on to the menu');
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('the built-in rider rides 30 s on the road and its coins outlive the page', async (t) => {
  if (needsBuild(t)) return;
  const {context, page, problems} = await newPlayer(browser, {touch: true});

  // A new player through consent to the menu, as the acceptance tests go.
  await open(page, server.url, `automation&offline&seed=${SEED}`);
  await advance(page, 0.3);
  await ok(page, {cmd: 'click', path: YES});
  assert.ok(await advanceToScene(page, MENU_SCENE, 15), 'the menu');

  // The same profile, the built-in rider on an endless ride.
  await open(page, server.url, `automation&offline&seed=${SEED}&autoplay&mode=endless`);
  let pilot;
  for (let i = 0; i < 120 && !(pilot = await fields(page, 'AutoPilot')).riderAdded; ++i) {
    await advance(page, 0.25);
  }
  assert.ok(pilot.riderAdded, 'the ride started');
  assert.equal((await frames(page, 0)).scene, RIDE_SCENE);
  for (let ridden = 0; ridden < RIDE_SECONDS; ridden += 2) await advance(page, 2);
  const result = (await fields(page, 'AutoPilot')).result;
  assert.equal(result.outcome, 'riding', JSON.stringify(result));
  assert.ok(result.distance > 0.3, `rode ${result.distance} km`);
  assert.ok(result.coinsCollected > 0, JSON.stringify(result));
  const coins = (await prefs(page)).Coins?.value;
  assert.equal(coins, result.coinsCollected, 'the coins are in the profile as they come');

  const shot = await page.screenshot({encoding: 'base64'});
  mkdirSync(ARTIFACTS, {recursive: true});
  writeFileSync(path.join(ARTIFACTS, 'ride.png'), Buffer.from(shot, 'base64'));
  const look = await lowerHalfLook(browser, shot);
  console.log(`ride: ${JSON.stringify(result)}; look ${JSON.stringify(look)}; in ${ARTIFACTS}`);
  assert.ok(look.deviation > 12, `the picture is not blank: ${JSON.stringify(look)}`);
  assert.ok(look.greyShare > 0.25, `the road's grey fills the lower half: ${JSON.stringify(look)}`);

  // Two thumbs on the glass at once: each holds its own control, and lifting one keeps the
  // other held.
  const controls = 'GameplayCanvas/Controls';
  const held = async (name) =>
    (await fields(page, 'VehicleUIController', {path: `${controls}/${name}`})).pressing;
  assert.ok(await isActive(page, `${controls}/Throttle`), 'the touch controls show');
  const gas = await centreOf(page, `${controls}/Throttle`);
  const right = await centreOf(page, `${controls}/Right`);
  // Chromium's touch input: a touchStart adds the fingers it lists, a touchEnd lifts them.
  const touch = await page.createCDPSession();
  const thumbs = {gas: {...gas, id: 1}, right: {...right, id: 2}};
  const send = (type, ...points) => touch.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  await send('touchStart', thumbs.gas);
  await send('touchStart', thumbs.gas, thumbs.right);
  await frames(page, 2);
  assert.deepEqual([await held('Throttle'), await held('Right')], [true, true], 'both held');
  await send('touchEnd', thumbs.right);
  await frames(page, 2);
  assert.deepEqual([await held('Throttle'), await held('Right')], [true, false], 'right lifted');
  await send('touchEnd', thumbs.gas);
  await frames(page, 2);
  assert.equal(await held('Throttle'), false);

  // Installed by now: with the server gone the page comes back from the service worker's copy,
  // and the profile with it. (The last test: nothing is served after this.)
  await page.evaluate(() => navigator.serviceWorker.ready);
  await server.stop();
  await open(page, server.url, `automation&offline&seed=${SEED}`);
  assert.equal((await prefs(page)).Coins?.value, coins, 'the profile kept the coins');
  assert.deepEqual(problems, []);
  await context.close();
});
