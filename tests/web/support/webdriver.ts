// WebKitGTK, driven through Debian's WebKitWebDriver and its MiniBrowser in
// a virtual X server and with a sound server of the tests' own: plain
// WebDriver over HTTP, all that this engine offers. Its window cannot be made as narrow as a phone, so the
// page is shown in a frame of the viewport's size inside a page of the test
// server's (see server.ts), and every command goes to that frame.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { pretendHidden, type Engine, type InPage, type Size, type Tab } from './tab.js';

const miniBrowser = process.env.TRIMORA_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const driverProgram = process.env.TRIMORA_WEBKITWEBDRIVER ?? '/usr/bin/WebKitWebDriver';

// How long a start or a command may take at most; a limit, not a measure.
const patience = 30_000; // milliseconds

// WebDriver's codes of the keys that have no character of their own.
const keys: Record<string, string> = {
    Tab: '\uE004',
    Enter: '\uE007',
    Escape: '\uE00C',
    Shift: '\uE008',
    ' ': ' ',
    m: 'm',
};

function freePort(): Promise<number> {
    return new Promise((resolve, reject) => {
        const probe = createServer();
        probe.once('error', reject);
        probe.listen(0, '127.0.0.1', () => {
            const address = probe.address();
            probe.close(() => (typeof address === 'object' && address ? resolve(address.port) : reject()));
        });
    });
}

function until<T>(what: string, child: ChildProcess, ready: Promise<T>): Promise<T> {
    let timer: NodeJS.Timeout | undefined;
    const failed = new Promise<never>((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what} did not start in time`)), patience);
        child.once('exit', (code) => reject(new Error(`${what} ended at start with status ${code}`)));
        child.once('error', reject);
    });
    return Promise.race([ready, failed]).finally(() => clearTimeout(timer));
}

// An X server of its own: Xvfb says the display it took on a file descriptor.
async function startXvfb(): Promise<{ display: string; process: ChildProcess }> {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'], {
        stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    const display = new Promise<string>((resolve) => {
        let said = '';
        xvfb.stdio[3]?.on('data', (chunk: Buffer) => {
            said += chunk.toString();
            if (said.includes('\n')) {
                resolve(`:${said.trim()}`);
            }
        });
    });
    return { display: await until('Xvfb', xvfb, display), process: xvfb };
}

interface Answer {
    value: unknown;
}

class Session {
    constructor(
        private readonly base: string,
        readonly id: string,
    ) {}

    async send(method: 'GET' | 'POST' | 'DELETE', path: string, body?: unknown): Promise<unknown> {
        let response: Response;
        let answer: Answer;
        try {
            response = await fetch(`${this.base}/session/${this.id}${path}`, {
                method,
                headers: body === undefined ? undefined : { 'Content-Type': 'application/json' },
                body: body === undefined ? undefined : JSON.stringify(body),
                signal: AbortSignal.timeout(patience),
            });
            answer = (await response.json()) as Answer;
        } catch (error) {
            throw new Error(`WebDriver ${method} ${path} ${JSON.stringify(body)}: ${String(error)}`);
        }
        if (!response.ok) {
            throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(answer.value)}`);
        }
        return answer.value;
    }

    async element(selector: string): Promise<string> {
        const found = (await this.send('POST', '/element', { using: 'css selector', value: selector })) as Record<
            string,
            string
        >;
        return Object.values(found)[0];
    }
}

class WebKitTab implements Tab {
    constructor(
        private readonly session: Session,
        private size: Size,
        private readonly end: () => Promise<void>,
    ) {}

    // Whether the page with the frame is there to be resized.
    private framed = false;

    async goto(url: string): Promise<void> {
        const frame = new URL('test-frame.html', url);
        frame.search = new URLSearchParams({
            src: url,
            width: String(this.size.width),
            height: String(this.size.height),
        }).toString();
        await this.session.send('POST', '/frame', { id: null });
        await this.session.send('POST', '/url', { url: frame.href });
        await this.session.send('POST', '/frame', { id: 0 });
        this.framed = true;
    }

    async evaluate<A, R>(fn: InPage<A, R>, arg: A): Promise<R> {
        // The function's own text, called in the page; what it gives back
        // or throws comes back through WebDriver's asynchronous script.
        const script =
            'const done = arguments[arguments.length - 1];' +
            `Promise.resolve().then(() => (${fn.toString()})(arguments[0]))` +
            '.then((value) => done({ value }), (error) => done({ error: String(error) }));';
        const result = (await this.session.send('POST', '/execute/async', { script, args: [arg] })) as {
            value?: R;
            error?: string;
        };
        if (result.error !== undefined) {
            throw new Error(`in the page: ${result.error}`);
        }
        return result.value as R;
    }

    async click(selector: string): Promise<void> {
        const element = await this.session.element(selector);
        await this.session.send('POST', `/element/${element}/click`, {});
    }

    // 'Shift+Tab': each key down in turn, then up in the other order.
    async press(chord: string): Promise<void> {
        const values = chord.split(/\+(?=.)/).map((key) => {
            const value = keys[key];
            if (value === undefined) {
                throw new Error(`no WebDriver code for the key ${key}`);
            }
            return value;
        });
        const actions = [
            ...values.map((value) => ({ type: 'keyDown', value })),
            ...values.reverse().map((value) => ({ type: 'keyUp', value })),
        ];
        await this.session.send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    }

    // The frame is the viewport: made another size from the page around it.
    async resize(size: Size): Promise<void> {
        this.size = size;
        if (!this.framed) {
            return;
        }
        await this.session.send('POST', '/frame', { id: null });
        await this.session.send('POST', '/execute/sync', {
            script: 'const frame = document.querySelector("iframe"); frame.width = arguments[0]; frame.height = arguments[1];',
            args: [size.width, size.height],
        });
        await this.session.send('POST', '/frame', { id: 0 });
    }

