// Playing a page as a player does: reading the board and the message box off
// the screen, and choosing moves that lead towards the outcome a test wants.
// The computer's random moves differ on every run, so the moves are chosen
// from the board as it stands.
import type { Page } from 'playwright-core';

import { WatchedPage } from './browser.js';

export const cellNames = ['p11', 'p12', 'p13', 'p21', 'p22', 'p23', 'p31', 'p32', 'p33'];

export const count = (captions: string[], mark: string) => captions.filter((caption) => caption === mark).length;

// Rows, columns and diagonals, laid out as the board is.
// prettier-ignore
const lines = [
    [0, 1, 2], [3, 4, 5], [6, 7, 8],
    [0, 3, 6], [1, 4, 7], [2, 5, 8],
    [0, 4, 8], [2, 4, 6],
];

export async function openGame(page: Page, url: string): Promise<void> {
    await page.goto(url);
    try {
        await page.waitForSelector('#game[data-state="ready"]');
    } catch (error) {
        const state = await page.evaluate(() => ({
            readyState: document.readyState,
            game: document.getElementById('game')?.outerHTML.slice(0, 300),
            notice: document.getElementById('notice')?.textContent,
            loaded: performance.getEntriesByType('resource').map((entry) => entry.name.split('/').pop()),
        }));
        throw new Error(`${url} never showed its game: ${JSON.stringify(state)}; ${WatchedPage.report(page)}`, {
            cause: error,
        });
    }
}

// Holds the page's WebAssembly back until the returned function is called:
// the page shows its game, but the game is not ready.
export async function holdModule(page: Page): Promise<() => void> {
    let release = () => {};
    const released = new Promise<void>((resolve) => (release = resolve));
    await page.route('**/trimora.wasm', async (route) => {
        await released;
        await route.continue();
    });
    return release;
}

// Waits until the full edition's music plays, and has played a while.
export async function musicPlays(page: Page): Promise<void> {
    await page.waitForFunction(() => {
        const audio = document.querySelector<HTMLAudioElement>('#music');
        return audio !== null && !audio.paused && audio.currentTime > 0.2;
    });
}

// In the page: the nine captions, row by row.
export const readBoard = () => [...document.querySelectorAll('.cell')].map((cell) => cell.textContent ?? '');

export function board(page: Page): Promise<string[]> {
    return page.evaluate(readBoard);
}

export interface Message {
    title: string;
    text: string;
}

// In the page: the open message box, or null.
export const readMessage = (): Message | null => {
    const box = document.querySelector<HTMLDialogElement>('dialog.message-box');
    return box?.open
        ? {
              title: box.querySelector('.message-title')?.textContent ?? '',
              text: box.querySelector('.message-text')?.textContent ?? '',
          }
        : null;
};

export function openMessage(page: Page): Promise<Message | null> {
    return page.evaluate(readMessage);
}

// Waits until the page has shown all that the last move did: the game area
// is busy while a message box holds back the rest.
export async function settled(page: Page): Promise<void> {
    await page.waitForSelector('#Ekran1:not([aria-busy])', { state: 'attached' });
}

export async function closeMessageWithOk(page: Page): Promise<void> {
    await page.locator('dialog.message-box .message-ok').click();
    await page.waitForSelector('dialog.message-box', { state: 'hidden' });
    await settled(page);
}

// A line the given mark has completed, as cell indexes, or null.
export function completedLine(captions: string[], mark: string): number[] | null {
    return lines.find((line) => line.every((cell) => captions[cell] === mark)) ?? null;
}

// The empty cell that completes a line of two of the given mark, or -1.
function completing(captions: string[], mark: string): number {
    for (const line of lines) {
        const marks = line.filter((cell) => captions[cell] === mark).length;
        const empty = line.filter((cell) => captions[cell] === '');
        if (marks === 2 && empty.length === 1) {
            return empty[0];
        }
    }
    return -1;
}

export type Goal = 'win' | 'lose' | 'draw';

// The player's next cell towards the goal: a win takes its chance and blocks
// the computer; a loss leaves the computer's lines open and its own unfinished;
// a draw blocks and never completes a line. -1 on a full board.
export function chooseMove(captions: string[], goal: Goal): number {
    const empty = captions.flatMap((caption, cell) => (caption === '' ? [cell] : []));
    if (empty.length === 0) {
        return -1;
    }
    const win = completing(captions, 'X');
    const block = completing(captions, 'O');
    const preferred = [4, 0, 2, 6, 8, 1, 3, 5, 7].filter((cell) => empty.includes(cell));
    if (goal === 'win') {
        return win >= 0 ? win : block >= 0 ? block : preferred[0];
    }
    const harmless = preferred.filter((cell) => cell !== win && (goal === 'draw' || cell !== block));
    if (goal === 'draw' && block >= 0 && block !== win) {
        return block;
    }
    // The last cells may leave no harmless choice.
    return harmless.length > 0 ? harmless[harmless.length - 1] : preferred[0];
}
