// What the page's address may ask for: steps-per-second=N, another pace for
// the runs; and test, with steps=N for shorter runs, the tests' hooks.
import { installTestHooks } from './test_hooks.mjs';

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
