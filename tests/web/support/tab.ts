// A page in one of the three browser engines, driven through what all of
// them can do: Chromium and Firefox through Playwright (Firefox over WebDriver
// BiDi), WebKitGTK through plain WebDriver (webdriver.ts). The tests that run
// in every engine speak only to this.
import { firefox, type Browser, type Page } from 'playwright-core';

import { launchChromium } from './browser.js';
import { WebKit } from './webdriver.js';

export interface Size {
    width: number;
    height: number;
}

// A function that runs in the page: it takes one argument that survives
// JSON, and sees nothing of the test's own variables.
export type InPage<A, R> = (arg: A) => R | Promise<R>;

export interface Tab {
    goto(url: string): Promise<void>;
    evaluate<A, R>(fn: InPage<A, R>, arg: A): Promise<R>;
    // A real click of the mouse in the middle of the element.
    click(selector: string): Promise<void>;
    // A key pressed and released where the focus is: 'Tab', 'Shift+Tab',
    // 'Enter', ' ', 'Escape'.
    press(key: string): Promise<void>;
    // The viewport made another size, the page left as it is.
    resize(size: Size): Promise<void>;
    // The page hidden, as behind another tab, or shown again.
    setHidden(hidden: boolean): Promise<void>;
    screenshot(path: string): Promise<void>;
    close(): Promise<void>;
}

export interface Engine {
    readonly name: string;
    // A page in a fresh profile, its viewport of the given size.
    open(size: Size): Promise<Tab>;
    close(): Promise<void>;
}

// What a page is told when the browser hides or shows it, for the engines
// that never hide a page as they are driven here (Chromium through
// Playwright, WebKitGTK in a frame): the state it reads, and the event.
export const pretendHidden: InPage<boolean, void> = (hidden) => {
    Object.defineProperty(document, 'visibilityState', {
        configurable: true,
        get: () => (hidden ? 'hidden' : 'visible'),
    });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event('visibilitychange'));
};

class PlaywrightTab implements Tab {
    // The tab in front of the page while it is hidden for real.
    private cover: Page | null = null;

    constructor(
        private readonly page: Page,
        // Whether the browser hides a page behind a tab it opens.
        private readonly hidesBehindTabs: boolean,
    ) {}

    async goto(url: string): Promise<void> {
        await this.page.goto(url);
    }

    evaluate<A, R>(fn: InPage<A, R>, arg: A): Promise<R> {
        // Playwright's types unbox handles, which these tests never pass.
        return this.page.evaluate(fn as (arg: unknown) => Promise<R>, arg as unknown);
    }

    async click(selector: string): Promise<void> {
        // The mouse itself: a click the page's own handlers cannot tell from a player's.
        const box = await this.page.locator(selector).boundingBox();
        if (!box) {
            throw new Error(`${selector} is not on the screen`);
        }
        await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    }

    async press(key: string): Promise<void> {
        await this.page.keyboard.press(key === ' ' ? 'Space' : key);
    }

    resize(size: Size): Promise<void> {
        return this.page.setViewportSize(size);
    }

    async setHidden(hidden: boolean): Promise<void> {
        if (!this.hidesBehindTabs) {
            return this.evaluate(pretendHidden, hidden);
        }
        if (hidden && !this.cover) {
            const [cover] = await Promise.all([
                this.page.context().waitForEvent('page'),
                this.page.evaluate(() => void window.open('about:blank')),
            ]);
            this.cover = cover;
        } else if (!hidden && this.cover) {
            await this.cover.close();
            this.cover = null;
        }
        await this.page.waitForFunction((hidden) => document.hidden === hidden, hidden);
    }

    async screenshot(path: string): Promise<void> {
        await this.page.screenshot({ path });
    }

    close(): Promise<void> {
        return this.page.context().close();
    }
}

class PlaywrightEngine implements Engine {
    constructor(
        readonly name: string,
        private readonly browser: Browser,
    ) {}

    async open(size: Size): Promise<Tab> {
        const context = await this.browser.newContext({ viewport: size });
        return new PlaywrightTab(await context.newPage(), this.name === 'firefox');
    }

    close(): Promise<void> {
        return this.browser.close();
    }
}

function launchFirefox(): Promise<Browser> {
    return firefox.launch({
        channel: 'moz-firefox',
        executablePath: process.env.TRIMORA_FIREFOX ?? '/usr/bin/firefox-esr',
        firefoxUserPrefs: {
            // A machine without a sound device still plays, into nothing.
            'media.cubeb.force_mock_context': true,
            // As a player's Firefox: sound only after a gesture on the page.
            'media.autoplay.default': 1,
            'media.autoplay.blocking_policy': 0,
        },
    });
}

export type EngineName = 'chromium' | 'firefox' | 'webkit';

export async function launch(name: EngineName): Promise<Engine> {
    switch (name) {
        case 'chromium':
            return new PlaywrightEngine(name, await launchChromium());
        case 'firefox':
            return new PlaywrightEngine(name, await launchFirefox());
        case 'webkit':
            return WebKit.launch();
    }
}
