// Both pages in each browser engine (TRIMORA_ENGINE: chromium, firefox or
// webkit): games by mouse and by keyboard with every message box below the
// board, at a desktop's, a phone's and a turned phone's size; each edition's
// picture control; the music only after a gesture on the game; the game area
// fitted to the screen both ways, before the scripts run and after, and again
// when the screen changes; the site offline after one visit; and a console
// without an error, a warning or a refusal of the security policy.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { clientOf } from './support/forms.js';
import { cellNames, chooseMove, completedLine, count, readBoard, readMessage, type Message } from './support/game.js';
import { SiteServer } from './support/server.js';
import { setUp } from './support/setup.js';
import { editions, siteFolder } from './support/site.js';
import { launch, type EngineName, type Size, type Tab } from './support/tab.js';

const engineName = (process.env.TRIMORA_ENGINE ?? 'chromium') as EngineName;
// Where the screenshots of the open boxes go, for a person to look at; made
// here, since not every engine's driver makes it.
const shots = process.env.TRIMORA_WEB_SHOTS;
if (shots) {
    mkdirSync(shots, { recursive: true });
}

const setup = setUp(() => launch(engineName), { watch: true });

const sizes: Record<string, Size> = {
    desktop: { width: 1280, height: 800 },
    phone: { width: 390, height: 844 },
    'turned phone': { width: 844, height: 390 },
};

// A page of the given size for the test, closed again whatever the test
// found: some engines drive one page at a time.
async function withTab(size: Size, use: (tab: Tab) => Promise<void>): Promise<void> {
    const tab = await setup.browser.open(size);
    try {
        await use(tab);
    } finally {
        await tab.close();
    }
}

// What a patient player waits for at most; a limit, not a measure.
const patience = 15_000; // milliseconds

