// The pages as a whole: a phone and a high-DPI screen, offline use and a new
// version, the page opened from a file, its security policy, and what makes
// it an installable app.
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';
import type { Page } from 'playwright-core';

import { WatchedPage } from './support/browser.js';
import { clientOf } from './support/forms.js';
import { board, musicPlays, openGame } from './support/game.js';
import { SiteServer } from './support/server.js';
import { setUpChromium } from './support/setup.js';
import { copyOfSite, editions, siteFolder } from './support/site.js';

const setup = setUpChromium();

for (const { edition, page: pageName } of editions) {
    describe(`the ${edition} edition's page`, () => {
        test('says what it is: Polish, titled Trimora, with the program icon and its manifest', async () => {
            const watched = await WatchedPage.open(setup.browser);
            const page = watched.page;
            await openGame(page, setup.server.url(pageName));
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'pl');
            assert.equal(await page.title(), 'Trimora');
            const name = edition === 'full' ? 'Trimora Plus' : 'Trimora';
            // A heading a screen reader finds, though no one sees it.
            assert.equal(await page.getByRole('heading', { level: 1 }).textContent(), name);
            const icon = await page.locator('link[rel="icon"]').evaluate((link: HTMLLinkElement) => link.href);
            const iconAnswer = await page.request.get(icon);
            assert.equal(iconAnswer.headers()['content-type'], 'image/svg+xml');
            const touchIcon = await page
                .locator('link[rel="apple-touch-icon"]')
                .evaluate((link: HTMLLinkElement) => link.href);
            assert.deepEqual(await pngSize(page, touchIcon), { width: 180, height: 180, opaque: true });
            // Chromium's own judgement of the manifest and of installing the page.
            const cdp = await page.context().newCDPSession(page);
            const manifest = await cdp.send('Page.getAppManifest');
            assert.deepEqual(manifest.errors, []);
            const parsed = JSON.parse(manifest.data ?? '{}');
            assert.equal(parsed.name, name);
            // The browser bar takes the manifest's colour before any install.
            const themeColour = await page.locator('meta[name="theme-color"]').getAttribute('content');
            assert.equal(themeColour, parsed.theme_color);
            // Icons for a home screen, one of them for the system to cut its own shape out of.
            const icons = parsed.icons as { src: string; sizes: string; purpose?: string }[];
            for (const [sizes, purpose, opaque] of [
                ['192x192', undefined, false],
                ['512x512', undefined, false],
                ['512x512', 'maskable', true],
            ] as const) {
                const entry = icons.find((each) => each.sizes === sizes && each.purpose === purpose);
                assert.ok(entry, `no ${sizes} ${purpose ?? 'any'} icon`);
                const [width, height] = sizes.split('x').map(Number);
                const read = await pngSize(page, new URL(entry.src, manifest.url).href);
                assert.deepEqual(read, { width, height, opaque: opaque || read.opaque }, entry.src);
            }
            // An installed page is known by an address inside the site's folder,
            // wherever the site is put.
            const { appId } = await cdp.send('Page.getAppId');
            assert.ok(appId?.startsWith(setup.server.url()), `${appId} outside ${setup.server.url()}`);
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
            // A test's browser context is a private window, which may install nothing.
            const errors = installabilityErrors.map((error) => error.errorId).filter((id) => id !== 'in-incognito');
            assert.deepEqual(errors, []);
            // The link to the other edition is relative, as every address is.
            const other = await page.locator('.other a').getAttribute('href');
            assert.equal(other, edition === 'full' ? 'plain.html' : 'index.html');
            await watched.close();
        });

        test('fits a phone: scaled down whole, nothing beyond the screen, cells tapped', async () => {
            const watched = await WatchedPage.open(setup.browser, {
                viewport: { width: 360, height: 740 },
                deviceScaleFactor: 3,
                isMobile: true,
                hasTouch: true,
            });
            const page = watched.page;
            await openGame(page, setup.server.url(pageName));
            const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
            assert.equal(widths[0], widths[1], 'the page scrolls sideways');
            const area = await page.locator('#Ekran1').boundingBox();
            assert.ok(area);
            assert.ok(area.x >= 0 && area.x + area.width <= 360, JSON.stringify(area));
            // The same layout, smaller: the client area keeps its proportions.
            const client = clientOf(edition);
            assert.ok(Math.abs(area.width / area.height - client[0] / client[1]) < 0.01);
            assert.ok(area.width < client[0]);
            for (const name of ['p11', 'p33']) {
                const cell = await page.locator(`#${name}`).boundingBox();
                assert.ok(cell && cell.x >= area.x && cell.x + cell.width <= area.x + area.width, name);
            }
            // The first cell has the focus, as on the desktop, and no ring
            // until a key is pressed.
            const focusRing = () =>
                page.evaluate(() => {
                    const focused = document.activeElement;
                    return focused ? { id: focused.id, ring: getComputedStyle(focused).outlineStyle !== 'none' } : null;
                });
            assert.deepEqual(await focusRing(), { id: 'p11', ring: false });
            await page.locator('#p22').tap();
            const captions = await board(page);
            assert.equal(captions[4], 'X');
            assert.equal(captions.filter((caption) => caption === 'O').length, 1);
            assert.equal((await focusRing())?.ring, false);
            await page.keyboard.press('Tab');
            assert.equal((await focusRing())?.ring, true);
            assert.deepEqual(watched.problems(), []);
            await watched.close();
        });

        test('on a screen of twice the pixels, the photograph is enlarged pixel for pixel', async () => {
            const watched = await WatchedPage.open(setup.browser, {
                viewport: { width: 1000, height: 700 },
                deviceScaleFactor: 2,
            });
            const page = watched.page;
            await openGame(page, setup.server.url(pageName));
            const area = await page.locator('#Ekran1').boundingBox();
            assert.ok(area);
            assert.deepEqual([area.width, area.height], clientOf(edition));
            // A strip of sky clear of every control, at the screen's own pixels.
            const shot = await page.screenshot({ clip: { x: area.x + 8, y: area.y + 8, width: 40, height: 20 } });
            const blocks = await samePixelBlocks(page, shot);
            assert.deepEqual(blocks, { width: 80, height: 40, split: 0 });
            await watched.close();
        });
    });
}

