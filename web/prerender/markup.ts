// The game area as each page's HTML carries it, written at build time from
// the form: every control at its place with its words, so that the first
// frame shows the game before any script has run. The places go into the
// style sheet, as the pages' security policy refuses style attributes.
import type { Control, Edition, Form, FullForm, PlainForm } from '../src/trimora.js';
import { pageIds, toolTipId } from '../src/wrap.js';

export interface Prerendered {
    // What goes into the page's game frame.
    markup: string;
    // The style rules that size the area and place its controls.
    rules: string[];
    // What goes beside the link under the game area.
    switches: string;
}

const entities: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

// Text or an attribute's value, as HTML.
function html(text: string): string {
    return text.replace(/[&<>"]/g, (character) => entities[character] ?? character);
}

function cell(name: string, accessibleName: string): string {
    return `<button type="button" class="cell" id="${name}" aria-label="${html(accessibleName)}"></button>`;
}

// A control that is clicked like a button and shows a picture inside its
// border, drawn on a canvas; a screen reader hears its name and what it does.
// The description is hidden, as a reader takes it from the reference alone,
// and the first frame has no text to lay out for it.
function pictureButton(id: string, className: string, name: string, description: string, canvas = ''): string {
    return (
        `<button type="button" class="${className}" id="${id}" aria-label="${html(name)}" ` +
        `aria-describedby="${id}-description"><span id="${id}-description" hidden>` +
        `${html(description)}</span><canvas class="picture"${canvas} aria-hidden="true"></canvas></button>`
    );
}

// The client area, busy until the game is ready, with what lies beneath the
// cells, the cells, and what lies above them: they stack in the order they
// come. Its description is hidden, as a reader takes it from the reference
// alone and would read it twice otherwise. After it, the line a reader says
// each move on the board from, out of the busy area, which would hold it back.
function area(form: Form, beneath: string[], above: string[]): string {
    return [
        `<div class="game" id="${form.name}" role="group" aria-label="${html(form.title)}" ` +
            `aria-describedby="${form.name}-description" aria-busy="true">`,
        ...beneath,
        `<p id="${form.name}-description" hidden>${html(form.description)}</p>`,
        ...form.cells.map((each) => cell(each.name, each.accessibleName)),
        ...above,
        '</div>',
        `<p class="for-screen-readers" id="${pageIds.announcements}" role="status"></p>`,
    ].join('\n');
}

// The edition's client size and caption font, which style.css lays the area
// out with, and the place of each cell and of the edition's own controls.
function rules(edition: Edition, form: Form, controls: Control[]): string[] {
    const font = form.captionFont;
    const size = `--client-width: ${form.client.width}; --client-height: ${form.client.height};`;
    const caption = `${font.bold ? 'bold' : 'normal'} ${font.points}pt "${font.family}", ${font.genericFamily}`;
    return [
        `.${edition} { ${size} --caption-font: ${caption}; }`,
        ...[...form.cells, ...controls].map(
            ({ name, rect }) =>
                `.${edition} #${name} { left: ${rect.left}px; top: ${rect.top}px; ` +
                `width: ${rect.width}px; height: ${rect.height}px; }`,
        ),
    ];
}

// The music's switch: a loudspeaker, crossed out while pressed, and the key
// M. Drawn by the style sheet: a picture of SVG inside the page would cost its
// first frame more than all the rest of the switch. It has no position until
// the page has read the one kept from the last visit, and is not shown
// before: a switch that showed another would be pressed the wrong way.
function muteSwitch(): string {
    const name = 'Wycisz muzykę';
    return (
        `<button type="button" class="mute" id="${pageIds.mute}" aria-label="${name}" ` +
        `aria-keyshortcuts="M" title="${name} (M)">` +
        '<span class="speaker"></span><span class="sound"></span></button>'
    );
}

export function fullMarkup(form: FullForm): Prerendered {
    const { picture1, picture2 } = form;
    // The panel paints inside its one-pixel border.
    const canvas = ` width="${picture2.rect.width - 2}" height="${picture2.rect.height - 2}"`;
    const markup = [
        area(
            form,
            [],
            [
                // Hidden: it holds the picture the panel paints from, which
                // the page asks for from the start, as the desktop's form
                // load reads it.
                `<img class="picture-box" id="${picture1.name}" src="${html(form.pictureFile)}" alt="" hidden>`,
                pictureButton(picture2.name, 'panel', form.panelName, form.panelDescription, canvas),
            ],
        ),
        // Over everything, at the pointer, at the page's own size.
        `<div class="tool-tip" id="${toolTipId(picture2.name)}" role="tooltip" hidden>${html(form.panelToolTip)}</div>`,
    ].join('\n');
    return {
        markup,
        rules: rules('full', form, [picture1, picture2]),
        switches: muteSwitch(),
    };
}

export function plainMarkup(form: PlainForm): Prerendered {
    const { picture1, shape1 } = form;
    const markup = area(
        form,
        // Drawn on the window itself, beneath every control.
        [`<div class="shape" id="${shape1.name}"></div>`],
        [pictureButton(picture1.name, 'picture-box', form.pictureName, form.pictureDescription)],
    );
    return {
        markup,
        rules: rules('plain', form, [picture1, shape1]),
        switches: '',
    };
}
