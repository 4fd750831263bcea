// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the game on the device so that it installs and starts offline. The build stamps its
// version below (web/StageWeb.cmake), so a new build brings a new cache and drops the old one.
'use strict';

const BUILD = '@VELORA_WEB_BUILD@';
const CACHE = 'velora-' + BUILD;
// The page is asked of the network first (a new build shows at once); the big files come
// from the cache first, as they only change with the build.
const PAGE = ['./', 'index.html', 'velora-page.js', 'manifest.webmanifest'];
const GAME = ['velora.js', 'velora.wasm', 'velora.data'];
const ICONS = ['icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll([...PAGE, ...GAME]);
    // An icon missing from a bare build must not keep the game from installing.
    await Promise.all(ICONS.map((icon) => cache.add(icon).catch(() => {})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('velora-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// Kept under its address without the query: the query only carries the game's options.
function cacheKey(url) {
  return url.origin + url.pathname;
}

async function networkFirst(request, key) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.status === 200) await cache.put(key, response.clone());
    return response;
  } catch (offline) {
    const cached = await cache.match(key);
    if (cached) return cached;
    throw offline;
  }
}

async function cacheFirst(request, key) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(key);
  if (cached) return cached;
  const response = await fetch(request);
  if (response.status === 200) await cache.put(key, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // Only the game's own files: anything from elsewhere goes to the network untouched.
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  if (request.mode === 'navigate' || name === '' || PAGE.includes(name)) {
    event.respondWith(networkFirst(request, cacheKey(url)));
  } else if (GAME.includes(name) || ICONS.includes(name)) {
    event.respondWith(cacheFirst(request, cacheKey(url)));
  }
});
