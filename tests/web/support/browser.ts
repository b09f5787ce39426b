// Debian's Chromium through Playwright, started as a player's browser is:
// sound only after a gesture on the page. What each page writes on its
// console is kept, so that a test can hold the page to a clean console.
import { chromium, type Browser, type BrowserContextOptions, type Page } from 'playwright-core';

export function launchChromium(): Promise<Browser> {
    const args = ['--autoplay-policy=user-gesture-required'];
    // Chromium's sandbox cannot start as root.
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');
    }
    return chromium.launch({
        executablePath: process.env.TRIMORA_CHROMIUM ?? '/usr/bin/chromium',
        args,
    });
}

export interface ConsoleLine {
    type: string;
    text: string;
}

const watched = new WeakMap<Page, WatchedPage>();

// A page in a fresh browser context, with its console lines and its uncaught
// errors collected, and the addresses it asked for that got no answer yet.
export class WatchedPage {
    readonly lines: ConsoleLine[] = [];
    readonly unanswered = new Set<string>();

    private constructor(readonly page: Page) {
        page.on('console', (message) => this.lines.push({ type: message.type(), text: message.text() }));
        page.on('pageerror', (error) => this.lines.push({ type: 'pageerror', text: String(error) }));
        page.on('request', (request) => this.unanswered.add(request.url()));
        page.on('requestfinished', (request) => this.unanswered.delete(request.url()));
        page.on('requestfailed', (request) => {
            this.unanswered.delete(request.url());
            // A request cut off because the test left the page is no fault of it.
            const reason = request.failure()?.errorText ?? '';
            if (reason !== 'net::ERR_ABORTED') {
                this.lines.push({ type: 'requestfailed', text: `${request.url()}: ${reason}` });
            }
        });
        watched.set(page, this);
    }

    // What the page went through, for a test that waited for it in vain.
    static report(page: Page): string {
        const of = watched.get(page);
        return of ? `console: ${JSON.stringify(of.lines)}; unanswered: ${JSON.stringify([...of.unanswered])}` : '';
    }

    static async open(browser: Browser, options: BrowserContextOptions = {}): Promise<WatchedPage> {
        const context = await browser.newContext(options);
        return new WatchedPage(await context.newPage());
    }

    // Errors, warnings and requests that failed, which a normal game has none of.
    problems(): ConsoleLine[] {
        return this.lines.filter((line) => ['error', 'warning', 'pageerror', 'requestfailed'].includes(line.type));
    }

    close(): Promise<void> {
        return this.page.context().close();
    }
}