// The size of a PNG of the site, and whether every one of its pixels is opaque.
function pngSize(page: Page, url: string) {
    return page.evaluate(async (url) => {
        const bitmap = await createImageBitmap(await (await fetch(url)).blob());
        const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        if (!context) {
            throw new Error('no 2D context');
        }
        context.drawImage(bitmap, 0, 0);
        const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const opaque = data.every((value, at) => at % 4 !== 3 || value === 255);
        return { width: bitmap.width, height: bitmap.height, opaque };
    }, url);
}

// Decodes a screenshot in the page and counts the 2 x 2 blocks of device
// pixels whose four pixels differ, at the alignment where they differ least:
// an enlargement pixel for pixel leaves none, a smoothed one splits most.
function samePixelBlocks(page: Page, png: Buffer) {
    return page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        if (!context) {
            throw new Error('no 2D context');
        }
        context.drawImage(bitmap, 0, 0);
        const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const pixel = (x: number, y: number) =>
            data.slice((y * bitmap.width + x) * 4, (y * bitmap.width + x) * 4 + 4).join();
        const splitBlocks = (left: number, top: number) => {
            let split = 0;
            for (let y = top; y + 1 < bitmap.height; y += 2) {
                for (let x = left; x + 1 < bitmap.width; x += 2) {
                    const corner = pixel(x, y);
                    if ([pixel(x + 1, y), pixel(x, y + 1), pixel(x + 1, y + 1)].some((other) => other !== corner)) {
                        ++split;
                    }
                }
            }
            return split;
        };
        const split = Math.min(splitBlocks(0, 0), splitBlocks(1, 0), splitBlocks(0, 1), splitBlocks(1, 1));
        return { width: bitmap.width, height: bitmap.height, split };
    }, png.toString('base64'));
}

describe('the WebAssembly from the host', () => {
    test('sent under another type than application/wasm, it still plays', async () => {
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await page.route('**/trimora.wasm', async (route) => {
            const response = await route.fetch();
            await route.fulfill({
                response,
                headers: { ...response.headers(), 'content-type': 'application/octet-stream' },
            });
        });
        await openGame(page, setup.server.url('plain.html'));
        await page.locator('#p22').click();
        const captions = await board(page);
        assert.equal(captions[4], 'X');
        assert.equal(captions.filter((caption) => caption === 'O').length, 1);
        assert.deepEqual(watched.problems(), []);
        await watched.close();
    });

    test('missing, the page says the game cannot start and shows no board', async () => {
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await page.route('**/trimora.wasm', (route) => route.fulfill({ status: 404, body: 'Not found' }));
        await page.goto(setup.server.url('index.html'));
        const notice = page.getByRole('alert');
        await notice.waitFor({ state: 'visible' });
        assert.match(
            (await notice.textContent()) ?? '',
            /^Gra nie może się uruchomić: nie można wczytać pliku trimora\.wasm: HTTP 404$/,
        );
        assert.equal(await page.locator('.cell').count(), 0);
        await watched.close();
    });
});

test('opened from a file, the page says it must be served over HTTP', async () => {
    const watched = await WatchedPage.open(setup.browser);
    const page = watched.page;
    await page.goto(pathToFileURL(join(siteFolder, 'index.html')).href);
    const notice = page.getByRole('alert');
    await notice.waitFor({ state: 'visible' });
    assert.match((await notice.textContent()) ?? '', /przez serwer WWW \(HTTP\)/);
    assert.equal(await page.locator('.cell').count(), 0);
    await watched.close();
});

