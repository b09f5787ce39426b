// Takes over the page's controls once, as its HTML brings them: the client
// area over the photograph, the nine cells, and each edition's own controls,
// all drawn before any script runs (the build writes them from the form, see
// web/prerender/). Nothing here changes them afterwards; render.ts does.
import type { FullForm, PlainForm } from './trimora.js';

export interface GameDom {
    // The box in the page that holds the client area at its scaled size.
    frame: HTMLElement;
    // The client area at the form's size in CSS pixels.
    area: HTMLElement;
    // p11 ... p33, row by row.
    cells: HTMLButtonElement[];
    // What a screen reader says, politely, of each move on the board.
    announcements: HTMLElement;
}

export interface FullDom extends GameDom {
    // Hidden, as on the desktop: it holds the picture the panel paints from.
    picture1: HTMLImageElement;
    picture2: HTMLButtonElement;
    panel: HTMLCanvasElement;
    toolTip: HTMLElement;
    // The music's switch, beside the link under the game area.
    mute: HTMLButtonElement;
}

export interface PlainDom extends GameDom {
    picture1: HTMLButtonElement;
    picture: HTMLCanvasElement;
    shape1: HTMLElement;
}

// The ids of what only the page has. The form's controls take their names
// from the form for ids; the area and the cells are found by class.
export const pageIds = {
    music: 'music',
    announcements: 'announcements',
    mute: 'mute',
} as const;

// The tooltip of the panel with that id.
export function toolTipId(panel: string): string {
    return `${panel}-tool-tip`;
}

function find<T extends HTMLElement>(within: ParentNode, id: string, type: abstract new () => T): T {
    const element = within.querySelector(`#${id}`);
    if (!(element instanceof type)) {
        throw new Error(`the page's game area has no ${type.name} "${id}"`);
    }
    return element;
}

// The canvas a picture control shows its picture on.
function canvasOf(control: HTMLElement): HTMLCanvasElement {
    const canvas = control.querySelector('canvas');
    if (!canvas) {
        throw new Error(`${control.id} has no canvas`);
    }
    return canvas;
}

function wrapGame(frame: HTMLElement): GameDom {
    const area = frame.querySelector<HTMLElement>('.game');
    const cells = [...frame.querySelectorAll('.game > .cell')];
    if (!area || cells.length !== 9 || !cells.every((cell) => cell instanceof HTMLButtonElement)) {
        throw new Error("the page's game area lacks the area or its nine cells");
    }
    return {
        frame,
        area,
        cells: cells as HTMLButtonElement[],
        announcements: find(frame, pageIds.announcements, HTMLElement),
    };
}

export function wrapFull(frame: HTMLElement, form: FullForm): FullDom {
    const picture2 = find(frame, form.picture2.name, HTMLButtonElement);
    return {
        ...wrapGame(frame),
        picture1: find(frame, form.picture1.name, HTMLImageElement),
        picture2,
        panel: canvasOf(picture2),
        toolTip: find(frame, toolTipId(form.picture2.name), HTMLElement),
        mute: find(document, pageIds.mute, HTMLButtonElement),
    };
}

// The music's player, with no visible part, as on the desktop. Made only when
// the music first plays: a media element in the page's markup has the
// browser read its media style sheet before the first frame.
export function wrapMusic(frame: HTMLElement): HTMLAudioElement {
    const audio = document.createElement('audio');
    audio.className = 'music';
    audio.id = pageIds.music;
    audio.preload = 'none';
    frame.append(audio);
    return audio;
}

export function wrapPlain(frame: HTMLElement, form: PlainForm): PlainDom {
    const picture1 = find(frame, form.picture1.name, HTMLButtonElement);
    return {
        ...wrapGame(frame),
        picture1,
        picture: canvasOf(picture1),
        shape1: find(frame, form.shape1.name, HTMLElement),
    };
}
