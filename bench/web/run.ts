// The web page's figures, in headless Chromium, each page in a fresh browser
// context, side by side in one run with a bare page that shows the same
// photograph and nine plain buttons and nothing else (the floor):
//  - navigation to the first frame with the game drawn, and to the first
//    click answered on screen, medians of interleaved rounds;
//  - the module's size, and what each page loads before the first gesture;
//  - that the music is fetched only once it is going to play.
// The server compresses what a static host compresses.
//
//   node run.js <build-web folder> [rounds]
import { readFile } from 'node:fs/promises';
import { availableParallelism, cpus } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import type { Browser } from 'playwright-core';

import { launchChromium } from '../../tests/web/support/browser.js';
import { SiteServer } from '../../tests/web/support/server.js';

const build = resolve(process.argv[2] ?? 'build-web');
const rounds = Number(process.argv[3] ?? 25);
const kilobyte = 1024;

const pages = {
    'index.html (full)': 'site/index.html',
    'plain.html (plain)': 'site/plain.html',
    'bare page': 'bench/bare/bare.html',
} as const;
type PageName = keyof typeof pages;

interface Timing {
    drawn: number; // ms from the start of navigation to the frame with the game
    answered: number; // ms from the start of navigation to the frame with the answer
}

// In every page before its own scripts, the benchmark's own marks, so that
// every page is timed alike, whatever its scripts do and whenever they run:
//  - "drawn", the first frame in which the game area and its nine cells show;
//  - "answered", the frame after the first click's control shows another
//    caption. Only that control counts: a page may still put other parts of
//    itself together after a click that came before it was ready.
function watchPage(): void {
    const shown = (element: Element) => element.checkVisibility({ visibilityProperty: true, opacityProperty: true });
    const watchDrawn = (time: number) => {
        const area = document.querySelector('.game');
        const cells = [...document.querySelectorAll('.game .cell')];
        if (area && shown(area) && cells.length === 9 && cells.every(shown)) {
            performance.mark('drawn', { startTime: time });
        } else {
            requestAnimationFrame(watchDrawn);
        }
    };
    requestAnimationFrame(watchDrawn);
    addEventListener(
        'click',
        (event) => {
            const control = event.target instanceof Element ? event.target.closest('button') : null;
            if (!control) {
                return;
            }
            const caption = control.textContent;
            const observer = new MutationObserver(() => {
                if (control.textContent !== caption) {
                    observer.disconnect();
                    requestAnimationFrame((time) => performance.mark('answered', { startTime: time }));
                }
            });
            observer.observe(control, { subtree: true, childList: true, characterData: true });
        },
        { capture: true, once: true },
    );
}

// How long a round waits for a mark before it looks again, and is left out.
const markPatience = 10_000; // milliseconds

// A round whose figures would be the driver's, not the page's.
class LostRound extends Error {}

async function time(browser: Browser, url: string): Promise<Timing> {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    await context.addInitScript(watchPage);
    const page = await context.newPage();
    const waitForMark = (name: string, timeout: number) =>
        page
            .waitForFunction((name) => performance.getEntriesByName(name)[0]?.startTime, name, { timeout })
            .then((handle) => handle.jsonValue() as Promise<number>);
    // Once in some hundreds of loads the driver's wait misses a mark that
    // the page has made; a second wait finds it at once. The rest of such a
    // round comes seconds late, so the round is left out.
    const mark = async (name: string) => {
        try {
            return await waitForMark(name, markPatience);
        } catch {
            await waitForMark(name, 30_000);
            await context.close();
            throw new LostRound(`${url}: the wait for "${name}" missed its mark`);
        }
    };
    await page.goto(url, { waitUntil: 'commit' });
    // Drawn once the cells are on screen and the photograph behind them has
    // been painted too, which the browser reports as the largest paint,
    // however late that comes (the page waits for it, where waitForFunction
    // would take the pending promise itself for the answer). A page that
    // never paints it stops the run rather than stalling it.
    const cells = await mark('drawn');
    const photograph = await page.evaluate(
        () =>
            new Promise<number>((resolve, reject) => {
                setTimeout(() => reject(new Error('no largest paint of the game area in 30 s')), 30_000);
                new PerformanceObserver((list, observer) => {
                    const game = list
                        .getEntries()
                        .find((entry) => (entry as LargestContentfulPaint).element?.classList.contains('game'));
                    if (game) {
                        observer.disconnect();
                        resolve(game.startTime);
                    }
                }).observe({ type: 'largest-contentful-paint', buffered: true });
            }),
    );
    const drawn = Math.max(cells, photograph);
    await page.locator('#p22').click();
    const answered = await mark('answered');
    await context.close();
    return { drawn, answered };
}

interface Loads {
    files: number;
    raw: number; // bytes of the files themselves
    transferred: number; // bytes of their bodies on the wire
    musicBeforeGesture: boolean;
    musicAfterGesture: boolean;
    worker: number; // bytes the service worker fetched to keep, after the page
}

// What the promise gives, or null when it fails or takes longer than ms.
function settledWithin<T>(promise: Promise<T>, ms: number): Promise<T | null> {
    let timer: NodeJS.Timeout | undefined;
    const late = new Promise<null>((resolve) => {
        timer = setTimeout(() => resolve(null), ms);
    });
    return Promise.race([promise.catch(() => null), late]).finally(() => clearTimeout(timer));
}