async function waitFor<A>(tab: Tab, what: string, fn: (arg: A) => boolean, arg: A): Promise<void> {
    const until = Date.now() + patience;
    while (!(await tab.evaluate(fn, arg))) {
        if (Date.now() > until) {
            assert.fail(`waited in vain for ${what}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

async function openGame(tab: Tab, url: string): Promise<void> {
    await tab.goto(url);
    await waitFor(tab, 'the game', () => document.querySelector('#game')?.getAttribute('data-state') === 'ready', null);
}

// Until the page has shown all that the last click did, or a box holds the rest back.
function settled(tab: Tab): Promise<void> {
    return waitFor(
        tab,
        'the answer',
        () =>
            document.querySelector<HTMLDialogElement>('dialog.message-box')?.open === true ||
            !document.querySelector('#Ekran1')?.hasAttribute('aria-busy'),
        null,
    );
}

async function clickCell(tab: Tab, cell: number): Promise<Message | null> {
    await tab.click(`#${cellNames[cell]}`);
    await settled(tab);
    return tab.evaluate(readMessage, null);
}

async function closeBox(tab: Tab, how: 'OK' | 'Enter' | 'Escape'): Promise<void> {
    if (how === 'OK') {
        await tab.click('dialog.message-box .message-ok');
    } else {
        await tab.press(how);
    }
    await waitFor(
        tab,
        'the box to close',
        () => !document.querySelector<HTMLDialogElement>('dialog.message-box')?.open,
        null,
    );
    await settled(tab);
}

// The full edition's music as the page has it, and its switch.
const readMusic = () => {
    const music = document.querySelector<HTMLAudioElement>('#music');
    return {
        playing: music !== null && !music.paused,
        time: music?.currentTime ?? 0,
        switched: document.querySelector('#mute')?.getAttribute('aria-pressed') ?? '',
    };
};

// The music's switch: whether a player sees it, its position, and whether
// the game is ready.
const readSwitch = () => {
    const mute = document.querySelector<HTMLElement>('#mute');
    return {
        shown: mute !== null && mute.getClientRects().length > 0 && getComputedStyle(mute).visibility === 'visible',
        pressed: mute?.getAttribute('aria-pressed') ?? '',
        ready: document.querySelector('#game')?.getAttribute('data-state') === 'ready',
    };
};

// In the page: the music plays, past the given second.
const musicPast = (at: number) => {
    const music = document.querySelector<HTMLAudioElement>('#music');
    return music !== null && !music.paused && music.currentTime > at;
};

// In the page: the music is paused, or was never started.
const musicPaused = () => document.querySelector<HTMLAudioElement>('#music')?.paused === true;

function problems(tab: Tab): Promise<string[] | undefined> {
    return tab.evaluate(() => (window as unknown as { trimoraProblems?: string[] }).trimoraProblems, null);
}

interface Rect {
    left: number;
    top: number;
    right: number;
    bottom: number;
}

interface Layout {
    // The viewport without its scrollbars, and what the page would scroll through.
    viewport: { width: number; height: number };
    scroll: { width: number; height: number };
    area: Rect;
    cells: Rect[];
    link: Rect;
    box: Rect | null;
}

const readLayout = (): Layout => {
    const rect = (element: Element | null): Rect => {
        const { left, top, right, bottom } = element?.getBoundingClientRect() ?? new DOMRect();
        return { left, top, right, bottom };
    };
    const page = document.documentElement;
    const box = document.querySelector<HTMLDialogElement>('dialog.message-box');
    return {
        viewport: { width: page.clientWidth, height: page.clientHeight },
        scroll: { width: page.scrollWidth, height: page.scrollHeight },
        area: rect(document.querySelector('#Ekran1')),
        cells: [...document.querySelectorAll('.cell')].map(rect),
        link: rect(document.querySelector('.other a')),
        box: box?.open ? rect(box) : null,
    };
};

const overlap = (a: Rect, b: Rect) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
// Rounding of fractional CSS pixels.
const slack = 0.5;

// The box leaves every cell in view, and itself stays in the viewport.
async function assertBoxClearOfBoard(tab: Tab, where: string): Promise<void> {
    const layout = await tab.evaluate(readLayout, null);
    const box = layout.box;
    assert.ok(box, `no box open, ${where}`);
    layout.cells.forEach((cell, index) => {
        assert.ok(!overlap(box, cell), `the box ${JSON.stringify(box)} covers ${cellNames[index]}, ${where}`);
    });
    assert.ok(
        box.left >= -slack &&
            box.top >= -slack &&
            box.right <= layout.viewport.width + slack &&
            box.bottom <= layout.viewport.height + slack,
        `the box ${JSON.stringify(box)} leaves the viewport ${JSON.stringify(layout.viewport)}, ${where}`,
    );
}

// The game area and the line under it on the screen, with no scrolling either way.
function assertFits(layout: Layout, client: [number, number], where: string): void {
    const { viewport, scroll, area, link } = layout;
    assert.ok(scroll.width <= viewport.width, `the page scrolls sideways, ${where}: ${JSON.stringify(layout)}`);
    assert.ok(scroll.height <= viewport.height, `the page scrolls, ${where}: ${JSON.stringify(layout)}`);
    assert.ok(area.left >= 0 && area.right <= viewport.width + slack, `${where}: ${JSON.stringify(area)}`);
    assert.ok(link.bottom <= viewport.height + slack && link.top >= 0, `the link is off screen, ${where}`);
    const width = area.right - area.left;
    const height = area.bottom - area.top;
    // Scaled down whole, never up, and never rearranged.
    assert.ok(width <= client[0] + slack, `${where}: ${width}`);
    assert.ok(Math.abs(width / height - client[0] / client[1]) < 0.01, `${where}: ${width} x ${height}`);
}

for (const { edition, page: pageName } of editions) {
    const client = clientOf(edition);
    const pictureControl = edition === 'full' ? 'Picture2' : 'Picture1';

    describe(`the ${edition} edition in ${engineName}`, () => {
        for (const [sizeName, size] of Object.entries(sizes)) {
            test(`a game by mouse to a won line, in view beside its box, on a ${sizeName}'s screen`, async () => {
                await withTab(size, async (tab) => {
                    await openGame(tab, setup.server.url(pageName));
                    for (let move = 0; move < 60; ++move) {
                        const captions = await tab.evaluate(readBoard, null);
                        const message = await clickCell(tab, chooseMove(captions, 'win'));
                        if (!message) {
                            continue;
                        }
                        assert.equal(message.title, 'Winer');
                        const winner = message.text === 'Wygrał gracz' ? 'X' : 'O';
                        const shown = await tab.evaluate(readBoard, null);
                        assert.ok(completedLine(shown, winner), `no line of ${winner} behind the box: ${shown}`);
                        await assertBoxClearOfBoard(tab, `${message.text}, ${sizeName}`);
                        assert.deepEqual(await problems(tab), []);
                        // Last: Firefox's driver brings a style sheet of its own
                        // to a screenshot, which the page's policy refuses.
                        if (shots) {
                            await tab.screenshot(
                                join(shots, `${engineName}-${edition}-${sizeName.replace(' ', '-')}.png`),
                            );
                        }
                        await closeBox(tab, 'OK');
                        const cleared = await tab.evaluate(readBoard, null);
                        // After the player's win the computer opens the next game.
                        assert.deepEqual([count(cleared, 'X'), count(cleared, 'O')], winner === 'X' ? [0, 1] : [0, 0]);
                        return;
                    }
                    assert.fail('no game was won in 60 moves');
                });
            });
        }

        test('a click on a taken cell is refused below the board, and changes nothing', async () => {
            await withTab(sizes.phone, async (tab) => {
                await openGame(tab, setup.server.url(pageName));
                assert.equal(await clickCell(tab, 0), null);
                const taken = await tab.evaluate(readBoard, null);
                const closers = [
                    { cell: 0, how: 'Escape' },
                    { cell: taken.indexOf('O'), how: 'Enter' },
                ] as const;
                for (const { cell, how } of closers) {
                    const message = await clickCell(tab, cell);
                    // p11 first: the full edition words its refusal there differently.
                    const expected = edition === 'full' && cell === 0 ? 'Pole  zajęte' : 'Pole jest już zajęte';
                    assert.deepEqual(message, { title: 'Błąd', text: expected });
                    await assertBoxClearOfBoard(tab, `refusing ${cellNames[cell]}`);
                    await closeBox(tab, how);
                    assert.deepEqual(await tab.evaluate(readBoard, null), taken);
                    assert.equal(await tab.evaluate(() => document.activeElement?.id, null), cellNames[cell]);
                }
                assert.deepEqual(await problems(tab), []);
            });
        });

        test('a game by keyboard alone: Tab to a cell, Enter or Space to play, Enter to close the box', async () => {
            await withTab(sizes.desktop, async (tab) => {
                await openGame(tab, setup.server.url(pageName));
                const focused = () => tab.evaluate(() => document.activeElement?.id ?? '', null);
                const ringShows = () =>
                    tab.evaluate(
                        () => getComputedStyle(document.activeElement ?? document.body).outlineStyle !== 'none',
                        null,
                    );
                // The first cell has the focus, and shows it once a key is pressed.
                assert.equal(await focused(), 'p11');
                assert.equal(await ringShows(), false);
                let keys = ['Enter', ' '];
                for (let move = 0; move < 60; ++move) {
                    const cell = chooseMove(await tab.evaluate(readBoard, null), 'win');
                    for (let at = cellNames.indexOf(await focused()); at !== cell; at += at < cell ? 1 : -1) {
                        await tab.press(at < cell ? 'Tab' : 'Shift+Tab');
                    }
                    assert.equal(await focused(), cellNames[cell]);
                    keys = [keys[1], keys[0]];
                    await tab.press(keys[0]);
                    await settled(tab);
                    const message = await tab.evaluate(readMessage, null);
                    if (!message) {
                        assert.equal(await ringShows(), true, `no focus ring on ${cellNames[cell]}`);
                        continue;
                    }
                    assert.equal(message.title, 'Winer');
                    await assertBoxClearOfBoard(tab, 'a game by keyboard');
                    await closeBox(tab, 'Enter');
                    // The focus is back on the cell, and the key played nothing more.
                    assert.equal(await focused(), cellNames[cell]);
                    const after = await tab.evaluate(readBoard, null);
                    const expected = message.text === 'Wygrał gracz' ? [0, 1] : [0, 0];
                    assert.deepEqual([count(after, 'X'), count(after, 'O')], expected);
                    assert.deepEqual(await problems(tab), []);
                    return;
                }
                assert.fail('no game was won in 60 moves');
            });
        });

        test(`${pictureControl} answers a click`, async () => {
            await withTab(sizes.desktop, async (tab) => {
                await openGame(tab, setup.server.url(pageName));
                if (edition === 'full') {
                    // The panel's cut is drawn at random: two in a row differ all but surely.
                    const cuts = [];
                    for (let click = 0; click < 2; ++click) {
                        await tab.click('#Picture2');
                        cuts.push(await tab.evaluate(() => document.getElementById('Picture2')?.dataset.source, null));
                    }
                    assert.ok(cuts[0] && cuts[1] && cuts[0] !== cuts[1], `cuts ${cuts}`);
                    const painted = await tab.evaluate(() => {
                        const canvas = document.querySelector<HTMLCanvasElement>('#Picture2 canvas');
                        const pixels = canvas?.getContext('2d')?.getImageData(0, 0, canvas.width, canvas.height).data;
                        return new Set(pixels ?? []).size;
                    }, null);
                    assert.ok(painted > 16, 'the panel shows no picture');
                } else {
                    await tab.click('#Picture1');
                    // The swap hands bmw.bmp to p33 and shows bmw2.bmp.
                    await waitFor(
                        tab,
                        'the swap',
                        () =>
                            document.getElementById('Picture1')?.dataset.picture === 'pict/bmw2.bmp' &&
                            document.getElementById('p33')?.dataset.picture === 'pict/bmw.bmp',
                        null,
                    );
                }
                assert.deepEqual(await problems(tab), []);
            });
        });

        if (edition === 'full') {
            test('the music waits for a click on the game, pauses while the page is hidden, and keeps its switch', async () => {
                await withTab(sizes.desktop, async (tab) => {
                    const url = setup.server.url(pageName);
                    const asked = setup.server.requests.length;
                    await openGame(tab, url);
                    // Keys that only move the focus are no sign of wanting sound.
                    await tab.press('Tab');
                    await tab.press('Shift+Tab');
                    await new Promise((resolve) => setTimeout(resolve, 500));
                    const before = await tab.evaluate(readMusic, null);
                    assert.deepEqual(
                        { ...before, switched: undefined },
                        { playing: false, time: 0, switched: undefined },
                    );
                    // Not shown until the page has read its position, or off.
                    assert.ok(['', 'false'].includes(before.switched), `switch ${before.switched}`);
                    assert.ok(
                        !setup.server.requests.slice(asked).includes('jpg/cb.mp3'),
                        'the music was fetched before a click',
                    );
                    await clickCell(tab, 4);
                    await waitFor(tab, 'the music to play', musicPast, 0.2);

                    // Hidden, it stops where it was; shown, it goes on from there.
                    await tab.setHidden(true);
                    await waitFor(tab, 'the music to pause', musicPaused, null);
                    const paused = await tab.evaluate(readMusic, null);
                    await new Promise((resolve) => setTimeout(resolve, 500));
                    assert.deepEqual(await tab.evaluate(readMusic, null), paused);
                    await tab.setHidden(false);
                    await waitFor(tab, 'the music to go on', musicPast, paused.time);

                    // M mutes it, and the device keeps that for the next visit,
                    // where a click on the game fetches nothing.
                    await tab.press('m');
                    await waitFor(tab, 'the music to stop', musicPaused, null);
                    assert.equal((await tab.evaluate(readMusic, null)).switched, 'true');
                    await openGame(tab, url);
                    await waitFor(
                        tab,
                        'the switch as it was left',
                        () => document.querySelector('#mute')?.getAttribute('aria-pressed') === 'true',
                        null,
                    );
                    const reloaded = setup.server.requests.length;
                    await clickCell(tab, 4);
                    await new Promise((resolve) => setTimeout(resolve, 500));
                    assert.deepEqual(await tab.evaluate(readMusic, null), {
                        playing: false,
                        time: 0,
                        switched: 'true',
                    });
                    assert.ok(!setup.server.requests.slice(reloaded).includes('jpg/cb.mp3'), 'muted music was fetched');
                    // The switch's click brings it back.
                    await tab.click('#mute');
                    await waitFor(tab, 'the music to play again', musicPast, 0.2);
                    assert.equal((await tab.evaluate(readMusic, null)).switched, 'false');
                    assert.deepEqual(await problems(tab), []);
                });
            });
        }

        if (edition === 'full') {
            for (const sizeName of ['desktop', 'phone']) {
                test(`after a reload while muted the switch shows muted whenever it shows, and a press at once turns the music on, at a ${sizeName}'s size`, async () => {
                    await withTab(sizes[sizeName], async (tab) => {
                        const url = setup.server.url(pageName);
                        // A fresh profile keeps no choice: M mutes, shown at once.
                        await openGame(tab, url);
                        await tab.press('m');
                        assert.deepEqual(await tab.evaluate(readSwitch, null), {
                            shown: true,
                            pressed: 'true',
                            ready: true,
                        });

                        // From the first moment of the new visit on, a switch
                        // that shows shows the kept choice.
                        await tab.goto(url);
                        const early: ReturnType<typeof readSwitch>[] = [];
                        for (;;) {
                            const now = await tab.evaluate(readSwitch, null);
                            early.push(now);
                            if (now.ready) {
                                break;
                            }
                            await new Promise((resolve) => setTimeout(resolve, 10));
                        }
                        for (const seen of early) {
                            assert.ok(!seen.shown || seen.pressed === 'true', `seen ${JSON.stringify(seen)}`);
                        }
                        // A press before the page has settled flips it, and
                        // the first click on the game plays the music.
                        await tab.press('m');
                        const pressed = await tab.evaluate(readSwitch, null);
                        assert.equal(pressed.pressed, 'false');
                        assert.equal(pressed.shown, true);
                        await clickCell(tab, 4);
                        await waitFor(tab, 'the music to play', musicPast, 0.2);
                        assert.equal((await tab.evaluate(readMusic, null)).switched, 'false');
                        // Once more, muted: the switch and the music agree.
                        await tab.press('m');
                        await waitFor(tab, 'the music to stop', musicPaused, null);
                        assert.deepEqual(await tab.evaluate(readSwitch, null), {
                            shown: true,
                            pressed: 'true',
                            ready: true,
                        });
                        assert.deepEqual(await problems(tab), []);
                        // Last: Firefox's driver brings a style sheet of its own
                        // to a screenshot, which the page's policy refuses.
                        if (shots) {
                            await tab.screenshot(join(shots, `${engineName}-switch-${sizeName}.png`));
                        }
                    });
                });
            }
        }

        // The page's HTML draws the game before any script runs; the same
        // rules must fit it then, and the scripts must keep it fitted.
        for (const stage of ['before any script runs', 'once the game is ready']) {
            test(`fits every screen from 280 px wide and a turned phone, ${stage}`, async () => {
                const scripts = (await readdir(siteFolder)).filter((name) => name.endsWith('.js'));
                const withoutScripts = Object.fromEntries(scripts.map((name) => [name, null]));
                const bare = stage === 'before any script runs';
                const site = bare ? await setup.serve({ replace: withoutScripts }) : setup.server;
                const screens: Size[] = [280, 320, 360, 390, 414, 600, 768, 1024, 1280].map((width) => ({
                    width,
                    height: 800,
                }));
                screens.push(sizes['turned phone'], { width: 640, height: 400 }, { width: 1280, height: 360 });
                await withTab(screens[0], async (tab) => {
                    for (const screen of screens) {
                        await tab.resize(screen);
                        if (bare) {
                            await tab.goto(site.url(pageName));
                        } else {
                            await openGame(tab, site.url(pageName));
                        }
                        assertFits(await tab.evaluate(readLayout, null), client, `${screen.width} x ${screen.height}`);
                    }
                });
            });
        }

        test('a screen that changes size while a box is open: the area fitted again, the box still below the board', async () => {
            await withTab(sizes.desktop, async (tab) => {
                await openGame(tab, setup.server.url(pageName));
                await clickCell(tab, 0);
                assert.ok(await clickCell(tab, 0));
                for (const size of [sizes.phone, sizes['turned phone'], { width: 300, height: 700 }]) {
                    await tab.resize(size);
                    await waitFor(
                        tab,
                        'the new size',
                        (width) => document.documentElement.clientWidth === width,
                        size.width,
                    );
                    // The observers answer at the next frame.
                    await tab.evaluate(
                        () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))),
                        null,
                    );
                    const where = `${size.width} x ${size.height}`;
                    assertFits(await tab.evaluate(readLayout, null), client, where);
                    await assertBoxClearOfBoard(tab, where);
                    // Shrunk, the pictures are smoothed rather than cut to blocks.
                    assert.ok(
                        await tab.evaluate(() => document.querySelector('#Ekran1')?.classList.contains('smooth'), null),
                    );
                }
                await closeBox(tab, 'Escape');
                assert.deepEqual(await problems(tab), []);
            });
        });

        test('after one visit the page starts and plays without the network', async () => {
            const site = await SiteServer.start({ root: siteFolder });
            const url = site.url(pageName);
            try {
                await withTab(sizes.desktop, async (tab) => {
                    await openGame(tab, url);
                    // The site is kept once the first click has been answered.
                    await clickCell(tab, 4);
                    await waitFor(tab, 'the service worker', () => navigator.serviceWorker?.controller !== null, null);
                    // Once more with the network, through the worker: WebKit's
                    // page around the frame is kept only then.
                    await openGame(tab, url);
                    await site.close();
                    await openGame(tab, url);
                    assert.deepEqual(await tab.evaluate(readBoard, null), Array(9).fill(''));
                    await clickCell(tab, 4);
                    const captions = await tab.evaluate(readBoard, null);
                    assert.equal(captions[4], 'X');
                    assert.equal(count(captions, 'O'), 1);
                });
            } finally {
                await site.close();
            }
        });
    });
}
