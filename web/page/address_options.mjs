// What the page's address may ask for: lang=LL, another language;
// steps-per-second=N, another pace for the runs; and test, with steps=N for
// shorter runs, the tests' hooks.
import { chooseLanguage } from './language.mjs';
import { installTestHooks } from './test_hooks.mjs';

// The language the page speaks, as head.mjs chose it: a lang= that names none
// of the page's languages leaves the file's own, with a warning.
export function takeAddressLanguage(texts) {
    const root = document.documentElement;
    const tags = Object.keys(texts);
    const { tag, refused } = chooseLanguage(location.search, root.lang, tags);
    if (refused !== null)
        console.warn(`lang=${refused}: not one of the page's languages (${tags.join(', ')}); the page keeps ` +
                     `its own, ${texts[tag].name} (${tag})`);
    return tag;
}

export function takeAddressOptions(program, picture) {
    const query = new URLSearchParams(location.search);
    if (query.has('steps-per-second')) {
        const given = query.get('steps-per-second');
        if (!program.setStepsPerSecond(given))
            console.warn(`steps-per-second=${given}: not a whole number of steps a second from 1 up, or 0 for as ` +
                         `fast as the machine allows; the runs keep their pace of ` +
                         `${program.stepsPerSecond()} steps a second`);
    }
    if (query.has('test'))
        installTestHooks(program, picture, query.get('steps'));
}
