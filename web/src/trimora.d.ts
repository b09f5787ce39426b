// The module that web/bindings.cpp makes of the game core and the forms.
// Every rectangle is in CSS pixels from the client area's top-left corner.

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

export interface Cell {
    name: string; // "p11" ... "p33"
    row: number;
    column: number;
    rect: Rect;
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
    picture1: Rect;
    picture2: Rect;
    panelToolTip: string;
    panelName: string;
    panelDescription: string;
    pictureFile: string;
    musicFile: string;
    playCount: number;
    musicVolume: number; // 0 to 100
}

export interface PlainForm extends Form {
    picture1: Rect;
    shape1: Rect;
    pictureName: string;
    pictureDescription: string;
    startPicture: string;
    p33Picture: string;
    swapPicture: string;
}

// What the game did to the window, in the order the player is to see it.
export type Effect =
    | { kind: 'caption'; row: number; column: number; caption: string; accessibleName: string }
    | { kind: 'message'; text: string; title: string };

export type Edition = 'full' | 'plain';

export interface Trimora {
    fullForm(): FullForm;
    plainForm(): PlainForm;
    // The form load's part in the game: a clear board.
    start(edition: Edition): Effect[];
    click(row: number, column: number): Effect[];
    // Where a click on the full edition's panel takes its cut of the picture.
    panelSource(): { x: number; y: number };
    plainPictureFailure(path: string): string;
    pictureError(path: string, reason: string): string;
}

export default function createTrimora(settings?: object): Promise<Trimora>;
