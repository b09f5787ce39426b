// The game core and both editions' forms, as web/bindings.cpp compiles them
// into trimora.wasm, for the pages to use. Every rectangle is in CSS pixels
// from the client area's top-left corner.
import type { PictureProblem } from './pictures.js';

export interface Size {
    width: number;
    height: number;
}

export interface Rect {
    left: number;
    top: number;
    width: number;
    height: number;
}

// A control of the form: its name, which the page takes for its id, and its place.
export interface Control {
    name: string;
    rect: Rect;
}

export interface Cell extends Control {
    name: string; // "p11" ... "p33"
    row: number;
    column: number;
    accessibleName: string; // of the empty cell
}

export interface CaptionFont {
    family: string;
    genericFamily: string;
    points: number;
    bold: boolean;
}

// What both editions' forms hold.
export interface Form {
    name: string;
    title: string;
    description: string;
    errorTitle: string; // of the box that refuses a move or reports a picture
    client: Size;
    cells: Cell[]; // row by row, the order of the Tab key
    captionFont: CaptionFont;
}

export interface FullForm extends Form {
    picture1: Control;
    picture2: Control;
    panelToolTip: string;
    panelName: string;
    panelDescription: string;
    pictureFile: string;
    musicFile: string;
    playCount: number;
    musicVolume: number; // 0 to 100
}

export interface PlainForm extends Form {
    picture1: Control;
    shape1: Control;
    pictureName: string;
    pictureDescription: string;
    startPicture: string;
    p33Picture: string;
    swapPicture: string;
    pictureFolder: string; // the site's folder of the three, ending in "/"
}

// What the game did to the window, in the order the player is to see it.
export type Effect =
    | { kind: 'caption'; row: number; column: number; caption: string; accessibleName: string }
    | { kind: 'message'; text: string; title: string };

export type Edition = 'full' | 'plain';

// The module's numbers for the problems a page can tell, in its order.
const pictureProblems: readonly PictureProblem[] = ['missing', 'other'];

export interface Trimora {
    fullForm(): FullForm;
    plainForm(): PlainForm;
    // The form load's part in the game: a clear board.
    start(edition: Edition): Effect[];
    click(row: number, column: number): Effect[];
    // Where a click on the full edition's panel takes its cut of the picture.
    panelSource(): { x: number; y: number };
    // The text for a picture that cannot be loaded: the file, why, and what
    // to do on this site. `words` say why where the problem is 'other'.
    pictureFailure(edition: Edition, path: string, problem: PictureProblem, words: string): string;
}

// What trimora.wasm exports. Each function but the first hands back the
// address of JSON text, ended by a zero byte, which stays until the next call.
interface Exports {
    memory: WebAssembly.Memory;
    // The module's own start-up: its static objects.
    _initialize(): void;
    // Room for the bytes that the page writes before its next call.
    trimora_input(length: number): number;
    trimora_full_form(): number;
    trimora_plain_form(): number;
    trimora_start(plain: number): number;
    trimora_click(row: number, column: number): number;
    trimora_panel_source(): number;
    trimora_picture_failure(plain: number, problem: number, pathLength: number, wordsLength: number): number;
}

// All the module asks of the page: a clock, read once to seed the game's
// random generator, and an exit, which only a failure inside it takes.
function host(memory: () => WebAssembly.Memory): WebAssembly.Imports {
    return {
        wasi_snapshot_preview1: {
            // In nanoseconds. The time of day is in it, so that each visit
            // seeds the generator differently.
            clock_time_get(_clock: number, _precision: bigint, at: number): number {
                const microseconds = Math.round((performance.timeOrigin + performance.now()) * 1000);
                new DataView(memory().buffer).setBigUint64(at, BigInt(microseconds) * 1000n, true);
                return 0;
            },
            proc_exit(status: number): never {
                throw new Error(`trimora.wasm zakończył działanie z kodem ${status}`);
            },
        },
    };
}

async function instantiate(imports: WebAssembly.Imports): Promise<WebAssembly.Instance> {
    const response = await fetch(new URL('trimora.wasm', import.meta.url));
    if (!response.ok) {
        throw new Error(`nie można wczytać pliku trimora.wasm: HTTP ${response.status}`);
    }
    // Compiled while it downloads, unless the server does not say what it is.
    if (response.headers.get('Content-Type') === 'application/wasm') {
        return (await WebAssembly.instantiateStreaming(response, imports)).instance;
    }
    return (await WebAssembly.instantiate(await response.arrayBuffer(), imports)).instance;
}

// Loads trimora.wasm from beside this script, or from its bytes where it
// cannot be fetched (under node).
export default async function createTrimora(bytes?: BufferSource): Promise<Trimora> {
    // The host's functions are called only once the module exists.
    // eslint-disable-next-line prefer-const -- the host's closure takes it before it is set
    let module!: Exports;
    const imports = host(() => module.memory);
    const instance = bytes ? (await WebAssembly.instantiate(bytes, imports)).instance : await instantiate(imports);
    module = instance.exports as unknown as Exports;
    module._initialize();

    const decoder = new TextDecoder();
    const encoder = new TextEncoder();
    function read<T>(at: number): T {
        const bytes = new Uint8Array(module.memory.buffer, at);
        return JSON.parse(decoder.decode(bytes.subarray(0, bytes.indexOf(0)))) as T;
    }
    // Writes the texts one after another into the module's input; gives
    // their lengths in bytes.
    function write(...texts: string[]): number[] {
        const encoded = texts.map((text) => encoder.encode(text));
        const length = encoded.reduce((sum, bytes) => sum + bytes.length, 0);
        let at = module.trimora_input(length);
        for (const bytes of encoded) {
            new Uint8Array(module.memory.buffer, at, bytes.length).set(bytes);
            at += bytes.length;
        }
        return encoded.map((bytes) => bytes.length);
    }

    return {
        fullForm: () => read(module.trimora_full_form()),
        plainForm: () => read(module.trimora_plain_form()),
        start: (edition) => read(module.trimora_start(edition === 'plain' ? 1 : 0)),
        click: (row, column) => read(module.trimora_click(row, column)),
        panelSource: () => read(module.trimora_panel_source()),
        pictureFailure: (edition, path, problem, words) => {
            const [pathLength, wordsLength] = write(path, words);
            return read(
                module.trimora_picture_failure(
                    edition === 'plain' ? 1 : 0,
                    pictureProblems.indexOf(problem),
                    pathLength,
                    wordsLength,
                ),
            );
        },
    };
}