async function loads(browser: Browser, server: SiteServer, path: string): Promise<Loads> {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    const finished: { url: string; raw: number; transferred: number; worker: boolean }[] = [];
    // Each request's sizes come a little after it ends. A request of the
    // service worker's whose sizes cannot be read (the worker stopped, or
    // Chromium never tells) is left out rather than stalling the run.
    const measuring: Promise<void>[] = [];
    context.on('requestfinished', (request) => {
        const measured = (async () => {
            const sizes = await request.sizes();
            const body = await (await request.response())?.body();
            return body ? { sizes, body } : null;
        })();
        measuring.push(
            settledWithin(measured, 5000).then((result) => {
                const worker = request.serviceWorker() !== null;
                if (!result) {
                    if (!worker) {
                        console.error(`bench: no sizes for ${request.url()}`);
                    }
                    return;
                }
                finished.push({
                    url: request.url(),
                    raw: result.body.length,
                    transferred: result.sizes.responseBodySize,
                    worker,
                });
            }),
        );
    });
    await page.goto(server.url(path));
    await page.waitForSelector('#game[data-state="ready"]', { state: 'attached' });
    await page.waitForLoadState('networkidle');
    await page.waitForTimeout(1000);
    await Promise.all(measuring);
    const before = finished.filter((entry) => !entry.worker);
    const music = (entries: typeof finished) => entries.some((entry) => entry.url.endsWith('jpg/cb.mp3'));
    const result = {
        files: before.length,
        raw: before.reduce((sum, entry) => sum + entry.raw, 0),
        transferred: before.reduce((sum, entry) => sum + entry.transferred, 0),
        musicBeforeGesture: music(before),
    };
    const area = await page.locator('#Ekran1').boundingBox();
    if (area) {
        await page.mouse.click(area.x + 20, area.y + 20);
    }
    await page.waitForTimeout(1500);
    // The worker takes over the page once it has kept what it keeps, which
    // it starts on after the first answer or a while after the game is ready.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.waitForTimeout(500);
    await Promise.all(measuring);
    await context.close();
    const worker = finished.filter((entry) => entry.worker).reduce((sum, entry) => sum + entry.transferred, 0);
    return { ...result, musicAfterGesture: music(finished), worker };
}

const median = (values: number[]) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kb = (bytes: number) => `${(bytes / kilobyte).toFixed(1)} KB`;
const within = (ok: boolean) => (ok ? 'within' : 'OVER');

async function main(): Promise<void> {
    const server = await SiteServer.start({ root: build, folder: '/', gzip: true });
    const browser = await launchChromium();
    // The cores this run may use (taskset narrows them), of the machine's.
    console.log(
        `Machine: ${availableParallelism()} of ${cpus().length} cores, ${cpus()[0]?.model ?? 'unknown'}; ` +
            `Chromium ${browser.version()}`,
    );
    console.log(`Build: ${build}; ${rounds} rounds, the pages in turn, each in a fresh context\n`);

    const names = Object.keys(pages) as PageName[];
    const timings = new Map<PageName, Timing[]>(names.map((name) => [name, []]));
    const lost: string[] = [];
    for (let round = 0; round < rounds; ++round) {
        // Each round starts with another page, so that none always follows the same one.
        for (let i = 0; i < names.length; ++i) {
            const name = names[(round + i) % names.length];
            try {
                timings.get(name)?.push(await time(browser, server.url(pages[name])));
            } catch (error) {
                if (!(error instanceof LostRound)) {
                    throw error;
                }
                lost.push(error.message);
            }
        }
    }
    const bare = timings.get('bare page') ?? [];
    const floor = { drawn: median(bare.map((t) => t.drawn)), answered: median(bare.map((t) => t.answered)) };
    console.log('| page | navigation to the game drawn | ratio | navigation to the first click answered | ratio |');
    console.log('|---|---|---|---|---|');
    for (const name of names) {
        const measured = timings.get(name) ?? [];
        const drawn = median(measured.map((t) => t.drawn));
        const answered = median(measured.map((t) => t.answered));
        const ratios = [drawn / floor.drawn, answered / floor.answered];
        console.log(
            `| ${name} | ${drawn.toFixed(1)} ms | ${ratios[0].toFixed(2)} | ${answered.toFixed(1)} ms | ${ratios[1].toFixed(2)} |`,
        );
    }
    console.log('(budget: each ratio at most 1.1)');
    console.log(lost.length ? `${lost.length} rounds left out:\n${lost.join('\n')}\n` : '');

    // The loader goes into each page's script; tsc's copy of it stands for it.
    const module = await Promise.all(
        [join('site', 'trimora.wasm'), join('web', 'scripts', 'trimora.js')].map((file) => readFile(join(build, file))),
    );
    const moduleRaw = module.reduce((sum, bytes) => sum + bytes.length, 0);
    const moduleGzip = module.reduce((sum, bytes) => sum + gzipSync(bytes, { level: 9 }).length, 0);
    console.log(
        `Module (trimora.wasm and its loader, trimora.js): ${kb(moduleRaw)}, ${kb(moduleGzip)} gzip -9: ` +
            `${within(moduleGzip <= 40 * kilobyte)} the budget of 40 KB gzip`,
    );
    console.log(
        '\n| page | files before the first gesture | their size | on the wire, compressed | music before the gesture | music after it | kept by the service worker after the page |',
    );
    console.log('|---|---|---|---|---|---|---|');
    for (const name of ['index.html (full)', 'plain.html (plain)'] as const) {
        const measured = await loads(browser, server, pages[name]);
        console.log(
            `| ${name} | ${measured.files} | ${kb(measured.raw)} | ${kb(measured.transferred)}: ` +
                `${within(measured.transferred <= 120 * kilobyte)} 120 KB | ` +
                `${measured.musicBeforeGesture ? 'fetched' : 'not fetched'} | ` +
                `${measured.musicAfterGesture ? 'fetched' : 'not fetched'} | ${kb(measured.worker)} |`,
        );
    }
    await browser.close();
    await server.close();
}

await main();
