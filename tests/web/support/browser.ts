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

// A page in a fresh browser context, with its console lines and its uncaught
// errors collected.
export class WatchedPage {
    readonly lines: ConsoleLine[] = [];

    private constructor(readonly page: Page) {
        page.on('console', (message) => this.lines.push({ type: message.type(), text: message.text() }));
        page.on('pageerror', (error) => this.lines.push({ type: 'pageerror', text: String(error) }));
    }

    static async open(browser: Browser, options: BrowserContextOptions = {}): Promise<WatchedPage> {
        const context = await browser.newContext(options);
        return new WatchedPage(await context.newPage());
    }

    // Errors and warnings, which a normal game writes none of.
    problems(): ConsoleLine[] {
        return this.lines.filter((line) => ['error', 'warning', 'pageerror'].includes(line.type));
    }

    close(): Promise<void> {
        return this.page.context().close();
    }
}
