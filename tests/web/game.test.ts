// Both pages played as a player plays them: real mouse clicks and keys in
// Chromium, the computer's answers, its messages, and the order in which the
// player sees them.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import type { Page } from 'playwright-core';

import { cellAt } from '../../web/src/cells.js';
import createTrimora, { type Control, type Edition, type Form } from '../../web/src/trimora.js';
import { WatchedPage } from './support/browser.js';
import { builtForms } from './support/forms.js';
import {
    board,
    cellNames,
    chooseMove,
    closeMessageWithOk,
    completedLine,
    count,
    holdModule,
    openGame,
    openMessage,
    settled,
    type Goal,
} from './support/game.js';
import { setUpChromium } from './support/setup.js';
import { editions, siteFolder } from './support/site.js';

const setup = setUpChromium();

type Outcome = 'player' | 'computer' | 'draw';

function moveSaid(cell: number, mark: string): string {
    const { row, column } = cellAt(cell);
    return `${mark}: pole ${row}, ${column}.`;
}

// The marks on the board after that were not there before, as said aloud:
// the player's first, then the computer's.
function placed(before: string[], after: string[]): string[] {
    const added = (mark: string) =>
        after.flatMap((caption, cell) => (caption === mark && before[cell] !== mark ? [moveSaid(cell, mark)] : []));
    return [...added('X'), ...added('O')];
}

function announced(page: Page): Promise<string> {
    return page.locator('[role="status"]').evaluate((region) => region.textContent ?? '');
}

// Plays one game by mouse towards the goal, checking each answer on the way.
// Returns how it ended; a win's box has been answered.
async function playGame(page: Page, goal: Goal): Promise<Outcome> {
    // After the player's win the computer opens the next game, and the move
    // counter already holds the winning move and that answer: such a game is
    // cleared one cell earlier.
    const start = await board(page);
    const emptyAtTheEnd = count(start, 'O') === 1 && count(start, 'X') === 0 ? 2 : 1;
    for (;;) {
        const before = await board(page);
        const cell = chooseMove(before, goal);
        assert.notEqual(cell, -1, `a full board was never cleared: ${before}`);
        await page.locator(`#${cellNames[cell]}`).click();
        const message = await openMessage(page);
        const now = await board(page);
        // What a screen reader is told of the board: the moves, and a new game.
        const moves = (captions: string[]) => placed(before, captions).join(' ');
        if (message) {
            assert.equal(message.title, 'Winer');
            const winner = message.text === 'Wygrał gracz' ? 'X' : 'O';
            assert.equal(message.text, winner === 'X' ? 'Wygrał gracz' : 'Wygrał komputer');
            // The won line is still on the board while the box is open.
            assert.ok(completedLine(now, winner), `no line of ${winner} behind the box: ${now}`);
            assert.equal(await announced(page), moves(now));
            await assertBoardTakesNoClick(page);
            await closeMessageWithOk(page);
            const cleared = await board(page);
            if (winner === 'X') {
                // Cleared, and the computer opens the next game.
                assert.deepEqual([count(cleared, 'X'), count(cleared, 'O')], [0, 1]);
                assert.equal(await announced(page), ['Nowa gra.', ...placed(Array(9).fill(''), cleared)].join(' '));
                return 'player';
            }
            assert.deepEqual(cleared, Array(9).fill(''));
            assert.equal(await announced(page), 'Nowa gra.');
            return 'computer';
        }
        if (now.every((caption) => caption === '')) {
            // Nobody won: the board is cleared at the ninth count, without a word.
            assert.equal(count(before, ''), emptyAtTheEnd, `cleared at the wrong count: ${before}`);
            assert.match(
                await announced(page),
                new RegExp(`^${moveSaid(cell, 'X')}( O: pole \\d, \\d\\.)? Nowa gra\\.$`),
            );
            return 'draw';
        }
        // Every move is answered at once with one "O".
        assert.equal(now[cell], 'X');
        assert.equal(count(now, 'X'), count(before, 'X') + 1);
        assert.equal(count(now, 'O'), count(before, 'O') + 1);
        assert.equal(await announced(page), moves(now));
    }
}

