// Where each cell stands among the page's nine: row by row, p11 first (0),
// p33 last (8). Rows and columns are the game's, 1 to 3.

export interface CellPlace {
    row: number;
    column: number;
}

export function cellIndex(row: number, column: number): number {
    return (row - 1) * 3 + (column - 1);
}

export function cellAt(index: number): CellPlace {
    return { row: Math.floor(index / 3) + 1, column: (index % 3) + 1 };
}
