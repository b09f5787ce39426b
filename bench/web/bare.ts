// The bare page's script: marks its first frame as the game pages mark theirs,
// and answers a click as cheaply as a click can be answered on screen, with
// an "X" on the cell and an "O" on the first empty one, and no game behind it.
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
requestAnimationFrame((time) => performance.mark('trimora-drawn', { startTime: time }));
