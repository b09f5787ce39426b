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
            'Trimorę trzeba otworzyć przez serwer WWW (HTTP): przeglądarka nie uruchomi gry z otwartego pliku. ' +
            'Udostępnij ten folder dowolnym serwerem, na przykład poleceniem "python3 -m http.server -b 127.0.0.1" ' +
            'wydanym w nim, i otwórz http://127.0.0.1:8000/.';
        notice.hidden = false;
    }
}