    async setHidden(hidden: boolean): Promise<void> {
        await this.evaluate(pretendHidden, hidden);
    }

    async screenshot(path: string): Promise<void> {
        const png = (await this.session.send('GET', '/screenshot')) as string;
        await writeFile(path, Buffer.from(png, 'base64'));
    }

    close(): Promise<void> {
        return this.end();
    }
}

// A PulseAudio server of its own with a null sink, so that the browser has
// a sound device to play into on a machine without one, and never the
// machine's own. Its socket, state and cookie live in a scratch folder.
async function startSoundServer(folder: string): Promise<{ server: string; process: ChildProcess }> {
    const socket = join(folder, 'native');
    await writeFile(
        join(folder, 'daemon.pa'),
        `load-module module-native-protocol-unix auth-anonymous=1 socket=${socket}\n` +
            'load-module module-null-sink sink_name=silent\nset-default-sink silent\n',
    );
    const daemon = spawn(
        'pulseaudio',
        [
            '-n',
            '--daemonize=no',
            '--exit-idle-time=-1',
            '--use-pid-file=no',
            '--disable-shm',
            '-F',
            join(folder, 'daemon.pa'),
        ],
        {
            stdio: 'ignore',
            env: {
                ...process.env,
                HOME: folder,
                XDG_RUNTIME_DIR: folder,
                PULSE_RUNTIME_PATH: join(folder, 'runtime'),
                PULSE_STATE_PATH: join(folder, 'state'),
                DBUS_SESSION_BUS_ADDRESS: 'disabled:',
            },
        },
    );
    const listening = (async () => {
        while (!existsSync(socket)) {
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    })();
    await until('PulseAudio', daemon, listening);
    return { server: `unix:${socket}`, process: daemon };
}

// WebKitWebDriver, listening on a port of its own.
async function startDriver(environment: NodeJS.ProcessEnv): Promise<{ base: string; process: ChildProcess }> {
    const port = await freePort();
    const driver = spawn(driverProgram, [`--port=${port}`, '--host=127.0.0.1'], { stdio: 'ignore', env: environment });
    const base = `http://127.0.0.1:${port}`;
    const listening = (async () => {
        for (;;) {
            try {
                if ((await fetch(`${base}/status`)).ok) {
                    return;
                }
            } catch {
                // not listening yet
            }
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
    })();
    try {
        await until('WebKitWebDriver', driver, listening);
    } catch (error) {
        driver.kill();
        throw error;
    }
    return { base, process: driver };
}

export class WebKit implements Engine {
    readonly name = 'webkit';
    private driver: { base: string; process: ChildProcess } | null = null;

    private constructor(
        private readonly folder: string,
        private readonly helpers: ChildProcess[],
        private readonly environment: NodeJS.ProcessEnv,
    ) {}

    static async launch(): Promise<WebKit> {
        const folder = await mkdtemp(join(tmpdir(), 'trimora-webkit-'));
        const helpers: ChildProcess[] = [];
        try {
            const xvfb = await startXvfb();
            helpers.push(xvfb.process);
            const sound = await startSoundServer(folder);
            helpers.push(sound.process);
            const environment = {
                ...process.env,
                DISPLAY: xvfb.display,
                PULSE_SERVER: sound.server,
                // Nothing reaches for a session bus that is not there.
                DBUS_SESSION_BUS_ADDRESS: 'disabled:',
            };
            const webkit = new WebKit(folder, helpers, environment);
            webkit.driver = await startDriver(environment);
            return webkit;
        } catch (error) {
            helpers.forEach((helper) => helper.kill());
            await rm(folder, { recursive: true, force: true });
            throw error;
        }
    }

    // A browser that WebKitWebDriver failed to start in time (it happens,
    // rarely, on a loaded machine) is given a fresh driver and one more try.
    async open(size: Size): Promise<Tab> {
        try {
            return await this.openOnce(size);
        } catch (error) {
            console.error(`WebKit did not start, trying once more: ${String(error)}`);
            this.driver?.process.kill();
            this.driver = await startDriver(this.environment);
            return this.openOnce(size);
        }
    }

    private async openOnce(size: Size): Promise<Tab> {
        if (!this.driver) {
            throw new Error('WebKitWebDriver is not running');
        }
        const base = this.driver.base;
        const response = await fetch(`${base}/session`, {
            method: 'POST',
            headers: { 'Content-Type': 'application/json' },
            body: JSON.stringify({
                capabilities: {
                    alwaysMatch: {
                        browserName: 'MiniBrowser',
                        'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
                    },
                },
            }),
            signal: AbortSignal.timeout(patience),
        });
        const answer = (await response.json()) as { value: { sessionId?: string } };
        const id = answer.value.sessionId;
        if (!response.ok || !id) {
            throw new Error(`WebKitWebDriver made no session: ${JSON.stringify(answer.value)}`);
        }
        const session = new Session(base, id);
        // Room for the frame of any viewport the tests ask for.
        await session.send('POST', '/window/rect', { x: 0, y: 0, width: 1500, height: 1100 });
        return new WebKitTab(session, size, async () => {
            await fetch(`${base}/session/${id}`, { method: 'DELETE', signal: AbortSignal.timeout(patience) }).catch(
                () => undefined,
            );
        });
    }

    async close(): Promise<void> {
        this.driver?.process.kill();
        this.helpers.forEach((helper) => helper.kill());
        await rm(this.folder, { recursive: true, force: true });
    }
}
