// The page's side of the program: it fits the designed window to the screen,
// wires the controls to the module, takes the module's runs a slice at a time
// between the page's own events, shows the picture at the display's pace, puts
// the picture in words and reports errors. What a run does, and which run
// takes the next step, the module decides.
import { takeAddressLanguage, takeAddressOptions } from './address_options.mjs';
import { ErrorDialog } from './error_dialog.mjs';
import { fitToScreen } from './fit.mjs';
import { clickOncePerKeyPress } from './keys.mjs';
import { pageTexts } from './language.mjs';
import { Picture } from './picture.mjs';
import { loadProgram } from './program.mjs';
import { RunLoop } from './run_loop.mjs';
import { showTexts } from './texts.mjs';
import { Words } from './words.mjs';

const element = id => document.getElementById(id);

// The texts first, as the document is still being read: nothing of the page
// has been painted in another language (head.mjs).
const texts = pageTexts();
const language = takeAddressLanguage(texts);
showTexts(texts[language]);

// Without WebAssembly, or with a module that does not start, nothing here can
// work: the window gives its place to a message that says why.
function cannotRun() {
    element('Form1').hidden = true;
    element('NoWebAssembly').hidden = false;
}

async function main() {
    if (typeof WebAssembly !== 'object')
        return cannotRun();
    const form = element('Form1');
    let picture = null;
    fitToScreen(form, () => picture?.updateView());

    let program;
    try {
        program = await loadProgram();
    } catch (error) {
        cannotRun();
        throw error;
    }
    program.setLanguage(language);
    picture = new Picture(program, element('Image1'), element('Image1View'));
    const words = new Words(program, element('Announcements'), element('Image1Description'));
    const dialog = new ErrorDialog(element('ErrorDialog'), element('ErrorMessage'), () => runs.resume());
    const runs = new RunLoop(program, picture, {
        held: () => dialog.open,
        sliced: () => words.tell(),
        failed: message => dialog.show(message),
    });

    const groups = [...form.querySelectorAll('fieldset')];
    const start = element('Button1'), konec = element('Button2');
    // A run of the rows checked, on top of the runs in progress.
    start.addEventListener('click', () => {
        const outcome = program.start(groups.map(group => Number(group.querySelector('input:checked').value)));
        words.tell();
        runs.follow(outcome);
    });
    // Nothing runs or speaks any more, and the page says so.
    konec.addEventListener('click', () => {
        program.end();
        runs.stop();
        words.stop();
        form.hidden = true;
        element('Ended').hidden = false;
    });
    clickOncePerKeyPress();
    takeAddressOptions(program, picture);

    start.disabled = konec.disabled = false;
    document.documentElement.dataset.ready = '';
    performance.mark('fdtd-ready');
}

main();
