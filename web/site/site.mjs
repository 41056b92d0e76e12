// The page as an app to host: a folder for any static web server with the
// page (index.html), its manifest, its icons and the worker that keeps them
// for use offline. Written afresh at every build, the same bytes from the
// same sources.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

// The file's policy, widened by what an app needs of its own site: its
// manifest, its icons and its worker.
export const SitePolicy = "default-src 'none'; img-src 'self' data:; manifest-src 'self'; worker-src 'self'; " +
                          "style-src 'unsafe-inline'; script-src 'unsafe-inline' 'wasm-unsafe-eval'";
const ShortName = 'Vlna FDTD';

// The launchers' icons, rendered from the drawing. A maskable icon is cut to
// the platform's shape, and only the middle circle of 80 % across is sure to
// stay: there the drawing fills the middle 70 %, on its tile's colour to the
// edges.
const Icons = [
    { src: 'icon-192.png', size: 192, purpose: 'any' },
    { src: 'icon-512.png', size: 512, purpose: 'any' },
    { src: 'icon-maskable-512.png', size: 512, purpose: 'maskable' },
];
const MaskableShare = 0.7;

function renderIcon(svgPath, output, { size, purpose }) {
    const rsvg = process.env.RSVG_CONVERT ?? 'rsvg-convert';
    if (purpose !== 'maskable') {
        execFileSync(rsvg, ['--width', size, '--height', size, '--output', output, svgPath]);
        return;
    }
    const tile = readFileSync(svgPath, 'utf8').match(/<rect[^>]*fill="(#[0-9a-fA-F]+)"/)[1];
    const drawn = Math.round(size * MaskableShare), margin = (size - drawn) / 2;
    execFileSync(rsvg, ['--width', drawn, '--height', drawn, '--page-width', size, '--page-height', size,
                        '--left', margin, '--top', margin, '--background-color', tile, '--output', output, svgPath]);
}

// Writes the site into `dir`: `page(parts)` is the page with the given
// policy and app parts, `inline(text, tag)` makes a text safe inside that
// element. The app's colours are the window's face, as the design gives it.
export function writeSite(dir, { title, faceColour, iconPath, page, inline }) {
    rmSync(dir, { recursive: true, force: true });
    mkdirSync(dir, { recursive: true });
    for (const icon of Icons)
        renderIcon(iconPath, join(dir, icon.src), icon);

    const register = readFileSync(new URL('register.js', import.meta.url), 'utf8');
    const maskable = Icons.find(icon => icon.purpose === 'maskable');
    writeFileSync(join(dir, 'index.html'), page({
        policy: SitePolicy,
        app: [
            '',
            '<link rel="manifest" href="manifest.webmanifest">',
            `<link rel="apple-touch-icon" href="${maskable.src}">`,
            `<script>\n${inline(register, 'script')}</script>`,
        ].join('\n'),
    }));
    writeFileSync(join(dir, 'manifest.webmanifest'), JSON.stringify({
        name: title,
        short_name: ShortName,
        lang: 'cs',
        start_url: './',
        scope: './',
        display: 'standalone',
        theme_color: faceColour,
        background_color: faceColour,
        icons: Icons.map(({ src, size, purpose }) => ({ src, sizes: `${size}x${size}`, type: 'image/png', purpose })),
    }, null, 2) + '\n');

    // The worker keeps these files, in a cache named by their bytes.
    const files = ['index.html', 'manifest.webmanifest', ...Icons.map(icon => icon.src)];
    const hash = createHash('sha256');
    for (const file of files) {
        const bytes = readFileSync(join(dir, file));
        hash.update(`${file}\0${bytes.length}\0`).update(bytes);
    }
    const worker = readFileSync(new URL('worker.js', import.meta.url), 'utf8')
        .replace('{{build}}', hash.digest('hex').slice(0, 16))
        .replace('{{files}}', JSON.stringify(files));
    writeFileSync(join(dir, 'sw.js'), worker);
}
