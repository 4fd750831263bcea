// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: makes the Module (canvas, arguments from the URL query), shows the
// download's progress and the reason when the game stops, and on a phone goes full screen in
// landscape at the first touch and feeds the device's tilt to the game.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const statusLine = document.getElementById('status');
  const fill = document.getElementById('fill');
  const errorLine = document.getElementById('error');

  // Tipped this far to a side, the device is at full lock (as the desktop's accelerometer).
  const FULL_TILT_DEGREES = 30;

  // "?autoplay&seed=7&automation" -> ["--autoplay", "--seed", "7", "--automation"]
  function argumentsFromQuery(search) {
    const args = [];
    for (const [key, value] of new URLSearchParams(search)) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // Emscripten reports "Downloading data... (done/total)" while velora.data comes in.
  let stopped = false;
  function showStatus(text) {
    if (!text || stopped) {
      loading.classList.add('hidden');
      return;
    }
    loading.classList.remove('hidden');
    const parts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    if (parts) fill.style.width = (100 * Number(parts[1]) / Math.max(Number(parts[2]), 1)) + '%';
    statusLine.textContent = text.replace(/\s*\(.*\)$/, '');
  }

  let lastError = '';
  // The game stopped: its reason stays, and no later progress brings the loading bar back.
  function showError(text) {
    stopped = true;
    errorLine.textContent = text;
    errorLine.style.display = 'block';
    loading.classList.add('hidden');
  }

  let totalDependencies = 0;
  const Module = {
    canvas,
    arguments: argumentsFromQuery(location.search),
    print: (text) => console.log(text),
    printErr: (text) => {
      if (text.trim()) lastError = text;
      console.warn(text);
    },
    setStatus: showStatus,
    monitorRunDependencies(left) {
      totalDependencies = Math.max(totalDependencies, left);
      if (left) {
        showStatus(`Preparing… (${totalDependencies - left}/${totalDependencies})`);
      } else {
        showStatus('');
      }
    },
    onAbort: (what) => showError(lastError || String(what)),
    onExit: (code) => {
      if (code !== 0) showError(lastError || `The game stopped (exit code ${code}).`);
    },
  };
  window.Module = Module;
  window.addEventListener('error', (e) => {
    if (!errorLine.textContent) showError(lastError || e.message);
  });
  showStatus('Downloading…');

  // Landscape: beta turns the device round its long edge, its sign by which way it was turned.
  function tiltFrom(event) {
    const angle = (((screen.orientation && screen.orientation.angle) ?? window.orientation ?? 0) +
                   360) % 360;
    const beta = event.beta || 0;
    const gamma = event.gamma || 0;
    const degrees = angle === 90 ? beta : angle === 270 ? -beta : angle === 180 ? -gamma : gamma;
    return Math.max(-1, Math.min(1, degrees / FULL_TILT_DEGREES));
  }

  let listening = false;
  function listenToTilt() {
    if (listening) return;
    listening = true;
    window.addEventListener('deviceorientation', (event) => {
      if (event.beta === null && event.gamma === null) return;  // no sensor
      if (Module._velora_set_tilt) Module._velora_set_tilt(tiltFrom(event));
    });
  }

  // iOS (and recent Chromium) ask for the motion sensors only from a tap, and full screen
  // needs one everywhere.
  const touchDevice = window.matchMedia('(pointer: coarse)').matches;
  const askPermission = typeof DeviceOrientationEvent !== 'undefined' &&
                        typeof DeviceOrientationEvent.requestPermission === 'function';
  if (!askPermission) listenToTilt();

  function goFullScreenInLandscape() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return;
    Promise.resolve(request.call(root, {navigationUI: 'hide'}))
        .then(() => screen.orientation && screen.orientation.lock &&
                    screen.orientation.lock('landscape'))
        .catch(() => {});  // refused or unsupported: the game plays as it is
  }

  function onFirstTap() {
    if (askPermission) {
      DeviceOrientationEvent.requestPermission()
          .then((state) => state === 'granted' && listenToTilt())
          .catch(() => {});
    }
    if (touchDevice) goFullScreenInLandscape();
  }
  // touchend rather than touchstart: browsers count only a finished tap as a user gesture.
  for (const type of ['touchend', 'click']) {
    window.addEventListener(type, onFirstTap, {once: true, capture: true});
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }

  window.veloraPage = {argumentsFromQuery, tiltFrom};
})();
