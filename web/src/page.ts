// What both pages do alike: load the module, lay out and scale the game area,
// play the game through the cells, say what keeps the game from starting, and
// make the site work offline.
import { onCellClick, onResize } from './events.js';
import { MessageBox } from './messagebox.js';
import { fit, replay } from './render.js';
import createTrimora, { type Edition, type Effect, type Form, type Trimora } from './trimora.js';
import type { GameDom } from './wrap.js';

// The box in the page that the game area goes into.
export function gameFrame(): HTMLElement {
    const frame = document.getElementById('game');
    if (!frame) {
        throw new Error('the page has no element "game"');
    }
    return frame;
}

// Says on the page, in place of the game, what keeps it from starting.
export function failed(text: string): void {
    const frame = gameFrame();
    frame.replaceChildren();
    frame.dataset.state = 'failed';
    const notice = document.getElementById('notice');
    if (notice) {
        notice.textContent = text;
        notice.hidden = false;
    }
}

// The game core and the forms; null, with the reason on the page, when the
// browser cannot run the module.
export async function loadTrimora(): Promise<Trimora | null> {
    try {
        return await createTrimora();
    } catch (error) {
        failed(`The game cannot start: ${String(error)}`);
        return null;
    }
}

export class GamePage {
    readonly box = new MessageBox();

    constructor(
        readonly trimora: Trimora,
        readonly dom: GameDom,
        form: Form,
    ) {
        fit(dom, form.client);
        onResize(() => fit(dom, form.client));
        onCellClick(dom, (row, column) => void this.show(trimora.click(row, column)));
    }

    show(effects: Effect[]): Promise<void> {
        return replay(effects, this.dom, this.box);
    }

    // The end of the form load: a clear board, the focus on the first cell,
    // and the area shown.
    async start(edition: Edition): Promise<void> {
        await this.show(this.trimora.start(edition));
        this.dom.frame.dataset.state = 'ready';
        this.dom.cells[0].focus();
        requestAnimationFrame((time) => performance.mark('trimora-drawn', { startTime: time }));
        // After one visit both pages start without the network. A browser
        // that refuses workers (a page not served over HTTPS or from this
        // machine) only goes without that.
        navigator.serviceWorker?.register('sw.js').catch(() => undefined);
    }
}
