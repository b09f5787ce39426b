// The site's service worker: after one visit both pages start without the
// network. Every answer comes from the network while there is one, so a new
// version of the site shows at the next visit; the copies kept here answer
// when there is none. The music is kept once it has played.

// Written in front of this script by the build: the site's version with a
// digest of its files, and every file of the site but this one and the music.
declare const SITE_VERSION: string;
declare const SITE_FILES: string[];

const worker = self as unknown as ServiceWorkerGlobalScope;
const cachePrefix = 'trimora-';
const cacheName = cachePrefix + SITE_VERSION;

worker.addEventListener('install', (event) => {
    event.waitUntil(
        (async () => {
            const cache = await caches.open(cacheName);
            // Fetched anew, not from the browser's cache, which may still hold
            // the last version's files. A file the site lacks is left out and
            // the rest is kept.
            await Promise.all(
                SITE_FILES.map(async (file) => {
                    try {
                        const response = await fetch(file, { cache: 'no-cache' });
                        if (response.ok) {
                            await cache.put(file, response);
                        }
                    } catch {
                        // Kept as soon as a page asks for it with the network there.
                    }
                }),
            );
            await worker.skipWaiting();
        })(),
    );
});

worker.addEventListener('activate', (event) => {
    event.waitUntil(
        (async () => {
            for (const key of await caches.keys()) {
                if (key.startsWith(cachePrefix) && key !== cacheName) {
                    await caches.delete(key);
                }
            }
            await worker.clients.claim();
        })(),
    );
});

worker.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) {
        return;
    }
    event.respondWith(networkFirst(request));
});

async function networkFirst(request: Request): Promise<Response> {
    // A player asks for byte ranges; the whole file is what is kept, and a
    // player takes it too.
    const whole = request.headers.has('range') ? new Request(request.url) : request;
    try {
        const response = await fetch(whole);
        if (response.status === 200) {
            const cache = await caches.open(cacheName);
            await cache.put(whole, response.clone());
        }
        return response;
    } catch (error) {
        const kept = await caches.match(whole, { cacheName, ignoreSearch: true });
        if (kept) {
            return kept;
        }
        throw error;
    }
}
