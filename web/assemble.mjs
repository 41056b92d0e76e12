// Writes the page: one HTML file with the module, the script, the styles and
// the icon inside, and the window's controls as the design gives them (title,
// places, captions, run length), from the design's own program at build time
// (design_json.cpp). Given a site folder, also the same page as an app to host
// there (site/site.mjs).
// Usage: node assemble.mjs <design.js> <module.js> <module.wasm> <page.html> <page.css> <page/main.mjs> <icon.svg>
//                          <output.html> [<site folder>]
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { writeSite } from './site/site.mjs';

const [designPath, modulePath, wasmPath, templatePath, stylePath, scriptPath, iconPath, outputPath, siteDir] =
    process.argv.slice(2);
if (!outputPath) {
    console.error('usage: node assemble.mjs <design.js> <module.js> <module.wasm> <page.html> <page.css> ' +
                  '<page/main.mjs> <icon.svg> <output.html> [<site folder>]');
    process.exit(2);
}

const design = JSON.parse(execFileSync(process.execPath, [designPath], { encoding: 'utf8' }));

// The page's modules joined into one script, smaller without their comments
// and with shorter names; the same bytes from the same sources wherever they
// lie (no paths in it).
const script = (await build({
    entryPoints: [scriptPath], absWorkingDir: dirname(scriptPath), bundle: true, format: 'iife',
    minify: true, legalComments: 'none', charset: 'utf8', write: false,
})).outputFiles[0].text;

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
    // Over the picture where it is shown smaller than its pixels (page/picture.mjs).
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

// The design's numbers that the styles use (page.css).
const designStyle = `:root { --face-colour: ${design.faceColour}; ` +
                    `--picture-width: ${design.picture.width}; --picture-height: ${design.picture.height}; }\n`;

// Nothing inlined may end its own element early.
const inline = (text, tag) => text.replace(new RegExp(`</${tag}`, 'gi'), `<\\/${tag}`);
const icon = 'data:image/svg+xml;base64,' + readFileSync(iconPath).toString('base64');
const wasm = readFileSync(wasmPath);
const parts = {
    title: escape(design.title),
    icon,
    style: inline(designStyle + readFileSync(stylePath, 'utf8'), 'style'),
    window,
    module: inline(readFileSync(modulePath, 'utf8'), 'script'),
    wasm: wasm.toString('base64'),
    script: inline(script, 'script'),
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
    writeSite(siteDir, { title: design.title, faceColour: design.faceColour, iconPath, page, inline });
