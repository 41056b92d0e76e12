// The app's worker: it keeps this build's page and icons in a cache and serves
// them from there first, so that the installed app starts without a network.
// A newer build brings a newer worker (its cache is named by the build's
// content), which fetches the new files, takes over at once and deletes the
// caches of earlier builds.
'use strict';

const build = '{{build}}';
const files = {{files}};

// Caches belong to the whole origin: this folder's carry its address, so that
// the other apps of a site, and other copies of this one, keep theirs.
const prefix = `fdtd-slab ${self.registration.scope} `;
const cacheName = prefix + build;
const addresses = new Set(files.map(file => new URL(file, self.location).href));
const page = new URL('index.html', self.location).href;

self.addEventListener('install', event => {
    // Past any HTTP cache, so that the files are this build's.
    event.waitUntil(caches.open(cacheName)
        .then(cache => cache.addAll(files.map(file => new Request(file, { cache: 'reload' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(names => Promise.all(names
            .filter(name => name.startsWith(prefix) && name !== cacheName)
            .map(name => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The page answers for the folder's own address, with any query (?test).
self.addEventListener('fetch', event => {
    const url = new URL(event.request.url);
    url.search = '';
    const address = url.href === self.registration.scope ? page : url.href;
    if (event.request.method !== 'GET' || !addresses.has(address))
        return;
    event.respondWith(caches.open(cacheName)
        .then(cache => cache.match(address))
        .then(response => response ?? fetch(event.request)));
});