test('without JavaScript the page says it needs it, and shows no board', async () => {
    const watched = await WatchedPage.open(setup.browser, { javaScriptEnabled: false });
    const page = watched.page;
    await page.goto(setup.server.url('index.html'));
    const notice = page.locator('noscript > .notice');
    assert.equal(await notice.textContent(), 'Do gry potrzebny jest JavaScript: włącz go w przeglądarce.');
    assert.equal(await notice.isVisible(), true);
    assert.equal(await page.locator('#Ekran1').isVisible(), false);
    await watched.close();
});

test('the security policy refuses inline scripts, eval and other style sheets, and nothing comes from another host', async () => {
    const watched = await WatchedPage.open(setup.browser);
    const page = watched.page;
    const hosts = new Set<string>();
    page.on('request', (request) => hosts.add(new URL(request.url()).host));
    await openGame(page, setup.server.url('index.html'));
    await page.locator('#p22').click();
    await page.locator('#Picture2').click();
    // An inline script, a string evaluated, and a style sheet of its own
    // beside the page's inline one: each refused.
    const refused = await page.evaluate(async () => {
        const violations: string[] = [];
        document.addEventListener('securitypolicyviolation', (event) => violations.push(event.effectiveDirective));
        const script = document.createElement('script');
        script.textContent = 'document.body.dataset.inline = "ran"';
        document.body.append(script);
        // A timer given a string evaluates it, as eval does.
        (setTimeout as (code: string, delay: number) => number)('document.body.dataset.evaluated = "ran"', 0);
        const style = document.createElement('style');
        style.textContent = 'body { display: none; }';
        document.head.append(style);
        await new Promise((resolve) => setTimeout(resolve, 200));
        const { inline, evaluated } = document.body.dataset;
        const area = document.getElementById('Ekran1');
        return {
            inline: inline ?? 'refused',
            evaluated: evaluated ?? 'refused',
            shown: getComputedStyle(document.body).display !== 'none',
            placed: area ? getComputedStyle(area).position : '',
            sheets: [...document.styleSheets].map((sheet) => sheet.href),
            violations,
        };
    });
    assert.deepEqual(refused, {
        inline: 'refused',
        evaluated: 'refused',
        shown: true,
        placed: 'absolute',
        sheets: [null],
        violations: ['script-src-elem', 'script-src', 'style-src-elem'],
    });
    assert.deepEqual([...hosts], [new URL(setup.server.url()).host]);
    await watched.close();
});

// Waits until an asynchronous check in the page holds, where
// waitForFunction would take its pending promise itself for the answer.
async function untilInPage(page: Page, check: () => Promise<boolean>): Promise<void> {
    const until = Date.now() + 30_000;
    while (!(await page.evaluate(check))) {
        assert.ok(Date.now() < until, `waited in vain for ${check.toString()}`);
        await page.waitForTimeout(100);
    }
}

describe('offline', () => {
    test('after one visit both pages start and play with the network gone', async () => {
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await openGame(page, setup.server.url('index.html'));
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        // The music is kept once it has played.
        await page.locator('#p22').click();
        await untilInPage(page, async () => (await caches.match('jpg/cb.mp3')) !== undefined);
        await page.context().setOffline(true);
        for (const { page: pageName } of editions) {
            await openGame(page, setup.server.url(pageName));
            await page.locator('#p22').click();
            assert.equal((await board(page))[4], 'X');
        }
        await openGame(page, setup.server.url('index.html'));
        await page.locator('#p22').click();
        await musicPlays(page);
        // Reloading the folder itself works too.
        await openGame(page, setup.server.url());
        assert.deepEqual(watched.problems(), []);
        await watched.close();
    });

    test('a new version of the site replaces the kept one at the next visit', async () => {
        const copy = await copyOfSite();
        const changing = await SiteServer.start({ root: copy.folder });
        try {
            const watched = await WatchedPage.open(setup.browser);
            const page = watched.page;
            await openGame(page, changing.url('index.html'));
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            const otherLink = () => page.locator('.other a').textContent();
            const oldText = await otherLink();

            // The next version: another text on the page, and so another worker.
            const index = join(copy.folder, 'index.html');
            await writeFile(index, (await readFile(index, 'utf8')).replace(`>${oldText}<`, '>Nowa wersja<'));
            const worker = join(copy.folder, 'sw.js');
            await writeFile(
                worker,
                (await readFile(worker, 'utf8')).replace(/SITE_VERSION = "([^"]*)"/, 'SITE_VERSION = "$1-next"'),
            );

            await openGame(page, changing.url('index.html'));
            assert.equal(await otherLink(), 'Nowa wersja');
            await untilInPage(page, async () => {
                const keys = await caches.keys();
                return keys.length === 1 && keys[0].endsWith('-next');
            });
            await page.context().setOffline(true);
            await openGame(page, changing.url('index.html'));
            assert.equal(await otherLink(), 'Nowa wersja');
            await watched.close();
        } finally {
            await changing.close();
            await copy.remove();
        }
    });
});
