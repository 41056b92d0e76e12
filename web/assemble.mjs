// Writes the page: one HTML file with the module, the script, the styles and
// the icon inside, and the window's controls as the design gives them (title,
// places, captions, run length), from the design's own program at build time
// (design_json.cpp), in Czech as designed; beside it the same page in each
// other language, <output>.LL.html, with its texts in that language. Each
// holds the texts of every language, for ?lang= (page/head.mjs). Given a site
// folder, also the Czech page as an app to host there (site/site.mjs).
// Usage: node assemble.mjs <design.js> <module.js> <module.wasm> <page.html> <page.css> <page/main.mjs> <icon.svg>
//                          <output.html> [<site folder>]
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { deflateRawSync } from 'node:zlib';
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
// lie (no paths in it). The head's own script (page/head.mjs) beside it.
const bundle = async entry => (await build({
    entryPoints: [entry], absWorkingDir: dirname(entry), bundle: true, format: 'iife',
    minify: true, legalComments: 'none', charset: 'utf8', write: false,
})).outputFiles[0].text;
const script = await bundle(scriptPath);
const headScript = await bundle(join(dirname(scriptPath), 'head.mjs'));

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
// stacking and tab order, with the captions of a language (the radio
// buttons' are the same in every one). The buttons wait for the module.
const image = design.image;
const windowIn = ({ captions }) => [
    `<div id="Form1" style="--width:${design.width}px;--height:${design.height}px">`,
    `<canvas id="${image.name}" width="${image.width}" height="${image.height}" style="${place(image)}" role="img"` +
        ` aria-label="${escape(captions[image.name])}"` +
        ` aria-describedby="${image.name}Description"></canvas>`,
    // Over the picture where it is shown smaller than its pixels (page/picture.mjs).
    `<canvas id="${image.name}View" style="${place(image)}" aria-hidden="true" hidden></canvas>`,
    ...design.buttons.map(b => `<button type="button" id="${b.name}" style="${place(b)}" disabled>${escape(captions[b.name])}</button>`),
    ...design.groups.map(g => [
        `<fieldset id="${g.name}" style="${place(g)}">`,
        `<legend>${escape(captions[g.name])}</legend>`,
        ...g.radios.map((r, row) => radio(g.name, row, r)),
        '</fieldset>',
    ].join('\n')),
    '</div>',
].join('\n');

// The texts of every language by tag, Czech first, as the page reads them
// (page/language.mjs); Czech's are the design's own.
const languages = design.languages;
const czech = languages.find(language => language.tag === 'cs');
if (languages[0] !== czech || czech.title !== design.title)
    throw new Error('the design program gives no Czech texts of its own first');
const texts = Object.fromEntries(languages.map(({ tag, ...rest }) => [tag, rest]));

// The design's numbers that the styles use (page.css).
const designStyle = `:root { --face-colour: ${design.faceColour}; ` +
                    `--picture-width: ${design.picture.width}; --picture-height: ${design.picture.height}; }\n`;

// Nothing inlined may end its own element early.
const inline = (text, tag) => text.replace(new RegExp(`</${tag}`, 'gi'), `<\\/${tag}`);
const icon = 'data:image/svg+xml;base64,' + readFileSync(iconPath).toString('base64');
// The module deflated, as the page inflates it (page/program.mjs): zlib's
// stream without its header, the same bytes from the same module.
const wasm = deflateRawSync(readFileSync(wasmPath), { level: 9 });
const parts = {
    icon,
    style: inline(designStyle + readFileSync(stylePath, 'utf8'), 'style'),
    texts: inline(JSON.stringify(texts), 'script'),
    head: inline(headScript, 'script'),
    module: inline(readFileSync(modulePath, 'utf8'), 'script'),
    wasm: wasm.toString('base64'),
    script: inline(script, 'script'),
};
// The texts of the file's own language, written in place.
const partsIn = language => ({
    lang: language.tag,
    title: escape(language.title),
    window: windowIn(language),
    noJavaScript: escape(language.noJavaScript),
    noWebAssembly: escape(language.noWebAssembly),
    ended: escape(language.ended),
    ok: escape(language.ok),
});
const template = readFileSync(templatePath, 'utf8');
// The page in Czech, with the parts that differ from the file's (the policy,
// and the app's links), or in the language given.
const page = (more, language = czech) => template.replace(/\{\{(\w+)\}\}/g, (_, key) => {
    const all = { ...parts, ...partsIn(language), ...more };
    if (!(key in all))
        throw new Error(`unknown part {{${key}}} in ${templatePath}`);
    return all[key];
});

// Everything the file needs is inside it: it may ask for nothing else.
const FilePolicy = "default-src 'none'; img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline' 'wasm-unsafe-eval'";
for (const language of languages) {
    const output = language === czech ? outputPath : outputPath.replace(/(\.html)?$/, `.${language.tag}.html`);
    writeFileSync(output, page({ policy: FilePolicy, app: '' }, language));
}
if (siteDir)
    writeSite(siteDir, { title: design.title, faceColour: design.faceColour, iconPath, page, inline });
