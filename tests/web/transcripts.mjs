// What the page must say in each language, from the files the desktop's tests
// read too: the transcripts of whole runs (tests/words/transcripts/LL.txt) and
// the catalogues' translations (po/LL.po).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

const sources = new URL('../../', import.meta.url);

// The runs of a transcript by heading ("er = 4, 0 S/m, 120 mm"): the
// sentences said, in order, and the picture's description at the end.
export function transcript(tag) {
    const runs = {};
    let run = null;
    for (const line of readFileSync(new URL(`tests/words/transcripts/${tag}.txt`, sources), 'utf8').split('\n')) {
        if (line.startsWith('# '))
            runs[line.slice(2)] = run = { sentences: [], description: null };
        else if (line.startsWith('= '))
            run.description = line.slice(2);
        else if (line)
            run.sentences.push(line);
    }
    return runs;
}

// The runs the transcripts tell, as the rows checked in the window's groups
// (permittivity, conductivity, thickness) and the radio buttons of those rows.
export const TranscriptRuns = [
    { heading: 'er = 4, 0 S/m, 120 mm', rows: [2, 0, 8], radios: ['RadioButton3', 'RadioButton6', 'RadioButton23'] },
    { heading: 'er = 16, 0 S/m, 120 mm', rows: [4, 0, 8], radios: ['RadioButton5', 'RadioButton6', 'RadioButton23'] },
];

// Each announcement is made of the transcript's sentences, whole, in their
// order, every one at most once: the pacing may leave out news that newer
// news replaced, but says nothing else. The first and the last sentence (the
// slab, the run's end) are always said.
export function checkMadeOfSentences(announcements, sentences, who) {
    let next = 0;
    const said = [];
    for (const text of announcements) {
        for (let rest = text; rest;) {
            const found = sentences.findIndex((sentence, i) => i >= next && rest.startsWith(sentence));
            assert.ok(found >= 0, `${who}: not the transcript's sentences in its order: "${rest}" in "${text}"\n` +
                                  `transcript:\n${sentences.join('\n')}`);
            said.push(found);
            next = found + 1;
            rest = rest.slice(sentences[found].length).trimStart();
        }
    }
    assert.equal(said[0], 0, `${who}: the slab is said first`);
    assert.equal(said.at(-1), sentences.length - 1, `${who}: the run's end is said last`);
}

// A catalogue's translation of a text without context, or the text itself
// where it has none (as the program's Tr). The catalogues are written without
// wrapping: each msgid and msgstr on a line of its own.
export function translated(tag, text) {
    const lines = readFileSync(new URL(`po/${tag}.po`, sources), 'utf8').split('\n');
    const at = lines.findIndex((line, i) => line === `msgid ${JSON.stringify(text)}` && !lines[i - 1]?.startsWith('msgctxt'));
    assert.ok(at >= 0, `po/${tag}.po has no "${text}"`);
    const translation = JSON.parse(lines[at + 1].replace(/^msgstr /, ''));
    return translation || text;
}
