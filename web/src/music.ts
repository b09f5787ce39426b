// The full edition's music: the file played a number of times in a row, from
// the page's first gesture on, since a browser refuses sound before it. A file
// that cannot be played leaves the game silent, with one line on the console.

export interface MusicSettings {
    file: string;
    playCount: number;
    volume: number; // 0 to 100
}

// Starts the music; resolves false when the browser did not take this
// gesture as one that may start sound, so that the next one tries again.
export async function startMusic(audio: HTMLAudioElement, settings: MusicSettings): Promise<boolean> {
    if (!audio.src) {
        let plays = 0;
        audio.dataset.plays = '0';
        audio.volume = settings.volume / 100;
        audio.addEventListener('ended', () => {
            plays += 1;
            audio.dataset.plays = String(plays);
            if (plays < settings.playCount) {
                void audio.play().catch(() => undefined);
            }
        });
        audio.addEventListener(
            'error',
            () => console.warn(`trimoraplus: the music ${settings.file} cannot be played; the game goes on without it`),
            { once: true },
        );
        // Set only now, so that the file is fetched only when it is to play.
        audio.src = settings.file;
    }
    try {
        await audio.play();
        return true;
    } catch (error) {
        // A file that cannot be played has already been reported; only a
        // refused start waits for another gesture.
        return !(error instanceof DOMException && error.name === 'NotAllowedError');
    }
}
