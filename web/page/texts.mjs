// The page's texts in its language: the title, the captions (the radio
// buttons' are notation, the same in every language), the picture's name for
// assistive technology, and the page's own messages. The file is written with
// its own language's (assemble.mjs); these are put in place where the address
// asks for another.
const element = id => document.getElementById(id);

export function showTexts(texts) {
    document.title = texts.title;
    document.querySelector('main > h1').textContent = texts.title;
    for (const [name, caption] of Object.entries(texts.captions)) {
        const control = element(name);
        if (control instanceof HTMLCanvasElement)
            control.setAttribute('aria-label', caption);
        else if (control instanceof HTMLFieldSetElement)
            control.querySelector(':scope > legend').textContent = caption;
        else
            control.textContent = caption;
    }
    element('NoWebAssembly').textContent = texts.noWebAssembly;
    element('Ended').textContent = texts.ended;
    element('ErrorTitle').textContent = texts.title;
    element('ErrorOk').textContent = texts.ok;
}
