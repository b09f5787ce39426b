// The bare page's script: answers a click as cheaply as a click can be
// answered on screen, with an "X" on the cell and an "O" on the first empty
// one, and no game behind it.
const cells = [...document.querySelectorAll<HTMLButtonElement>('.cell')];
for (const cell of cells) {
    cell.addEventListener('click', () => {
        cell.textContent = 'X';
        const empty = cells.find((other) => other.textContent === '');
        if (empty) {
            empty.textContent = 'O';
        }
    });
}
