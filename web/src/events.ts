// The player's input: clicks and keys on the controls, the page's first
// gesture, the pointer resting on the panel, and the page changing size.
import type { GameDom } from './wrap.js';

// A click on a cell, by mouse, or by Enter or Space on the focused cell.
export function onCellClick(dom: GameDom, play: (row: number, column: number) => void): void {
    dom.cells.forEach((cell, index) => {
        cell.addEventListener('click', () => play(Math.floor(index / 3) + 1, (index % 3) + 1));
    });
}

// Calls start at the page's first click or key, the gesture after which a
// browser lets a page make sound, and again at the next gesture for as long
// as start says it could not use this one.
export function onFirstGesture(start: () => Promise<boolean>): void {
    const events = ['pointerdown', 'keydown'] as const;
    const listener = () => {
        for (const type of events) {
            window.removeEventListener(type, listener, true);
        }
        void start().then((started) => {
            if (!started) {
                onFirstGesture(start);
            }
        });
    };
    for (const type of events) {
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

export function onResize(handler: () => void): void {
    window.addEventListener('resize', handler);
}
