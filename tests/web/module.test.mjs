// The shipped module's words in one language (FDTD_LANGUAGE), under node with
// no page around it: the bytes the page carries, inflated as the page inflates
// them, and whole runs of the transcripts (er = 4 and er = 16, 0 S/m, 120 mm,
// each from a fresh module) as fast as the machine allows, told as the page
// tells them: after every slice of steps, and when what is held back comes
// due. The announcements are made of the transcript's sentences in their
// order, and the last description is the transcript's; so the page's face
// says what the desktop's says (tests/words/transcript_test.cpp).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { inflateRawSync } from 'node:zlib';
import { TranscriptRuns, checkMadeOfSentences, transcript } from './transcripts.mjs';

const webDir = resolve(process.env.FDTD_WEB_DIR ?? 'build-web');
const tag = process.env.FDTD_LANGUAGE ?? 'en';
const create = createRequire(import.meta.url)(join(webDir, 'fdtd_core.js'));
const page = readFileSync(join(webDir, 'fdtd_slab.html'), 'utf8');
const wasmBinary = inflateRawSync(Buffer.from(page.match(/const fdtdModuleDeflated = '([A-Za-z0-9+/=]*)';/)[1], 'base64'));
const languageTags = Object.keys(JSON.parse(page.match(/<script type="application\/json" id="PageTexts">(.*?)<\/script>/s)[1]));

// `text` in the module's text buffer, and `call` of its length.
function withText(core, text, call) {
    const bytes = new TextEncoder().encode(text);
    core.HEAPU8.set(bytes, core._fdtd_text(bytes.length));
    return call(bytes.length);
}

async function tellRun(rows) {
    const core = await create({ wasmBinary });
    assert.equal(withText(core, tag, length => core._fdtd_set_language(length)), languageTags.indexOf(tag),
                 `the module's language ${tag}, as the page's languages are ordered`);
    assert.equal(withText(core, '0', length => core._fdtd_set_steps_per_second(length)), 1);
    const announcements = [];
    let description = null;
    const tell = () => {
        const wait = core._fdtd_tell_words();
        const announcement = core.UTF8ToString(core._fdtd_told_announcement());
        const described = core.UTF8ToString(core._fdtd_told_description());
        if (announcement)
            announcements.push(announcement);
        if (described)
            description = described;
        return wait;
    };
    core._fdtd_start(...rows);
    tell();
    while (core._fdtd_runs_in_progress() > 0) {
        core._fdtd_advance(8);
        tell();
    }
    for (let wait = tell(); wait >= 0; wait = tell())
        await sleep(Math.ceil(wait));
    return { announcements, description, steps: core._fdtd_test_steps_done() };
}

for (const { heading, rows } of TranscriptRuns) {
    test(`${tag}: the words of a whole run at ${heading}`, async () => {
        const expected = transcript(tag)[heading];
        const { announcements, description, steps } = await tellRun(rows);
        console.log(`${tag}, ${heading}: ${steps} steps, ${announcements.length} announcements\n` +
                    announcements.map(text => `  ${text}`).join('\n'));
        assert.equal(steps, 60001);
        checkMadeOfSentences(announcements, expected.sentences, `${tag}, ${heading}`);
        assert.equal(description, expected.description);
    });
}
