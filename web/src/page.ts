// What both pages do alike: load the module, lay out and scale the game area,
// play the game through the cells, say what keeps the game from starting, and
// make the site work offline.
import { onCellClick, onKeyboardUse, onRoomChange, takeEarlyClicks } from './events.js';
import { MessageBox } from './messagebox.js';
import { fit, replay, showFailure, showFocusRings, showReady } from './render.js';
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
    showFailure(gameFrame(), document.getElementById('notice'), text);
}

// The game core and the forms; null, with the reason on the page, when the
// browser cannot run the module. The game starts in short steps, each after
// what the browser has waiting: the frames and the input come first.
export async function loadTrimora(): Promise<Trimora | null> {
    try {
        const trimora = await createTrimora();
        await afterTheRest();
        return trimora;
    } catch (error) {
        // The browser's own errors keep their kind, which tells the most.
        const reason = error instanceof Error && error.name === 'Error' ? error.message : String(error);
        failed(`Gra nie może się uruchomić: ${reason}`);
        return null;
    }
}

// Lets the browser do whatever else it has to first (paint, input, its other
// tasks), then goes on: at the lowest priority where the browser has one.
function afterTheRest(): Promise<void> {
    const scheduler = (window as { scheduler?: { postTask(task: () => void, options: object): Promise<void> } })
        .scheduler;
    if (scheduler) {
        return scheduler.postTask(() => undefined, { priority: 'background' });
    }
    return new Promise((resolve) => setTimeout(resolve, 0));
}

// How long after the game is ready the work that can wait is done, when no
// click has come before.
const settleDelay = 3000; // milliseconds

export class GamePage {
    readonly box: MessageBox;
    // What the last click on a control set going, until all of it has shown.
    private answering: Promise<void> = Promise.resolve();
    // The work that waits for the first answer; null once it is done.
    private waiting: (() => void)[] | null = [workOffline];

    constructor(
        readonly trimora: Trimora,
        readonly dom: GameDom,
        form: Form,
    ) {
        this.box = new MessageBox(dom);
        onRoomChange(dom.frame, () => {
            fit(dom, form.client);
            this.box.place();
        });
        onCellClick(dom, (row, column) => this.onClick(() => this.show(trimora.click(row, column))));
        onKeyboardUse(showFocusRings);
    }

    // Calls action at each click on the control; a click kept from before
    // the game was ready waits for all that the one before it set going.
    onControlClick(control: HTMLElement, action: () => void | Promise<void>): void {
        control.addEventListener('click', () => this.onClick(action));
    }

    show(effects: Effect[]): Promise<void> {
        return replay(effects, this.dom, this.box);
    }

    // The end of the form load: a clear board, the focus on the first cell
    // unless the player has already put it on a control, and the clicks that
    // came while the page was loading.
    async start(edition: Edition): Promise<void> {
        await afterTheRest();
        // The clear board a page opens on is no news to a screen reader.
        await replay(this.trimora.start(edition), this.dom, this.box, false);
        showReady(this.dom);
        if (!this.dom.area.contains(document.activeElement)) {
            this.dom.cells[0].focus();
        }
        window.setTimeout(() => this.settle(), settleDelay);
        // Each in its turn, as the desktop takes clicks queued while it was busy:
        // a message box of one holds back the next.
        for (const control of takeEarlyClicks()) {
            control.click();
            await this.answering;
        }
    }

    private onClick(action: () => void | Promise<void>): void {
        this.answering = Promise.resolve(action());
        void this.answering.then(
            () => this.settle(),
            () => undefined,
        );
    }

    // Calls work once the first click has been answered, or a while after
    // the game is ready without one: what must never hold that answer up.
    whenSettled(work: () => void): void {
        if (this.waiting) {
            this.waiting.push(work);
        } else {
            work();
        }
    }

    private settle(): void {
        const works = this.waiting ?? [];
        this.waiting = null;
        works.forEach((work) => work());
    }
}

// After one visit both pages start without the network. The service worker
// fetches every file of the site once more to keep it, so it starts only once
// the page has settled. A browser that refuses workers (a page not served
// over HTTPS or from this machine) only goes without that.
function workOffline(): void {
    navigator.serviceWorker?.register('sw.js').catch(() => undefined);
}
