// Writes what the pages carry before any script of theirs runs, from the
// forms as the pages' own module gives them, run here under node: each page
// with its game area, and its style sheet inline with the place of every
// control, so that nothing holds the first frame back; and its classic
// script inline, one request fewer.
//
//   node prerender.js <site>/trimora.wasm <style source> <classic script>
//                     [<edition> <page template> <page>]...
import { createHash } from 'node:crypto';
import { readFile, writeFile } from 'node:fs/promises';

import createTrimora, { type Edition } from '../src/trimora.js';
import { fullMarkup, plainMarkup, type Prerendered } from './markup.js';

// Where a page template takes its game area, the switches under it, its
// style and script elements, and their digests in its security policy,
// which refuses any others.
const markers = {
    game: '<!--game-->',
    switches: '<!--switches-->',
    style: '<!--style-->',
    styleHash: '<!--style-hash-->',
    script: '<!--script-->',
    scriptHash: '<!--script-hash-->',
};

function digest(text: string): string {
    return `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}

// The style sheet's rules without the comments, which are for the source's
// reader.
function withoutComments(source: string): string {
    return source
        .replace(/\/\*[\s\S]*?\*\//g, '')
        .replace(/\n\s*\n+/g, '\n')
        .trim();
}

// The style sheet as the page carries it: the rules of both editions, then
// the edition's own.
function styleElement(shared: string, rules: string[]): { element: string; hash: string } {
    const text = `\n${[shared, ...rules].join('\n')}\n`;
    return { element: `<style>${text}</style>`, hash: digest(text) };
}

async function main(args: string[]): Promise<void> {
    const [modulePath, styleSource, classicScript, ...pages] = args;
    if (!modulePath || !styleSource || !classicScript || pages.length % 3 !== 0) {
        throw new Error(
            'usage: prerender.js <trimora.wasm> <style source> <classic script> [<edition> <template> <page>]...',
        );
    }
    const script = (await readFile(classicScript, 'utf8')).trim();
    if (script.includes('</script')) {
        throw new Error(`${classicScript} cannot be carried inline: it ends its own element`);
    }
    // The page's module would fetch its WebAssembly, which node cannot do for a file.
    const trimora = await createTrimora(new Uint8Array(await readFile(modulePath)));
    const editions: Record<Edition, () => Prerendered> = {
        full: () => fullMarkup(trimora.fullForm()),
        plain: () => plainMarkup(trimora.plainForm()),
    };
    const shared = withoutComments(await readFile(styleSource, 'utf8'));
    for (let at = 0; at < pages.length; at += 3) {
        const [edition, template, page] = pages.slice(at, at + 3);
        if (edition !== 'full' && edition !== 'plain') {
            throw new Error(`no edition "${edition}"`);
        }
        let html = await readFile(template, 'utf8');
        const prerendered = editions[edition]();
        const style = styleElement(shared, prerendered.rules);
        for (const [marker, by] of [
            [markers.game, prerendered.markup],
            [markers.switches, prerendered.switches],
            [markers.style, style.element],
            [markers.styleHash, style.hash],
            [markers.script, `<script>${script}</script>`],
            [markers.scriptHash, digest(script)],
        ]) {
            if (!html.includes(marker)) {
                throw new Error(`${template} has no ${marker}`);
            }
            html = html.replace(marker, () => by);
        }
        await writeFile(page, html);
    }
}

await main(process.argv.slice(2));
