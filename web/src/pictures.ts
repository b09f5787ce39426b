// Loads a picture file of the site afresh on every use, as the desktop reads
// it from disk each time, and decodes it by its content.

export class PictureError extends Error {
    constructor(
        readonly path: string,
        readonly reason: string,
    ) {
        super(`${path}: ${reason}`);
    }
}

export async function loadPicture(path: string): Promise<ImageBitmap> {
    let response: Response;
    try {
        response = await fetch(path, { cache: 'no-cache' });
    } catch {
        throw new PictureError(path, 'the site cannot be reached');
    }
    if (!response.ok) {
        throw new PictureError(path, `the site answers ${response.status} ${response.statusText}`.trim());
    }
    try {
        return await createImageBitmap(await response.blob());
    } catch {
        throw new PictureError(path, 'not a picture this browser can read');
    }
}
