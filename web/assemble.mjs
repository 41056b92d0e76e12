// Writes the page: one HTML file with the module, the script, the styles and
// the icon inside, and the window's controls as the design in the module
// gives them (title, places, captions, run length). Given a site folder, also
// the same page as an app to host there (site/site.mjs).
// Usage: node assemble.mjs <module.js> <module.wasm> <page.html> <page.css> <page.js> <icon.svg> <output.html> [<site folder>]
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { writeSite } from './site/site.mjs';

const [modulePath, wasmPath, templatePath, stylePath, scriptPath, iconPath, outputPath, siteDir] = process.argv.slice(2);
if (!outputPath) {
    console.error('usage: node assemble.mjs <module.js> <module.wasm> <page.html> <page.css> <page.js> <icon.svg> <output.html> [<site folder>]');
    process.exit(2);
}

const createModule = createRequire(import.meta.url)(resolve(modulePath));
const wasm = readFileSync(wasmPath);
const core = await createModule({ wasmBinary: wasm });
const design = JSON.parse(core.UTF8ToString(core._fdtd_design()));

const escape = text => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
// Designed places as custom properties: the designed layout puts each control
// there, the narrow layout (page.css) lets the controls flow instead.
const place = ({ left, top, width, height }) => `--left:${left}px;--top:${top}px;--width:${width}px;--height:${height}px`;

// Radio captions sit right of the circle, inside the button's place.
const CircleWidth = 17;
function radio(group, row, { name, caption, left, top, width, height }) {
    const label = { left: left + CircleWidth, top, width: width - CircleWidth, height };
    return `<input type="radio" id="${name}" name="${group}" value="${row}" style="${place({ left, top, width, height })}"` +
           `${row === 0 ? ' checked' : ''}><label for="${name}" style="${place(label)}">${escape(caption)}</label>`;
}

// The controls in the order the window creates them, which is also their
// stacking and tab order. The buttons wait for the module.
const image = design.image;
const window = [
    `<div id="Form1" style="--width:${design.width}px;--height:${design.height}px">`,
    `<canvas id="${image.name}" width="${image.width}" height="${image.height}" style="${place(image)}" role="img"` +
        ` aria-label="${escape(image.caption)}"` +
        ` aria-describedby="${image.name}Description"></canvas>`,
    // Over the picture where it is shown smaller than its pixels (page.js).
    `<canvas id="${image.name}View" style="${place(image)}" aria-hidden="true" hidden></canvas>`,
    ...design.buttons.map(b => `<button type="button" id="${b.name}" style="${place(b)}" disabled>${escape(b.caption)}</button>`),
    ...design.groups.map(g => [
        `<fieldset id="${g.name}" style="${place(g)}">`,
        `<legend>${escape(g.caption)}</legend>`,
        ...g.radios.map((r, row) => radio(g.name, row, r)),
        '</fieldset>',
    ].join('\n')),
    '</div>',
].join('\n');

// Nothing inlined may end its own element early.
const inline = (text, tag) => text.replace(new RegExp(`</${tag}`, 'gi'), `<\\/${tag}`);
const icon = 'data:image/svg+xml;base64,' + readFileSync(iconPath).toString('base64');
const parts = {
    title: escape(design.title),
    icon,
    style: inline(readFileSync(stylePath, 'utf8'), 'style'),
    window,
    module: inline(readFileSync(modulePath, 'utf8'), 'script'),
    wasm: wasm.toString('base64'),
    script: inline(readFileSync(scriptPath, 'utf8'), 'script'),
};
const template = readFileSync(templatePath, 'utf8');
const page = more => template.replace(/\{\{(\w+)\}\}/g, (_, key) => {
    const all = { ...parts, ...more };
    if (!(key in all))
        throw new Error(`unknown part {{${key}}} in ${templatePath}`);
    return all[key];
});

// Everything the file needs is inside it: it may ask for nothing else.
const FilePolicy = "default-src 'none'; img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline' 'wasm-unsafe-eval'";
writeFileSync(outputPath, page({ policy: FilePolicy, app: '' }));
if (siteDir)
    writeSite(siteDir, { title: design.title, iconPath, page, inline });
