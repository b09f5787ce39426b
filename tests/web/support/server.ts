// A static web server on 127.0.0.1 for the site folder, as any host serves it:
// the site in a folder of its own (so every address the pages use must be
// relative), each file with its type. A test can take files away or put
// others in their place, and sees every address asked for.
import { createReadStream } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const types: Record<string, string> = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.jpg': 'image/jpeg',
    '.bmp': 'image/bmp',
    '.mp3': 'audio/mpeg',
};

// Compressed when the browser accepts it, as a host does for text and code.
const compressible = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest', '.json', '.svg', '.bmp']);

export interface ServerOptions {
    // The folder served.
    root: string;
    // The folder of the address it is served under.
    folder?: string;
    // Site paths answered with another file instead, or with 404 for null.
    replace?: Record<string, string | null>;
    // Compress answers that a host would compress.
    gzip?: boolean;
    // Give each page the watch script below, first of all its scripts.
    watch?: boolean;
}

// What a page meets that a normal game never does (errors and warnings on
// its console, uncaught errors, files that fail to load, what its security
// policy refuses), kept in the page's own list for a test to read: not every
// engine's driver reports them.
const watchScript = `window.trimoraProblems = [];
const keep = (kind, text) => window.trimoraProblems.push(kind + ': ' + text);
for (const level of ['error', 'warn']) {
    const original = console[level];
    console[level] = (...args) => { keep(level, args.map(String).join(' ')); original.apply(console, args); };
}
addEventListener('error', (event) => keep('error', event.target === window
    ? event.message : 'cannot load ' + (event.target.src || event.target.href)), true);
addEventListener('unhandledrejection', (event) => keep('unhandled', String(event.reason)));
document.addEventListener('securitypolicyviolation',
    (event) => keep('refused', event.violatedDirective + ' ' + event.blockedURI));
`;

// A page of the server's own that shows a site page in a frame of the given
// size: a viewport narrower than a browser's window can be. It stands in the
// site's folder, where the site's service worker keeps it too.
function framePage(query: URLSearchParams): string {
    const source = new URL(query.get('src') ?? '/', 'http://127.0.0.1');
    const number = (name: string) => String(Number.parseInt(query.get(name) ?? '', 10) || 0);
    return (
        '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>frame</title>' +
        '<style>body { margin: 0; } iframe { display: block; border: 0; }</style></head>' +
        `<body><iframe src="${source.pathname}${source.search}" width="${number('width')}" ` +
        `height="${number('height')}"></iframe></body></html>`
    );
}

export class SiteServer {
    // The site paths asked for, in order, whether they were found or not.
    readonly requests: string[] = [];
    private options: ServerOptions;
    private readonly compressedFiles = new Map<string, { modified: number; body: Buffer }>();

    private constructor(
        private readonly server: Server,
        options: ServerOptions,
    ) {
        this.options = options;
    }

    static async start(options: ServerOptions): Promise<SiteServer> {
        const server = createServer();
        const site = new SiteServer(server, options);
        server.on('request', (request, response) => void site.answer(request, response));
        await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
        return site;
    }

    get folder(): string {
        return this.options.folder ?? '/trimora/';
    }

    // The address of a path inside the site.
    url(path = ''): string {
        const { port } = this.server.address() as AddressInfo;
        return `http://127.0.0.1:${port}${this.folder}${path}`;
    }

    // Serves another folder or other replacements from now on.
    change(options: Partial<ServerOptions>): void {
        this.options = { ...this.options, ...options };
    }

    close(): Promise<void> {
        this.server.closeAllConnections();
        return new Promise((resolve) => this.server.close(() => resolve()));
    }

    private async answer(request: IncomingMessage, response: ServerResponse): Promise<void> {
        const address = new URL(request.url ?? '/', 'http://127.0.0.1');
        const path = decodeURIComponent(address.pathname);
        if (path === `${this.folder}test-frame.html`) {
            response.writeHead(200, { 'Content-Type': types['.html'], 'Cache-Control': 'no-cache' });
            response.end(framePage(address.searchParams));
            return;
        }
        if (this.options.watch && path === `${this.folder}test-watch.js`) {
            response.writeHead(200, { 'Content-Type': types['.js'], 'Cache-Control': 'no-cache' });
            response.end(watchScript);
            return;
        }
        if (!path.startsWith(this.folder)) {
            return this.notFound(response);
        }
        let sitePath = path.slice(this.folder.length);
        if (sitePath === '' || sitePath.endsWith('/')) {
            sitePath += 'index.html';
        }
        this.requests.push(sitePath);
        const replaced = this.options.replace?.[sitePath];
        if (replaced === null) {
            return this.notFound(response);
        }
        const file = replaced ?? normalize(join(this.options.root, sitePath));
        if (replaced === undefined && !file.startsWith(normalize(this.options.root) + sep)) {
            return this.notFound(response);
        }
        try {
            if (!(await stat(file)).isFile()) {
                return this.notFound(response);
            }
        } catch {
            return this.notFound(response);
        }
        const extension = extname(sitePath);
        const headers: Record<string, string> = {
            'Content-Type': types[extension] ?? 'application/octet-stream',
            'Cache-Control': 'no-cache',
        };
        const gzip =
            this.options.gzip === true &&
            compressible.has(extension) &&
            /\bgzip\b/.test(String(request.headers['accept-encoding'] ?? ''));
        if (gzip) {
            headers['Content-Encoding'] = 'gzip';
            headers['Vary'] = 'Accept-Encoding';
        }
        response.writeHead(200, headers);
        if (request.method === 'HEAD') {
            response.end();
        } else if (this.options.watch && extension === '.html') {
            const page = (await readFile(file, 'utf8')).replace(
                /(<meta http-equiv="Content-Security-Policy"[^>]*>)/,
                '$1\n<script src="test-watch.js"></script>',
            );
            response.end(gzip ? gzipSync(page) : page);
        } else if (gzip) {
            response.end(await this.compressed(file));
        } else {
            createReadStream(file).pipe(response);
        }
    }

    // Compressed once, as a host that keeps compressed copies of its files.
    private async compressed(file: string): Promise<Buffer> {
        const modified = (await stat(file)).mtimeMs;
        const kept = this.compressedFiles.get(file);
        if (kept?.modified === modified) {
            return kept.body;
        }
        const body = gzipSync(await readFile(file), { level: 9 });
        this.compressedFiles.set(file, { modified, body });
        return body;
    }

    private notFound(response: ServerResponse): void {
        response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
        response.end('Not found\n');
    }
}
