// The message box: a modal dialog with a title, a text and one OK button.
// While it is open nothing else on the page takes a click or a key; Enter,
// Space or Escape closes it, and the focus goes back where it was. It opens
// over the game area's lower part, under the board, so that a won line stays
// in view while the box says who won.
import type { GameDom } from './wrap.js';

// CSS pixels between the board and the box.
const gap = 4;

export class MessageBox {
    private readonly dialog: HTMLDialogElement;
    private readonly title: HTMLElement;
    private readonly text: HTMLElement;
    private readonly ok: HTMLButtonElement;
    private shown: Promise<void> = Promise.resolve();

    constructor(private readonly game: GameDom) {
        this.dialog = document.createElement('dialog');
        this.dialog.className = 'message-box';
        this.dialog.id = 'message-box';
        this.title = document.createElement('h2');
        this.title.className = 'message-title';
        this.title.id = 'message-title';
        this.text = document.createElement('p');
        this.text.className = 'message-text';
        this.text.id = 'message-text';
        this.ok = document.createElement('button');
        this.ok.type = 'button';
        this.ok.className = 'message-ok';
        this.ok.textContent = 'OK';
        const buttons = document.createElement('div');
        buttons.className = 'message-buttons';
        buttons.append(this.ok);
        this.dialog.append(this.title, this.text, buttons);
        this.dialog.setAttribute('aria-labelledby', this.title.id);
        this.dialog.setAttribute('aria-describedby', this.text.id);
        document.body.append(this.dialog);

        this.ok.addEventListener('click', () => this.dialog.close());
        // The OK button answers Enter and Space itself; a key pressed while
        // the focus is elsewhere in the box still closes it, and goes no further.
        this.dialog.addEventListener('keydown', (event) => {
            if (event.target !== this.ok && (event.key === 'Enter' || event.key === ' ')) {
                event.preventDefault();
                this.dialog.close();
            }
        });
    }

    // Resolves once the player has closed the box. A box asked for while
    // another is open waits for that one to close.
    show(text: string, title: string): Promise<void> {
        this.shown = this.shown.then(() => this.open(text, title));
        return this.shown;
    }

    private open(text: string, title: string): Promise<void> {
        const back = document.activeElement instanceof HTMLElement ? document.activeElement : null;
        this.title.textContent = title;
        this.text.textContent = text;
        this.dialog.showModal();
        this.place();
        this.ok.focus();
        return new Promise((resolve) => {
            this.dialog.addEventListener(
                'close',
                () => {
                    back?.focus();
                    resolve();
                },
                { once: true },
            );
        });
    }

    // Under the cells and centred on the area, wherever the area stands and
    // however it is scaled, and kept inside the viewport: where the page is
    // too short for both, the OK button stays in reach.
    place(): void {
        if (!this.dialog.open) {
            return;
        }
        const area = this.game.area.getBoundingClientRect();
        const board = Math.max(...this.game.cells.map((cell) => cell.getBoundingClientRect().bottom));
        const box = this.dialog.getBoundingClientRect();
        const viewport = document.documentElement;
        const within = (start: number, size: number, room: number) => Math.max(0, Math.min(start, room - size));
        const left = within(area.left + (area.width - box.width) / 2, box.width, viewport.clientWidth);
        const top = within(board + gap, box.height, viewport.clientHeight);
        this.dialog.style.left = `${left}px`;
        this.dialog.style.top = `${top}px`;
    }
}