// While a box is open, a click on a cell reaches nothing.
async function assertBoardTakesNoClick(page: Page): Promise<void> {
    const captions = await board(page);
    const empty = captions.indexOf('');
    if (empty < 0) {
        return;
    }
    const box = await page.locator(`#${cellNames[empty]}`).boundingBox();
    assert.ok(box);
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    assert.deepEqual(await board(page), captions);
    assert.ok(await openMessage(page));
}

// Plays games towards the goal until it is reached. The computer plays at
// random where no line decides, so a goal may take a few games.
async function playUntil(page: Page, goal: Goal, outcome: Outcome): Promise<void> {
    const seen: Outcome[] = [];
    for (let game = 0; game < 40; ++game) {
        const ended = await playGame(page, goal);
        if (ended === outcome) {
            return;
        }
        seen.push(ended);
    }
    assert.fail(`no ${outcome} in 40 games aiming at it: ${seen}`);
}

for (const { edition, page: pageName } of editions) {
    describe(`the ${edition} edition`, () => {
        test('whole games by mouse: wins shown over their line, a draw cleared without a word', async () => {
            const watched = await WatchedPage.open(setup.browser);
            await openGame(watched.page, setup.server.url(pageName));
            assert.deepEqual(await board(watched.page), Array(9).fill(''));
            await playUntil(watched.page, 'win', 'player');
            await playUntil(watched.page, 'lose', 'computer');
            await playUntil(watched.page, 'draw', 'draw');
            assert.deepEqual(watched.problems(), []);
            await watched.close();
        });

        test('a click on a taken cell is refused and changes nothing; OK, Space or Escape closes the box', async () => {
            const watched = await WatchedPage.open(setup.browser);
            const page = watched.page;
            await openGame(page, setup.server.url(pageName));
            // p11 first: the full edition words its refusal there differently.
            await page.locator('#p11').click();
            const taken = await board(page);
            const closers = [
                { cell: 0, close: () => page.locator('dialog.message-box .message-ok').click() },
                { cell: taken.indexOf('O'), close: () => page.keyboard.press('Space') },
                { cell: 0, close: () => page.keyboard.press('Escape') },
            ];
            for (const { cell, close } of closers) {
                await page.locator(`#${cellNames[cell]}`).click();
                const message = await openMessage(page);
                const expected = edition === 'full' && cell === 0 ? 'Pole  zajęte' : 'Pole jest już zajęte';
                assert.deepEqual(message, { title: 'Błąd', text: expected });
                await close();
                await settled(page);
                assert.equal(await openMessage(page), null);
                assert.deepEqual(await board(page), taken);
                assert.equal(await page.evaluate(() => document.activeElement?.id), cellNames[cell]);
            }
            assert.deepEqual(watched.problems(), []);
            await watched.close();
        });

        test('a game by keyboard alone: Tab to a cell, Enter or Space to play, Enter to close the box', async () => {
            const watched = await WatchedPage.open(setup.browser);
            const page = watched.page;
            await openGame(page, setup.server.url(pageName));
            const focused = () => page.evaluate(() => document.activeElement?.id ?? '');
            assert.equal(await focused(), 'p11');
            let keys = ['Enter', 'Space'];
            for (let move = 0; move < 60; ++move) {
                const captions = await board(page);
                const cell = chooseMove(captions, 'win');
                let at = cellNames.indexOf(await focused());
                for (; at < cell; ++at) {
                    await page.keyboard.press('Tab');
                }
                for (; at > cell; --at) {
                    await page.keyboard.press('Shift+Tab');
                }
                assert.equal(await focused(), cellNames[cell]);
                keys = [keys[1], keys[0]];
                await page.keyboard.press(keys[0]);
                const message = await openMessage(page);
                if (!message) {
                    continue;
                }
                assert.equal(message.title, 'Winer');
                assert.ok(
                    await page.evaluate(() => document.activeElement?.classList.contains('message-ok')),
                    'the box takes the focus',
                );
                const shown = await board(page);
                await page.keyboard.press('Enter');
                await settled(page);
                assert.equal(await openMessage(page), null);
                // The focus is back on the cell, and the key played nothing more.
                assert.equal(await focused(), cellNames[cell]);
                const after = await board(page);
                const expected = message.text === 'Wygrał gracz' ? [0, 1] : [0, 0];
                assert.deepEqual([count(after, 'X'), count(after, 'O')], expected, `${shown} -> ${after}`);
                assert.deepEqual(watched.problems(), []);
                await watched.close();
                return;
            }
            assert.fail('no game was won in 60 moves');
        });

        test('clicks made while the page loads are kept, and played in turn once the game is ready', async () => {
            const watched = await WatchedPage.open(setup.browser);
            const page = watched.page;
            const release = await holdModule(page);
            await page.goto(setup.server.url(pageName));
            await page.locator('#p22').click();
            await page.locator('#p22').click();
            assert.deepEqual(await board(page), Array(9).fill(''));
            assert.equal(await page.locator('#game').getAttribute('data-state'), null);
            // A start that keeps the player waiting shows on the cells, and
            // only until the game is ready.
            const veil = (cell: Element) => getComputedStyle(cell, '::after').backgroundColor;
            await page.waitForFunction(
                () =>
                    getComputedStyle(document.querySelector('#p13')!, '::after').backgroundColor !== 'rgba(0, 0, 0, 0)',
            );
            release();
            await page.waitForSelector('#game[data-state="ready"]');
            assert.equal(await page.locator('#p13').evaluate(veil), 'rgba(0, 0, 0, 0)');
            // The first plays p22 and the computer answers; then the second
            // finds the cell taken.
            await page.waitForSelector('dialog.message-box[open]');
            const captions = await board(page);
            assert.equal(captions[4], 'X');
            assert.deepEqual([count(captions, 'X'), count(captions, 'O')], [1, 1]);
            assert.deepEqual(await openMessage(page), { title: 'Błąd', text: 'Pole jest już zajęte' });
            await closeMessageWithOk(page);
            assert.deepEqual(await board(page), captions);
            assert.deepEqual(watched.problems(), []);
            await watched.close();
        });

        test('the Tab key visits the cells row by row, then the picture control', async () => {
            const watched = await WatchedPage.open(setup.browser);
            const page = watched.page;
            await openGame(page, setup.server.url(pageName));
            const visited: string[] = [];
            for (let i = 0; i < 9; ++i) {
                await page.keyboard.press('Tab');
                visited.push(await page.evaluate(() => document.activeElement?.id ?? ''));
            }
            const picture = edition === 'full' ? 'Picture2' : 'Picture1';
            assert.deepEqual(visited, [...cellNames.slice(1), picture]);
            await watched.close();
        });

        test('screen readers hear each cell by its place and content, and each control by name', async () => {
            const watched = await WatchedPage.open(setup.browser);
            const page = watched.page;
            await openGame(page, setup.server.url(pageName));
            await page.getByRole('button', { name: 'Pole 2, 2: puste' }).click();
            await page.getByRole('button', { name: 'Pole 2, 2: X' }).waitFor();
            const names = await page.$$eval('.cell', (cells) => cells.map((cell) => cell.getAttribute('aria-label')));
            const captions = await board(page);
            captions.forEach((caption, cell) => {
                const { row, column } = cellAt(cell);
                assert.equal(names[cell], `Pole ${row}, ${column}: ${caption || 'puste'}`);
            });
            const control = edition === 'full' ? 'Panel obrazków' : 'Obrazek';
            assert.equal(await page.getByRole('button', { name: control }).count(), 1);
            assert.equal(await page.getByRole('group', { name: 'Trimora' }).count(), 1);
            // Chromium's accessibility tree: the board's description once, as
            // the group's, the picture control's once, as the button's, and a
            // polite live region for the moves.
            const cdp = await page.context().newCDPSession(page);
            const { nodes } = await cdp.send('Accessibility.getFullAXTree');
            const seen = nodes.filter((node) => !node.ignored);
            for (const [described, role] of [
                ['#Ekran1', 'group'],
                [edition === 'full' ? '#Picture2' : '#Picture1', 'button'],
            ]) {
                const description = await page.locator(described).evaluate((element) => {
                    const id = element.getAttribute('aria-describedby') ?? '';
                    return document.getElementById(id)?.textContent ?? '';
                });
                assert.ok(description.length > 0);
                const telling = seen.filter((node) =>
                    [node.name?.value, node.description?.value].some((text) =>
                        String(text ?? '').includes(description),
                    ),
                );
                assert.deepEqual(
                    telling.map((node) => [node.role?.value, node.description?.value]),
                    [[role, description]],
                );
            }
            const live = seen.filter((node) => node.properties?.some((each) => each.name === 'live'));
            assert.deepEqual(
                live.map((node) => [
                    node.role?.value,
                    node.properties?.find((each) => each.name === 'live')?.value.value,
                ]),
                [['status', 'polite']],
            );
            await watched.close();
        });
    });
}

