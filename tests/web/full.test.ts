// The full edition's own parts: the picture panel with its tooltip, the music
// from the first click on the game on, paused while the page is hidden and
// muted by its switch, and a site without its picture or its music.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import type { Page } from 'playwright-core';

import { WatchedPage } from './support/browser.js';
import { board, holdModule, musicPlays, openGame, openMessage } from './support/game.js';
import { setUpChromium } from './support/setup.js';
import { testData } from './support/site.js';
import { pretendHidden } from './support/tab.js';

// Each case has a fresh server of its own, so that what it saw asked for is its own.
const setup = setUpChromium();

// What the panel shows, as a digest, and how many of its pixels that come
// from the picture differ from the picture's at the given cut, as the page
// decodes jpg/1.jpg. Read from copies, so the page's own canvas is only drawn from.
function readPanel(page: Page, source: { x: number; y: number } | null) {
    return page.evaluate(async (source) => {
        const panel = document.querySelector<HTMLCanvasElement>('#Picture2 canvas');
        if (!panel) {
            throw new Error('no panel');
        }
        const { width, height } = panel;
        const read = (draw: (context: OffscreenCanvasRenderingContext2D) => void) => {
            const context = new OffscreenCanvas(width, height).getContext('2d');
            if (!context) {
                throw new Error('no 2D context');
            }
            draw(context);
            return context.getImageData(0, 0, width, height).data;
        };
        const shown = read((context) => context.drawImage(panel, 0, 0));
        let digest = 0;
        shown.forEach((value, index) => (digest = (digest * 31 + value * (index + 1)) % 1_000_000_007));
        if (!source) {
            return { digest, covered: 0, differing: 0 };
        }
        const picture = await createImageBitmap(await (await fetch('jpg/1.jpg')).blob());
        const expected = read((context) => context.drawImage(picture, -source.x, -source.y));
        const coveredWidth = Math.min(picture.width - source.x, width);
        const coveredHeight = Math.min(picture.height - source.y, height);
        let differing = 0;
        for (let y = 0; y < coveredHeight; ++y) {
            for (let x = 0; x < coveredWidth; ++x) {
                const at = (y * width + x) * 4;
                if ([0, 1, 2].some((channel) => shown[at + channel] !== expected[at + channel])) {
                    ++differing;
                }
            }
        }
        return { digest, covered: coveredWidth * coveredHeight, differing };
    }, source);
}

describe('the picture panel', () => {
    test('each click paints another cut of the picture, and leaves the game alone', async () => {
        const server = await setup.serve();
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await openGame(page, server.url('index.html'));
        await page.locator('#p22').click();
        const captions = await board(page);

        const images = new Set<number>([(await readPanel(page, null)).digest]);
        const sources = new Set<string>();
        for (let click = 0; click < 3; ++click) {
            await page.locator('#Picture2').click();
            const source = await page.locator('#Picture2').getAttribute('data-source');
            assert.ok(source);
            sources.add(source);
            const [x, y] = source.split(',').map(Number);
            assert.ok(x >= 0 && x <= 333 && y >= 0 && y <= 333, source);
            // The picture's point (x, y) lands in the panel's top-left corner.
            const panel = await readPanel(page, { x, y });
            assert.ok(panel.covered > 0, source);
            assert.equal(panel.differing, 0, `${source}: ${panel.differing} of ${panel.covered} pixels differ`);
            images.add(panel.digest);
        }
        assert.equal(sources.size, 3, [...sources].join(' '));
        assert.equal(images.size, 4);
        assert.deepEqual(await board(page), captions);
        assert.deepEqual(watched.problems(), []);
        await watched.close();
    });

    test('the mouse resting on the panel shows its tooltip, with every blank', async () => {
        const server = await setup.serve();
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await openGame(page, server.url('index.html'));
        const toolTip = page.getByRole('tooltip');
        assert.equal(await toolTip.isVisible(), false);
        await page.locator('#Picture2').hover();
        await toolTip.waitFor({ state: 'visible' });
        assert.equal(await toolTip.textContent(), '  K L I  K !!!');
        // Shown with its blanks, not collapsed.
        assert.equal(await toolTip.evaluate((element) => getComputedStyle(element).whiteSpace), 'pre');
        await page.locator('#p22').hover();
        await toolTip.waitFor({ state: 'hidden' });
        await watched.close();
    });
});

interface MusicState {
    src: string;
    paused: boolean;
    time: number;
    plays: string | undefined;
    volume: number;
}

// The page makes its player only when the music is first to play; until
// then it reads as one that has nothing to play.
function music(page: Page): Promise<MusicState> {
    return page.evaluate(() => {
        const audio = document.querySelector<HTMLAudioElement>('#music');
        return {
            src: audio?.getAttribute('src') ?? '',
            paused: audio?.paused ?? true,
            time: audio?.currentTime ?? 0,
            plays: audio?.dataset.plays,
            volume: audio?.volume ?? 1,
        };
    });
}

// A click on the photograph, where no control is: a gesture that plays nothing.
async function gesture(page: Page): Promise<void> {
    const area = await page.locator('#Ekran1').boundingBox();
    assert.ok(area);
    await page.mouse.click(area.x + 20, area.y + 20);
}

