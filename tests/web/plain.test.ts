// The plain edition's own parts: the picture box and its swap, a swap that
// cannot load its picture, a site without the start-up picture, and Shape1.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import type { Page } from 'playwright-core';

import { WatchedPage } from './support/browser.js';
import { board, closeMessageWithOk, openGame, openMessage } from './support/game.js';
import type { ServerOptions, SiteServer } from './support/server.js';
import { setUpChromium } from './support/setup.js';

const setup = setUpChromium();

async function openPlain(options: Partial<ServerOptions> = {}): Promise<{ watched: WatchedPage; server: SiteServer }> {
    const server = await setup.serve(options);
    const watched = await WatchedPage.open(setup.browser);
    await openGame(watched.page, server.url('plain.html'));
    return { watched, server };
}

interface Pictures {
    shown: string | undefined;
    size: [number, number];
    p33: string | undefined;
    p33Caption: string;
}

function pictures(page: Page): Promise<Pictures> {
    return page.evaluate(() => {
        const box = document.querySelector<HTMLElement>('#Picture1');
        const canvas = box?.querySelector('canvas');
        const p33 = document.querySelector<HTMLElement>('#p33');
        return {
            shown: box?.dataset.picture,
            size: [canvas?.width ?? 0, canvas?.height ?? 0] as [number, number],
            p33: p33?.dataset.picture,
            p33Caption: p33?.textContent ?? '',
        };
    });
}

test('a click on the picture box hands bmw.bmp to p33 and shows bmw2.bmp, in the middle of a game', async () => {
    const { watched } = await openPlain();
    const page = watched.page;
    // 1.jpg is 120 x 150, the two BMP pictures 105 x 129.
    assert.deepEqual(await pictures(page), { shown: 'pict/1.jpg', size: [120, 150], p33: undefined, p33Caption: '' });
    await page.locator('#p33').click();
    const captions = await board(page);
    const shownBefore = await page.locator('#Picture1').screenshot();

    for (let click = 0; click < 2; ++click) {
        await page.locator('#Picture1').click();
        await page.waitForFunction(
            () => document.querySelector<HTMLElement>('#Picture1')?.dataset.picture === 'pict/bmw2.bmp',
        );
        assert.deepEqual(await pictures(page), {
            shown: 'pict/bmw2.bmp',
            size: [105, 129],
            p33: 'pict/bmw.bmp',
            p33Caption: 'X',
        });
        assert.deepEqual(await board(page), captions);
    }
    assert.notDeepEqual(await page.locator('#Picture1').screenshot(), shownBefore);
    // The game goes on where it stood.
    const free = captions.indexOf('');
    await page.locator('.cell').nth(free).click();
    assert.equal((await board(page))[free], 'X');
    assert.deepEqual(watched.problems(), []);
    await watched.close();
});

for (const missing of ['bmw.bmp', 'bmw2.bmp']) {
    test(`without pict/${missing} a click on the picture box reports it, and the game goes on`, async () => {
        const { watched } = await openPlain({ replace: { [`pict/${missing}`]: null } });
        const page = watched.page;
        await page.locator('#p22').click();
        const captions = await board(page);
        await page.locator('#Picture1').click();
        await page.waitForSelector('dialog.message-box[open]');
        assert.deepEqual(await openMessage(page), {
            title: 'Błąd',
            text: `Nie można wczytać obrazka „pict/${missing}”: nie ma takiego pliku.\nObrazki 1.jpg, bmw.bmp i bmw2.bmp mają leżeć na serwerze w folderze pict obok tej strony.`,
        });
        await closeMessageWithOk(page);
        const after = await pictures(page);
        assert.equal(after.shown, 'pict/1.jpg');
        // bmw.bmp is handed to p33 before bmw2.bmp is loaded.
        assert.equal(after.p33, missing === 'bmw.bmp' ? undefined : 'pict/bmw.bmp');
        assert.deepEqual(await board(page), captions);
        assert.equal(await page.evaluate(() => document.activeElement?.id), 'Picture1');
        const free = captions.indexOf('');
        await page.locator('.cell').nth(free).click();
        assert.equal((await board(page))[free], 'X');
        await watched.close();
    });
}

test('without pict/1.jpg the page names the file and offers no game', async () => {
    const server = await setup.serve({ replace: { 'pict/1.jpg': null } });
    const watched = await WatchedPage.open(setup.browser);
    const page = watched.page;
    await page.goto(server.url('plain.html'));
    await page.waitForSelector('#game[data-state="failed"]', { state: 'attached' });
    assert.equal(
        await page.getByRole('alert').textContent(),
        'Nie można wczytać obrazka „pict/1.jpg”: nie ma takiego pliku.\nObrazki 1.jpg, bmw.bmp i bmw2.bmp mają leżeć na serwerze w folderze pict obok tej strony.',
    );
    assert.equal(await page.locator('.cell').count(), 0);
    await watched.close();
});

test('Shape1 is an outline beneath the controls that takes no click', async () => {
    const { watched } = await openPlain();
    const page = watched.page;
    const shape = await page.locator('#Shape1').boundingBox();
    assert.ok(shape);
    // Its bottom edge: outline in the window-text colour, and a click there
    // reaches the game area, not the shape.
    const x = shape.x + shape.width / 2;
    const y = shape.y + shape.height - 0.5;
    const hit = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.id, { x, y });
    assert.equal(hit, 'Ekran1');
    const stacking = await page.evaluate(() =>
        [...document.querySelectorAll('#Ekran1 > [id]')].map((element) => element.id),
    );
    // Beneath everything; the picture box above the cells.
    assert.equal(stacking[0], 'Shape1');
    assert.equal(stacking[stacking.length - 1], 'Picture1');
    const edge = await page.screenshot({ clip: { x: x - 1, y: y - 0.5, width: 3, height: 1 } });
    const inside = await page.screenshot({ clip: { x: x - 1, y: y - 10, width: 3, height: 1 } });
    assert.notDeepEqual(edge, inside);
    await watched.close();
});
