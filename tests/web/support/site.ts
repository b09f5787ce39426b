// Where the build put what the tests serve, as CTest hands it over.
import { cp, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

function required(name: string): string {
    const value = process.env[name];
    if (!value) {
        throw new Error(`${name} is not set: run the web tests through CTest in build-web`);
    }
    return value;
}

// The site folder of the build.
export const siteFolder = required('TRIMORA_WEB_SITE');

// The project's test sounds: short.mp3, a one-second tone.
export const testData = required('TRIMORA_WEB_TESTDATA');

export const editions = [
    { edition: 'full', page: 'index.html' },
    { edition: 'plain', page: 'plain.html' },
] as const;

// A copy of the site that a test may change, removed again by the returned function.
export async function copyOfSite(): Promise<{ folder: string; remove: () => Promise<void> }> {
    const parent = await mkdtemp(join(tmpdir(), 'trimora-site-'));
    const folder = join(parent, 'site');
    await cp(siteFolder, folder, { recursive: true });
    return { folder, remove: () => rm(parent, { recursive: true, force: true }) };
}