describe('the music', () => {
    test('starts at the first click on the game, not at a key, the link or a click beside it, and plays on', async () => {
        const server = await setup.serve();
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await openGame(page, server.url('index.html'));
        await page.keyboard.press('Tab');
        await page.keyboard.press('Shift+Tab');
        // The link pressed, and let go beside it, so that the page stays.
        const link = await page.locator('.other a').boundingBox();
        assert.ok(link);
        await page.mouse.move(link.x + 4, link.y + link.height / 2);
        await page.mouse.down();
        await page.mouse.move(2, 2);
        await page.mouse.up();
        await page.mouse.click(2, 2);
        await page.waitForTimeout(1000);
        const silent = await music(page);
        assert.equal(silent.src, '');
        assert.equal(silent.paused, true);
        assert.ok(!server.requests.includes('jpg/cb.mp3'), 'the music was fetched before it was to play');

        await gesture(page);
        await musicPlays(page);
        const first = await music(page);
        await page.waitForTimeout(500);
        const later = await music(page);
        assert.equal(later.paused, false);
        assert.ok(later.time > first.time, `${first.time} -> ${later.time}`);
        assert.equal(later.volume, 0.5);
        assert.ok(server.requests.includes('jpg/cb.mp3'));
        assert.deepEqual(watched.problems(), []);
        await watched.close();
    });

    test('starts once the game is ready after a click made while the page loads', async () => {
        const server = await setup.serve();
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        const release = await holdModule(page);
        await page.goto(server.url('index.html'));
        await gesture(page);
        assert.equal((await music(page)).src, '');
        release();
        await musicPlays(page);
        assert.deepEqual(watched.problems(), []);
        await watched.close();
    });

    test('starts again from the beginning at the end of the file', async () => {
        const server = await setup.serve({ replace: { 'jpg/cb.mp3': join(testData, 'short.mp3') } });
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await openGame(page, server.url('index.html'));
        await gesture(page);
        await page.waitForFunction(
            () => Number(document.querySelector<HTMLElement>('#music')?.dataset.plays) >= 2,
            null,
            { timeout: 15000 },
        );
        const again = await music(page);
        assert.equal(again.paused, false);
        assert.deepEqual(watched.problems(), []);
        await watched.close();
    });

    test('hidden, it pauses, and the time hidden counts as no play', async () => {
        const server = await setup.serve({ replace: { 'jpg/cb.mp3': join(testData, 'short.mp3') } });
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await openGame(page, server.url('index.html'));
        await gesture(page);
        await musicPlays(page);
        await page.evaluate(pretendHidden, true);
        const hidden = await music(page);
        assert.equal(hidden.paused, true);
        // Longer than the one-second file.
        await page.waitForTimeout(1500);
        assert.deepEqual(await music(page), hidden);
        await page.evaluate(pretendHidden, false);
        await page.waitForFunction((at) => {
            const audio = document.querySelector<HTMLAudioElement>('#music');
            return audio !== null && !audio.paused && (audio.currentTime > at || Number(audio.dataset.plays) > 0);
        }, hidden.time);
        assert.deepEqual(watched.problems(), []);
        await watched.close();
    });

    test('muted before the first click, the music is not even fetched, until the switch is let go', async () => {
        const server = await setup.serve();
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await openGame(page, server.url('index.html'));
        const mute = page.getByRole('button', { name: 'Wycisz muzykę' });
        // Shown once the page has read where it was left.
        await page.waitForSelector('#mute[aria-pressed]');
        assert.equal(await mute.getAttribute('aria-pressed'), 'false');
        await mute.click();
        assert.equal(await mute.getAttribute('aria-pressed'), 'true');
        // A new visit keeps the choice, and shows it once the page has settled.
        await openGame(page, server.url('index.html'));
        await page.waitForSelector('#mute[aria-pressed="true"]');
        await page.locator('#p22').click();
        await page.waitForTimeout(1000);
        assert.equal((await music(page)).src, '');
        assert.ok(!server.requests.includes('jpg/cb.mp3'));
        await page.keyboard.press('m');
        assert.equal(await mute.getAttribute('aria-pressed'), 'false');
        await musicPlays(page);
        assert.deepEqual(watched.problems(), []);
        await watched.close();
    });

    test('a missing file leaves the game silent and playable, with one line on the console', async () => {
        const server = await setup.serve({ replace: { 'jpg/cb.mp3': null } });
        const watched = await WatchedPage.open(setup.browser);
        const page = watched.page;
        await openGame(page, server.url('index.html'));
        await gesture(page);
        await page.waitForFunction(() => (document.querySelector<HTMLAudioElement>('#music')?.error ?? null) !== null);
        await page.locator('#p22').click();
        assert.equal((await board(page))[4], 'X');
        const ours = watched.lines.filter((line) => line.text.includes('cb.mp3') && line.type === 'warning');
        assert.equal(ours.length, 1, JSON.stringify(watched.lines));
        assert.equal((await music(page)).paused, true);
        await watched.close();
    });
});

test('without jpg/1.jpg the page names the file and offers no game, not even to a click made while it loads', async () => {
    const server = await setup.serve({ replace: { 'jpg/1.jpg': null } });
    const watched = await WatchedPage.open(setup.browser);
    const page = watched.page;
    const release = await holdModule(page);
    await page.goto(server.url('index.html'));
    await page.locator('#p22').click();
    release();
    await page.waitForSelector('#game[data-state="failed"]', { state: 'attached' });
    assert.equal(await openMessage(page), null);
    const notice = page.getByRole('alert');
    assert.equal(
        await notice.textContent(),
        'Nie można wczytać obrazka „jpg/1.jpg”: nie ma takiego pliku.\n' +
            'Folder jpg z obrazkiem 1.jpg i muzyką cb.mp3 ma leżeć na serwerze obok tej strony.',
    );
    assert.equal(await notice.isVisible(), true);
    assert.equal(await page.locator('.cell').count(), 0);
    assert.ok(!server.requests.includes('jpg/cb.mp3'));
    await watched.close();
});
