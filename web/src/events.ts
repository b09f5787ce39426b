// The player's input: clicks and keys on the controls, the page's first
// gesture, the pointer resting on the panel, and the page changing size.
// The page loads this module on its own, ahead of the rest, so that it keeps
// the clicks on the game's controls that come before the game is ready.
import type { GameDom } from './wrap.js';

// What makes a browser let a page make sound.
const gestures = ['pointerdown', 'keydown'] as const;

// The page shows its game before the game is ready. Until then the controls
// clicked, by mouse or by Enter or Space, are kept here, oldest first, and
// so is whether the player has clicked or pressed a key at all.
const earlyClicks: HTMLElement[] = [];
let earlyGesture = false;
const keepEarlyClick = (event: MouseEvent) => {
    const control = event.target instanceof Element ? event.target.closest<HTMLElement>('.game button') : null;
    if (control) {
        earlyClicks.push(control);
    }
};
const noteEarlyGesture = () => {
    earlyGesture = true;
};
document.addEventListener('click', keepEarlyClick, true);
for (const type of gestures) {
    window.addEventListener(type, noteEarlyGesture, true);
}

// The clicks kept so far; the controls answer their own from now on.
export function takeEarlyClicks(): HTMLElement[] {
    document.removeEventListener('click', keepEarlyClick, true);
    for (const type of gestures) {
        window.removeEventListener(type, noteEarlyGesture, true);
    }
    return earlyClicks.splice(0);
}

// A click on a cell, by mouse, or by Enter or Space on the focused cell.
export function onCellClick(dom: GameDom, play: (row: number, column: number) => void): void {
    dom.cells.forEach((cell, index) => {
        cell.addEventListener('click', () => play(Math.floor(index / 3) + 1, (index % 3) + 1));
    });
}

// Calls start at the page's first click or key, the gesture after which a
// browser lets a page make sound, and again at the next gesture for as long
// as start says it could not use this one. A gesture made while the page was
// loading counts: it calls start at once, which the browser still allows
// for a few seconds after the gesture.
export function onFirstGesture(start: () => Promise<boolean>): void {
    const attempt = () => {
        void start().then((started) => {
            if (!started) {
                onNextGesture(attempt);
            }
        });
    };
    if (earlyGesture) {
        attempt();
    } else {
        onNextGesture(attempt);
    }
}

function onNextGesture(then: () => void): void {
    const listener = () => {
        for (const type of gestures) {
            window.removeEventListener(type, listener, true);
        }
        then();
    };
    for (const type of gestures) {
        window.addEventListener(type, listener, true);
    }
}

// Shows the tooltip while the mouse pointer rests on the control, beside the
// pointer, as a desktop tooltip does; a press or the pointer leaving hides it.
export function onRestingPointer(control: HTMLElement, toolTip: HTMLElement): void {
    const delay = 700; // milliseconds of rest before the tooltip shows
    let timer = 0;
    let at = { x: 0, y: 0 };
    const hide = () => {
        window.clearTimeout(timer);
        toolTip.hidden = true;
    };
    control.addEventListener('pointermove', (event) => {
        if (event.pointerType !== 'mouse' || !toolTip.hidden) {
            return;
        }
        at = { x: event.clientX, y: event.clientY };
        window.clearTimeout(timer);
        timer = window.setTimeout(() => {
            toolTip.style.left = `${at.x + 4}px`;
            toolTip.style.top = `${at.y + 20}px`;
            toolTip.hidden = false;
        }, delay);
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
