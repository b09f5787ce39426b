// A page opened straight from the disk cannot load its modules: the browser
// refuses them outside a web server. This plain script still runs, takes
// away the board that the page shows before its modules, which could never
// play, and says what to do instead.
{
    const notice = document.getElementById('notice');
    const frame = document.getElementById('game');
    if (location.protocol === 'file:' && notice && frame) {
        frame.replaceChildren();
        frame.dataset.state = 'failed';
        notice.textContent =
            'Trimora must be served over HTTP: a browser does not run the game from a file it opens. ' +
            'Serve this folder with any web server, for example "python3 -m http.server -b 127.0.0.1" ' +
            'inside it, and open http://127.0.0.1:8000/.';
        notice.hidden = false;
    }
}
