// Writes what the pages carry before any script of theirs runs, from the
// forms as the pages' own module gives them, run here under node: each page
// with its game area, and the style sheet with the place of every control.
//
//   node prerender.js <site>/trimora.wasm <style source> <style output>
//                     [<edition> <page template> <page>]...
import { readFile, writeFile } from 'node:fs/promises';

import createTrimora, { type Edition } from '../src/trimora.js';
import { fullMarkup, plainMarkup, type Prerendered } from './markup.js';

// Where a page template takes its game area.
const marker = '<!--game-->';

async function main(args: string[]): Promise<void> {
    const [modulePath, styleSource, styleOutput, ...pages] = args;
    if (!modulePath || !styleSource || !styleOutput || pages.length % 3 !== 0) {
        throw new Error('usage: prerender.js <trimora.wasm> <style source> <style output> [<edition> <template> <page>]...');
    }
    // The page's module would fetch its WebAssembly, which node cannot do for a file.
    const trimora = await createTrimora(new Uint8Array(await readFile(modulePath)));
    const editions: Record<Edition, () => Prerendered> = {
        full: () => fullMarkup(trimora.fullForm()),
        plain: () => plainMarkup(trimora.plainForm()),
    };
    const rules: string[] = [];
    for (let at = 0; at < pages.length; at += 3) {
        const [edition, template, page] = pages.slice(at, at + 3);
        if (edition !== 'full' && edition !== 'plain') {
            throw new Error(`no edition "${edition}"`);
        }
        const source = await readFile(template, 'utf8');
        if (!source.includes(marker)) {
            throw new Error(`${template} has no ${marker}`);
        }
        const prerendered = editions[edition]();
        await writeFile(page, source.replace(marker, () => prerendered.markup));
        rules.push(...prerendered.rules);
    }
    const style = await readFile(styleSource, 'utf8');
    await writeFile(styleOutput, `${style}\n/* Each edition's form, written by the build. */\n${rules.join('\n')}\n`);
}

await main(process.argv.slice(2));
