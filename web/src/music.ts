// The full edition's music: the file played a number of times in a row, once
// the player has clicked the game, since a browser refuses sound before such
// a gesture. It pauses while the page is hidden and goes on from there when
// it shows again; a switch mutes it, and the device keeps that choice. Muted,
// the file is not even fetched. A file that cannot be played leaves the game
// silent, with one line on the console.

export interface MusicSettings {
    file: string;
    playCount: number;
    volume: number; // 0 to 100
}

// Where the device keeps the switch's position, for the next visit.
const storageKey = 'trimoraplus.music';

export class Music {
    // Made when the music first plays.
    private audio: HTMLAudioElement | null = null;
    private wanted = false;
    private hidden = false;
    private plays = 0;
    // Read from the device only when first asked for: the browser opens a
    // page's storage at its first use, which holds up whatever comes next.
    private mutedNow: boolean | null = null;

    constructor(
        private readonly makeAudio: () => HTMLAudioElement,
        private readonly settings: MusicSettings,
        private readonly storage: () => Storage | null = deviceStorage,
    ) {}

    get muted(): boolean {
        this.mutedNow ??= this.storage()?.getItem(storageKey) === 'muted';
        return this.mutedNow;
    }

    // The player has clicked the game: the music may start, or go on where
    // the browser refused it at the click before.
    start(): Promise<void> {
        this.wanted = true;
        return this.follow();
    }

    setMuted(muted: boolean): Promise<void> {
        this.mutedNow = muted;
        try {
            this.storage()?.setItem(storageKey, muted ? 'muted' : 'on');
        } catch {
            // A full or refused storage only forgets the choice.
        }
        return this.follow();
    }

    setHidden(hidden: boolean): Promise<void> {
        this.hidden = hidden;
        return this.follow();
    }

    // Plays or pauses as the player, the switch and the page now say. A
    // file that cannot be played has already been reported, and a start the
    // browser refused is tried again at the next click.
    private async follow(): Promise<void> {
        const play = this.wanted && !this.hidden && this.plays < this.settings.playCount && !this.muted;
        if (!play) {
            this.audio?.pause();
            return;
        }
        this.audio ??= this.load();
        await this.audio.play().catch(() => undefined);
    }

    private load(): HTMLAudioElement {
        const audio = this.makeAudio();
        audio.dataset.plays = '0';
        audio.volume = this.settings.volume / 100;
        // Only a play to its end counts: time paused is no play.
        audio.addEventListener('ended', () => {
            this.plays += 1;
            audio.dataset.plays = String(this.plays);
            void this.follow();
        });
        audio.addEventListener(
            'error',
            () =>
                console.warn(
                    `trimoraplus: the music ${this.settings.file} cannot be played; the game goes on without it`,
                ),
            { once: true },
        );
        // Set only now, so that the file is fetched only when it is to play.
        audio.src = this.settings.file;
        return audio;
    }
}

// The page's local storage, or null where the browser refuses it.
function deviceStorage(): Storage | null {
    try {
        return window.localStorage;
    } catch {
        return null;
    }
}
