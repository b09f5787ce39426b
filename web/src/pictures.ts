// Loads a picture file of the site on every use, as the desktop reads it from
// disk each time; the browser tells a picture by its content, and decodes it
// when it is first painted. It may answer from the copy it keeps of a file
// this page has already shown.
import type { Edition, Trimora } from './trimora.js';
import { unbindable } from './unbind.js';

export type Picture = HTMLImageElement;

// What kept a picture from loading, as the module words it (see
// Trimora.pictureFailure): the program's own reason, or only the words given.
export type PictureProblem = 'missing' | 'other';

export class PictureLoadError extends Error {
    constructor(
        readonly path: string,
        readonly problem: PictureProblem,
        readonly words = '',
    ) {
        super(`${path}: ${problem} ${words}`);
    }
}

// The one text for a picture that cannot be loaded, as the module words it.
export function failureText(trimora: Trimora, edition: Edition, error: unknown): string {
    if (error instanceof PictureLoadError) {
        return trimora.pictureFailure(edition, error.path, error.problem, error.words);
    }
    return error instanceof Error ? error.message : String(error);
}

export function loadPicture(path: string): Promise<Picture> {
    const picture = new Image();
    picture.src = path;
    return loaded(picture);
}

// The picture of an image element, the page's own or a new one, once its
// file has come.
export async function loaded(picture: Picture): Promise<Picture> {
    if (!picture.complete) {
        // Whichever comes, the other is no longer listened for.
        await new Promise<void>((resolve) => {
            const come = () => {
                stopLoad();
                stopError();
                resolve();
            };
            const stopLoad = unbindable(picture, 'load', come);
            const stopError = unbindable(picture, 'error', come);
        });
    }
    if (picture.naturalWidth > 0) {
        return picture;
    }
    const path = picture.getAttribute('src') ?? '';
    throw await whyNotLoaded(path);
}

// A picture that did not load says nothing of why: the file is asked for
// once more, past the browser's copies, to tell.
async function whyNotLoaded(path: string): Promise<PictureLoadError> {
    try {
        const response = await fetch(path, { cache: 'no-store' });
        if (response.ok) {
            return new PictureLoadError(path, 'other', 'ta przeglądarka nie umie go odczytać');
        }
        if (response.status === 404 || response.status === 410) {
            return new PictureLoadError(path, 'missing');
        }
        return new PictureLoadError(path, 'other', `serwer odpowiada ${response.status} ${response.statusText}`.trim());
    } catch {
        return new PictureLoadError(path, 'other', 'serwer nie odpowiada');
    }
}
