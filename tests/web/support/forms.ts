// The forms' places in CSS pixels of the client area, as the build writes
// them from the forms (forms/forms.json of a build, named by TRIMORA_FORMS,
// which CTest sets): the desktop windows' places at 96 dpi.
import { readFileSync } from 'node:fs';

import type { Edition, Rect, Size } from '../../../web/src/trimora.js';

export interface BuiltForm {
    client: Size;
    controls: Record<string, Rect>;
    tabOrder: string[];
}

function formsFile(): string {
    const path = process.env.TRIMORA_FORMS;
    if (!path) {
        throw new Error('TRIMORA_FORMS is not set: run the web tests through CTest in build-web');
    }
    return path;
}

export const builtForms = JSON.parse(readFileSync(formsFile(), 'utf8')) as Record<Edition, BuiltForm>;

// An edition's client area as [width, height].
export function clientOf(edition: Edition): [number, number] {
    const { width, height } = builtForms[edition].client;
    return [width, height];
}
