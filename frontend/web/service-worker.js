// The page's offline copy: every file of one build, kept in one cache named after the build, so that the
// game starts without a network after its first visit and a new build never mixes with an old one.
//
// - install: the whole build is fetched, each file asked after at the server (a file the page has just
//   downloaded then costs a 304, not its bytes again), and checked against the digest the build wrote
//   here; only a complete, matching set is kept, else the install fails and the old
//   build stays in charge (the browser tries again on a later visit).
// - activate: only when no page of the old build is open any more (no skipWaiting: a page that runs
//   keeps the files it started with); then the caches of every other build are deleted.
// - fetch: the build's files come from this build's cache alone; a navigation to the page, with any
//   query (?scene=), is its index.html. Anything else (a scene file of ?scene=) goes to the network.
//
// MakeOfflinePage.py fills in BUILD and FILES and writes the result as sw.js beside the page.
'use strict';

const BUILD = '@BUILD@';
const FILES = @FILES@;  // name -> SHA-256 in hex, names relative to this script
const CACHE = 'emberisle-' + BUILD;
const PREFIX = 'emberisle-';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file as a fresh response of its bytes and type alone: the transfer's own headers (its compression
// and length) say nothing true about what the cache hands out.
async function fetchChecked(name) {
  const response = await fetch(new Request(name, { cache: 'no-cache' }));
  if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
  const bytes = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== FILES[name])
    throw new Error(name + ' is not the one of build ' + BUILD + ' (the site changed meanwhile)');
  const type = response.headers.get('Content-Type') || 'application/octet-stream';
  return new Response(bytes, { headers: { 'Content-Type': type, 'Content-Length': String(bytes.byteLength) } });
}

async function install() {
  const responses = await Promise.all(Object.keys(FILES).map(async (name) => [name, await fetchChecked(name)]));
  const cache = await caches.open(CACHE);
  await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
}

// Said in the worker's own console and in that of every open page (page.js logs what its worker says).
async function say(text) {
  console.log(text);
  for (const client of await self.clients.matchAll({ includeUncontrolled: true })) client.postMessage({ log: text });
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().catch(async (err) => {
    await caches.delete(CACHE);
    await say('offline: build ' + BUILD + ' not kept: ' + err.message);
    throw err;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)))));
});

const scope = new URL(self.registration.scope);

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (!(name in FILES)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((cached) => cached || fetch(request)));
});