// The module lays the page out from its forms, converted to CSS pixels in
// web/formjson.cpp: they are the places that the build writes from the forms
// for every test, which the desktop windows are held to.
test("the module's forms are the build's forms", async () => {
    const trimora = await createTrimora(new Uint8Array(await readFile(join(siteFolder, 'trimora.wasm'))));
    const places = (form: Form, own: Control[]) => ({
        client: form.client,
        controls: Object.fromEntries([...form.cells, ...own].map((control) => [control.name, control.rect])),
    });
    const full = trimora.fullForm();
    const plain = trimora.plainForm();
    const built = (edition: Edition) => ({
        client: builtForms[edition].client,
        controls: builtForms[edition].controls,
    });
    assert.deepEqual(places(full, [full.picture1, full.picture2]), built('full'));
    assert.deepEqual(places(plain, [plain.picture1, plain.shape1]), built('plain'));
});

// The controls that start-up hides: the full edition's Picture1 only holds
// the panel's picture.
const hidden: Record<Edition, string[]> = { full: ['Picture1'], plain: [] };

// The page's HTML draws the game by itself; its scripts only take it over.
const stages = [
    {
        stage: 'before any script runs',
        open: async (page: Page, url: string) => {
            await page.route(/\.js$/, (route) => route.abort());
            await page.goto(url);
        },
    },
    { stage: 'once the game is ready', open: openGame },
];

for (const { edition, page: pageName } of editions) {
    for (const { stage, open } of stages) {
        test(`the ${edition} edition's controls stand where the desktop window has them, ${stage}`, async () => {
            const watched = await WatchedPage.open(setup.browser, { viewport: { width: 1000, height: 700 } });
            const page = watched.page;
            await open(page, setup.server.url(pageName));
            const area = await page.locator('#Ekran1').boundingBox();
            assert.ok(area);
            const { client, controls } = builtForms[edition];
            assert.deepEqual([area.width, area.height], [client.width, client.height]);
            for (const [name, expected] of Object.entries(controls)) {
                const control = page.locator(`#${name}`);
                // There, and hidden.
                if (hidden[edition].includes(name)) {
                    assert.equal(await control.count(), 1, name);
                    assert.ok(!(await control.isVisible()), name);
                    continue;
                }
                assert.ok(await control.isVisible(), name);
                const box = await control.boundingBox();
                assert.ok(box, name);
                assert.deepEqual(
                    { left: box.x - area.x, top: box.y - area.y, width: box.width, height: box.height },
                    expected,
                    name,
                );
            }
            await watched.close();
        });
    }
}
