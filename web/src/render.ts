// Brings the page's controls up to date: the captions that the game sets,
// its messages in their turn, the pictures, the tooltip, the page's state,
// and the scale of the game area. The marks in data attributes are for anyone
// who looks into the page (the tests do).
import { cellIndex } from './cells.js';
import type { MessageBox } from './messagebox.js';
import type { Picture } from './pictures.js';
import type { Effect, Size } from './trimora.js';
import type { FullDom, GameDom, PlainDom } from './wrap.js';

// Shows what the game did, in its order. A message waits for the player to
// close it before anything after it shows, as the desktop's box does: a won
// line stays on the board until then.
// The area is marked busy until the last effect shows. Unless told not to
// (the clear board of the page's start), a screen reader is told what
// changed on the board, in one line before a message and one after.
export async function replay(effects: Effect[], dom: GameDom, box: MessageBox, announce = true): Promise<void> {
    dom.area.setAttribute('aria-busy', 'true');
    let changes: string[] = [];
    const sayChanges = () => {
        if (announce && changes.length > 0) {
            say(dom.announcements, changes.join(' '));
        }
        changes = [];
    };
    for (const effect of effects) {
        if (effect.kind === 'caption') {
            const cell = dom.cells[cellIndex(effect.row, effect.column)];
            // The name a screen reader reads goes with the caption, never apart.
            cell.textContent = effect.caption;
            cell.setAttribute('aria-label', effect.accessibleName);
            if (effect.caption !== '') {
                changes.push(`${effect.caption}: pole ${effect.row}, ${effect.column}.`);
            } else if (dom.cells.every((each) => each.textContent === '') && changes.at(-1) !== newGame) {
                changes.push(newGame);
            }
        } else {
            sayChanges();
            await box.show(effect.text, effect.title);
        }
    }
    sayChanges();
    dom.area.removeAttribute('aria-busy');
}

const newGame = 'Nowa gra.';

// A live region speaks when its text changes: the same words again are
// taken away first, and put back a frame later.
function say(region: HTMLElement, text: string): void {
    if (region.textContent === text) {
        region.textContent = '';
        requestAnimationFrame(() => (region.textContent = text));
    } else {
        region.textContent = text;
    }
}

// From the first key on, the focused control shows its ring.
export function showFocusRings(): void {
    document.documentElement.dataset.keyboard = '';
}

// The music's switch, pressed while the music is muted.
export function showMuted(control: HTMLElement, muted: boolean): void {
    control.setAttribute('aria-pressed', String(muted));
}

// The panel paints the picture at its natural size with its point `source`
// at the panel's top-left corner, over whatever it painted before.
export function showPanelCut(dom: FullDom, picture: Picture, source: { x: number; y: number }): void {
    const canvas = dom.panel;
    const width = Math.min(picture.naturalWidth - source.x, canvas.width);
    const height = Math.min(picture.naturalHeight - source.y, canvas.height);
    if (width > 0 && height > 0) {
        canvas.getContext('2d')?.drawImage(picture, source.x, source.y, width, height, 0, 0, width, height);
    }
    dom.picture2.dataset.source = `${source.x},${source.y}`;
}

// The picture box's picture: at natural size from the inner top-left corner;
// the box cuts off what does not fit.
export function showBoxPicture(dom: PlainDom, path: string, picture: Picture): void {
    const canvas = dom.picture;
    canvas.width = picture.naturalWidth;
    canvas.height = picture.naturalHeight;
    canvas.getContext('2d')?.drawImage(picture, 0, 0);
    dom.picture1.dataset.picture = path;
}

// A push button shows its caption only: p33 keeps the picture's name, and
// nothing on the screen changes.
export function giveP33Picture(dom: PlainDom, path: string): void {
    dom.cells[cellIndex(3, 3)].dataset.picture = path;
}

// Beside the pointer, as a desktop tooltip shows: below and a little to the
// right of its tip.
export function showToolTip(toolTip: HTMLElement, pointer: { x: number; y: number }): void {
    toolTip.style.left = `${pointer.x + 4}px`;
    toolTip.style.top = `${pointer.y + 20}px`;
    toolTip.hidden = false;
}

export function hideToolTip(toolTip: HTMLElement): void {
    toolTip.hidden = true;
}

// The game takes clicks from now on.
export function showReady(dom: GameDom): void {
    dom.frame.dataset.state = 'ready';
}

// In place of the game, what keeps it from starting.
export function showFailure(frame: HTMLElement, notice: HTMLElement | null, text: string): void {
    frame.replaceChildren();
    frame.dataset.state = 'failed';
    if (notice) {
        notice.textContent = text;
        notice.hidden = false;
    }
}

// The style sheet scales the whole game area down to the room the page has,
// never up, and never reflows it. Pictures are enlarged pixel for pixel where
// each of their pixels covers whole device pixels, and smoothed where they
// shrink, which only the scale as drawn tells.
export function fit(dom: GameDom, client: Size): void {
    const scale = dom.frame.getBoundingClientRect().width / client.width;
    // Where the style sheet takes the scale from a tangent, a hair under 1 is 1.
    dom.area.classList.toggle('smooth', scale * window.devicePixelRatio < 0.999);
}
