// The full edition's page: the board, the picture panel that paints a random
// cut of jpg/1.jpg at each click, and the music from the first click on the
// game on, with its switch.
import { onGameClick, onPageHidden, onRestingPointer, onSwitch } from './events.js';
import { Music } from './music.js';
import { GamePage, failed, gameFrame, loadTrimora } from './page.js';
import { failureText, loaded, type Picture } from './pictures.js';
import { showMuted, showPanelCut } from './render.js';
import { wrapFull, wrapMusic } from './wrap.js';

const musicDelay = 50; // milliseconds

async function main(): Promise<void> {
    // Picture1's picture, which the page asks for from the start, comes
    // while the module loads; a module that fails is told first.
    const trimora = await loadTrimora();
    if (!trimora) {
        return;
    }
    const form = trimora.fullForm();
    const dom = wrapFull(gameFrame(), form);
    // As the desktop ends when it cannot load this picture, the page offers no game.
    let picture: Picture;
    try {
        picture = await loaded(dom.picture1);
    } catch (error) {
        failed(failureText(trimora, 'full', error));
        return;
    }

    const page = new GamePage(trimora, dom, form);
    page.onControlClick(dom.picture2, () => showPanelCut(dom, picture, trimora.panelSource()));
    onRestingPointer(dom.picture2, dom.toolTip);
    const music = new Music(() => wrapMusic(dom.frame), {
        file: form.musicFile,
        playCount: form.playCount,
        volume: form.musicVolume,
    });
    // A press flips the position kept, which the switch shows from then on
    // if it did not already.
    onSwitch(dom.mute, 'm', () => {
        const muted = !music.muted;
        void music.setMuted(muted);
        showMuted(dom.mute, muted);
    });
    onPageHidden((hidden) => void music.setHidden(hidden));
    // Started a moment after the click, once its answer is on the screen:
    // setting a player up takes the browser a while. The browser still takes
    // the click as the gesture that lets the page make sound.
    onGameClick(dom, () => setTimeout(() => void music.start(), musicDelay));
    // The switch's place kept from the last visit, and the switch with it: a
    // browser opens a page's storage at its first use, and waits for it. The
    // music reads the same place at the first click, so it agrees.
    page.whenSettled(() => showMuted(dom.mute, music.muted));
    await page.start('full');
}

void main();
