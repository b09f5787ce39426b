// Loads a picture file of the site on every use, as the desktop reads it from
// disk each time, and decodes it by its content. The browser may answer from
// the copy it keeps of a file this page has already shown.

export type Picture = HTMLImageElement;

export class PictureError extends Error {
    constructor(
        readonly path: string,
        readonly reason: string,
    ) {
        super(`${path}: ${reason}`);
    }
}

export async function loadPicture(path: string): Promise<Picture> {
    const picture = new Image();
    picture.src = path;
    try {
        await picture.decode();
        return picture;
    } catch {
        throw new PictureError(path, await whyNotLoaded(path));
    }
}

// A picture that did not load says nothing of why: the file is asked for
// once more, past the browser's copies, to tell.
async function whyNotLoaded(path: string): Promise<string> {
    try {
        const response = await fetch(path, { cache: 'no-store' });
        return response.ok
            ? 'not a picture this browser can read'
            : `the site answers ${response.status} ${response.statusText}`.trim();
    } catch {
        return 'the site cannot be reached';
    }
}
