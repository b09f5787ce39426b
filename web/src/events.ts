// The player's input: clicks and keys on the controls, the clicks on the game
// that let it make sound, the music's switch, the page hidden and shown, the
// pointer resting on the panel, and the page changing size.
// The page loads this module on its own, ahead of the rest, so that it keeps
// the clicks on the game's controls that come before the game is ready.
// What the input changes on the page, render.ts changes.
import { cellAt } from './cells.js';
import { hideToolTip, showToolTip } from './render.js';
import { unbindable } from './unbind.js';
import type { GameDom } from './wrap.js';

// The page shows its game before the game is ready. Until then the controls
// clicked, by mouse or by Enter or Space, are kept here, oldest first, and
// so is whether the player has clicked the game at all.
const earlyClicks: HTMLElement[] = [];
let earlyGesture = false;
const keepEarlyClick = (event: MouseEvent) => {
    const target = event.target instanceof Element ? event.target : null;
    const control = target?.closest<HTMLElement>('.game button');
    if (control) {
        earlyClicks.push(control);
    }
    if (target?.closest('.game')) {
        earlyGesture = true;
    }
};
const stopKeepingEarlyClicks = unbindable(document, 'click', keepEarlyClick, true);

// Whether a key has been pressed on the page, from its start.
let keyboardUsed = false;
const noteKeyboard = (event: KeyboardEvent) => {
    if (!['Control', 'Alt', 'Meta', 'Shift'].includes(event.key)) {
        keyboardUsed = true;
        stopNotingKeyboard();
        keyboardListeners.forEach((listener) => listener());
    }
};
const keyboardListeners: (() => void)[] = [];
const stopNotingKeyboard = unbindable(document, 'keydown', noteKeyboard, true);

// Calls handler once, when the player first uses the keyboard on the page,
// or at once if that has already happened.
export function onKeyboardUse(handler: () => void): void {
    if (keyboardUsed) {
        handler();
    } else {
        keyboardListeners.push(handler);
    }
}

// The clicks kept so far; the controls answer their own from now on.
export function takeEarlyClicks(): HTMLElement[] {
    stopKeepingEarlyClicks();
    return earlyClicks.splice(0);
}

// A click on a cell, by mouse, or by Enter or Space on the focused cell.
export function onCellClick(dom: GameDom, play: (row: number, column: number) => void): void {
    dom.cells.forEach((cell, index) => {
        const { row, column } = cellAt(index);
        cell.addEventListener('click', () => play(row, column));
    });
}

// Calls handler at every click on the game area, by mouse or by Enter or
// Space on a control: the gestures after which a browser lets a page make
// sound, and the player's sign of wanting it. A key that only moves the focus
// or a link to the other page is no such sign. A click made while the page
// was loading counts at once; the browser still allows sound for a few
// seconds after it.
export function onGameClick(dom: GameDom, handler: () => void): void {
    if (earlyGesture) {
        handler();
    }
    dom.area.addEventListener('click', handler);
}

// Calls handler with true when the page is hidden (another tab, another
// program, the screen locked), and with false when it shows again.
export function onPageHidden(handler: (hidden: boolean) => void): void {
    document.addEventListener('visibilitychange', () => handler(document.visibilityState === 'hidden'));
}

// Calls handler at a click on the control, and at its key pressed anywhere on
// the page without Ctrl, Alt or the system key, unless held down.
export function onSwitch(control: HTMLElement, key: string, handler: () => void): void {
    control.addEventListener('click', handler);
    document.addEventListener('keydown', (event) => {
        if (event.key.toLowerCase() === key && !event.ctrlKey && !event.altKey && !event.metaKey && !event.repeat) {
            handler();
        }
    });
}

// Shows the tooltip while the mouse pointer rests on the control, beside the
// pointer, as a desktop tooltip does; a press or the pointer leaving hides it.
export function onRestingPointer(control: HTMLElement, toolTip: HTMLElement): void {
    const delay = 700; // milliseconds of rest before the tooltip shows
    let timer = 0;
    let at = { x: 0, y: 0 };
    const hide = () => {
        window.clearTimeout(timer);
        hideToolTip(toolTip);
    };
    control.addEventListener('pointermove', (event) => {
        if (event.pointerType !== 'mouse' || !toolTip.hidden) {
            return;
        }
        at = { x: event.clientX, y: event.clientY };
        window.clearTimeout(timer);
        timer = window.setTimeout(() => showToolTip(toolTip, at), delay);
    });
    control.addEventListener('pointerleave', hide);
    control.addEventListener('pointerdown', hide);
    control.addEventListener('keydown', hide);
}

// Calls handler at once, and whenever the room the game area has changes:
// the window resized or turned, the page zoomed, scrollbars come or go.
export function onRoomChange(frame: HTMLElement, handler: () => void): void {
    const observer = new ResizeObserver(handler);
    observer.observe(frame);
    observer.observe(document.documentElement);
}
