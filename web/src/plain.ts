// The plain edition's page: the board and the picture box, whose click hands
// pict/bmw.bmp to p33 and shows pict/bmw2.bmp. The site's own folder pict
// stands for the desktop's fixed picture folder.
import { GamePage, failed, gameFrame, loadTrimora } from './page.js';
import { failureText, loadPicture, type Picture } from './pictures.js';
import { giveP33Picture, showBoxPicture } from './render.js';
import { wrapPlain } from './wrap.js';

async function main(): Promise<void> {
    const trimora = await loadTrimora();
    if (!trimora) {
        return;
    }
    const form = trimora.plainForm();
    const pictureFolder = form.pictureFolder;
    const startPath = pictureFolder + form.startPicture;
    let start: Picture;
    try {
        start = await loadPicture(startPath);
    } catch (error) {
        failed(failureText(trimora, 'plain', error));
        return;
    }

    const dom = wrapPlain(gameFrame(), form);
    const page = new GamePage(trimora, dom, form);
    showBoxPicture(dom, startPath, start);

    // A picture that cannot be loaded is reported, the rest of the click is
    // skipped, and the game goes on as it stood.
    const loadOrReport = async (path: string): Promise<Picture | null> => {
        try {
            return await loadPicture(path);
        } catch (error) {
            await page.box.show(failureText(trimora, 'plain', error), form.errorTitle);
            return null;
        }
    };
    page.onControlClick(dom.picture1, async () => {
        const p33Path = pictureFolder + form.p33Picture;
        const forP33 = await loadOrReport(p33Path);
        if (!forP33) {
            return;
        }
        giveP33Picture(dom, p33Path);

        const swapPath = pictureFolder + form.swapPicture;
        const next = await loadOrReport(swapPath);
        if (next) {
            showBoxPicture(dom, swapPath, next);
        }
    });
    await page.start('plain');
}

void main();
