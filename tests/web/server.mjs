// A static web server for the hosted app, in the test's own process: the
// folder's files on 127.0.0.1 at a free port, with the types a web server
// gives them; it notes the paths asked for and those it did not have.
// Closing it ends its connections too, as a server that has gone away.
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';

const Types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};

// `dir` is served at /app/, as on a school's site: a folder among others.
export async function serve(dir) {
    const requests = [], notFound = [];
    const server = createServer(async (request, response) => {
        const path = new URL(request.url, 'http://localhost').pathname;
        requests.push(path);
        const file = path.startsWith('/app/') ? path.slice('/app/'.length) || 'index.html' : null;
        try {
            if (file === null || file.includes('..'))
                throw new Error('outside the app');
            const body = await readFile(join(dir, file));
            response.writeHead(200, { 'Content-Type': Types[extname(file)] ?? 'application/octet-stream' });
            response.end(body);
        } catch {
            notFound.push(path);
            response.writeHead(404).end();
        }
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/app/`,
        requests,
        notFound,
        close: () => new Promise(resolve => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}
