// What every web test file sets up alike, through node's test hooks: one
// browser for all its cases, the site served for them, and on request a
// server of a case's own (for what it changes, or to see only its own
// requests). All of it is closed after the file's last case.
import { after, before } from 'node:test';
import type { Browser } from 'playwright-core';

import { launchChromium } from './browser.js';
import { SiteServer, type ServerOptions } from './server.js';
import { siteFolder } from './site.js';

export interface TestSetUp<B> {
    // Both there from the file's first case on.
    readonly browser: B;
    readonly server: SiteServer;
    // A server of the case's own, serving the site with what options change.
    serve(options?: Partial<ServerOptions>): Promise<SiteServer>;
}

// launch starts the browser; shared is how the file's one server serves the site.
export function setUp<B extends { close(): Promise<void> }>(
    launch: () => Promise<B>,
    shared: Partial<ServerOptions> = {},
): TestSetUp<B> {
    let browser: B | undefined;
    let server: SiteServer | undefined;
    const servers: SiteServer[] = [];
    before(async () => {
        browser = await launch();
        server = await SiteServer.start({ root: siteFolder, ...shared });
    });
    after(async () => {
        await browser?.close();
        await Promise.all([server, ...servers].map((each) => each?.close()));
    });
    const ready = <T>(what: T | undefined): T => {
        if (what === undefined) {
            throw new Error('the set-up is used before the first case');
        }
        return what;
    };
    return {
        get browser() {
            return ready(browser);
        },
        get server() {
            return ready(server);
        },
        async serve(options = {}) {
            const own = await SiteServer.start({ root: siteFolder, ...options });
            servers.push(own);
            return own;
        },
    };
}

// Debian's Chromium, as the files that run in it alone use it.
export function setUpChromium(shared: Partial<ServerOptions> = {}): TestSetUp<Browser> {
    return setUp(launchChromium, shared);
}
