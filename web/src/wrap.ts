// Builds the page's controls once, from a form: the client area over the
// photograph, the nine cells, and each edition's own controls. Nothing here
// changes them afterwards; render.ts does.
import type { Form, FullForm, PlainForm, Rect } from './trimora.js';

export interface GameDom {
    // The box in the page that holds the client area at its scaled size.
    frame: HTMLElement;
    // The client area at the form's size in CSS pixels.
    area: HTMLElement;
    // p11 ... p33, row by row.
    cells: HTMLButtonElement[];
}

export interface FullDom extends GameDom {
    // Hidden, as on the desktop: it only stands where the form puts it.
    picture1: HTMLElement;
    picture2: HTMLButtonElement;
    panel: HTMLCanvasElement;
    toolTip: HTMLElement;
    music: HTMLAudioElement;
}

export interface PlainDom extends GameDom {
    picture1: HTMLButtonElement;
    picture: HTMLCanvasElement;
    shape1: HTMLElement;
}

function place(element: HTMLElement, rect: Rect): void {
    element.style.left = `${rect.left}px`;
    element.style.top = `${rect.top}px`;
    element.style.width = `${rect.width}px`;
    element.style.height = `${rect.height}px`;
}

function make<K extends keyof HTMLElementTagNameMap>(
    tag: K,
    className: string,
    parent: HTMLElement,
): HTMLElementTagNameMap[K] {
    const element = document.createElement(tag);
    element.className = className;
    parent.append(element);
    return element;
}

// A control that is clicked like a button and shows a picture inside its
// border, drawn on a canvas.
function pictureButton(area: HTMLElement, id: string, className: string, rect: Rect, name: string, description: string) {
    const button = make('button', className, area);
    button.type = 'button';
    button.id = id;
    button.setAttribute('aria-label', name);
    const described = make('span', 'for-screen-readers', button);
    described.id = `${id}-description`;
    described.textContent = description;
    button.setAttribute('aria-describedby', described.id);
    place(button, rect);
    const canvas = make('canvas', 'picture', button);
    canvas.setAttribute('aria-hidden', 'true');
    return { button, canvas };
}

// The area and the cells, which stack in the order they come, the later above.
function wrapGame(frame: HTMLElement, form: Form): GameDom {
    const area = make('div', 'game', frame);
    area.id = form.name;
    area.setAttribute('role', 'group');
    area.setAttribute('aria-label', form.title);
    const described = make('p', 'for-screen-readers', area);
    described.id = `${form.name}-description`;
    described.textContent = form.description;
    area.setAttribute('aria-describedby', described.id);
    area.style.width = `${form.client.width}px`;
    area.style.height = `${form.client.height}px`;
    const font = form.captionFont;
    area.style.font = `${font.bold ? 'bold' : 'normal'} ${font.points}pt "${font.family}", ${font.genericFamily}`;

    const cells = form.cells.map((cell) => {
        const button = make('button', 'cell', area);
        button.type = 'button';
        button.id = cell.name;
        button.setAttribute('aria-label', cell.accessibleName);
        place(button, cell.rect);
        return button;
    });
    return { frame, area, cells };
}

export function wrapFull(frame: HTMLElement, form: FullForm): FullDom {
    const dom = wrapGame(frame, form);
    const picture1 = make('div', 'picture-box', dom.area);
    picture1.id = 'Picture1';
    picture1.hidden = true;
    place(picture1, form.picture1);
    const { button: picture2, canvas: panel } = pictureButton(
        dom.area, 'Picture2', 'panel', form.picture2, form.panelName, form.panelDescription);
    panel.width = form.picture2.width - 2;
    panel.height = form.picture2.height - 2;

    // The tooltip shows over everything, at the pointer, at the page's own size.
    const toolTip = make('div', 'tool-tip', document.body);
    toolTip.id = 'Picture2-tool-tip';
    toolTip.setAttribute('role', 'tooltip');
    toolTip.hidden = true;
    toolTip.textContent = form.panelToolTip;

    // The player has no visible part, as on the desktop.
    const music = make('audio', 'music', document.body);
    music.id = 'music';
    music.preload = 'none';
    return { ...dom, picture1, picture2, panel, toolTip, music };
}

export function wrapPlain(frame: HTMLElement, form: PlainForm): PlainDom {
    const dom = wrapGame(frame, form);
    // Drawn on the window itself, beneath every control.
    const shape1 = document.createElement('div');
    shape1.className = 'shape';
    shape1.id = 'Shape1';
    place(shape1, form.shape1);
    dom.area.prepend(shape1);
    const { button: picture1, canvas: picture } = pictureButton(
        dom.area, 'Picture1', 'picture-box', form.picture1, form.pictureName, form.pictureDescription);
    return { ...dom, picture1, picture, shape1 };
}
