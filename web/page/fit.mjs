// The layout (page.css) and the window's scale, chosen afresh whenever the
// browser's window, its zoom, the screen's pixel ratio or the pointer changes.
// The designed window fills the browser's window, scaled as a whole, where its
// captions stay at least MinCaptionPixels and the pointer is fine; elsewhere
// the narrow layout takes over. The window's own size (innerWidth/innerHeight)
// decides, scroll bar included, so that the narrow layout's scroll bar does not
// flip the choice back and forth.
const MinCaptionPixels = 9;

// Fits `form` now and at every change; `fitted` is called after each fit.
export function fitToScreen(form, fitted) {
    const root = document.documentElement;
    const groups = [...form.querySelectorAll('fieldset')];
    const designWidth = parseFloat(form.style.getPropertyValue('--width'));
    const designHeight = parseFloat(form.style.getPropertyValue('--height'));
    const designCaptionPixels = parseFloat(getComputedStyle(form).fontSize);
    const coarsePointer = matchMedia('(pointer: coarse)');
    let ratioWatch = null;

    function fit() {
        const ratio = window.devicePixelRatio || 1;
        const scale = Math.min(window.innerWidth / designWidth, window.innerHeight / designHeight);
        const narrow = coarsePointer.matches || scale * designCaptionPixels < MinCaptionPixels;
        const layout = narrow ? 'narrow' : 'designed';
        if (root.dataset.layout !== layout) {
            root.dataset.layout = layout;
            layOutAnew(groups);
        }
        if (narrow) {
            form.style.removeProperty('transform');
            form.style.removeProperty('left');
            form.style.removeProperty('top');
        } else {
            // Centred, on whole screen pixels.
            const snap = length => `${Math.round(length * ratio) / ratio}px`;
            form.style.left = snap((window.innerWidth - designWidth * scale) / 2);
            form.style.top = snap((window.innerHeight - designHeight * scale) / 2);
            form.style.transform = `scale(${scale})`;
        }
        fitted();
        // The ratio changes with the zoom and from one screen to another.
        ratioWatch?.removeEventListener('change', fit);
        ratioWatch = matchMedia(`(resolution: ${ratio}dppx)`);
        ratioWatch.addEventListener('change', fit);
    }
    window.addEventListener('resize', fit);
    coarsePointer.addEventListener('change', fit);
    fit();
}

// WebKit (WebKitGTK 2.50) may keep a group's radio buttons where its caption
// pushed them before the caption left the flow for its designed place: 10 px
// low, over the group's bottom edge, in one page load of three. The groups
// laid out anew take their places; focus stays.
function layOutAnew(groups) {
    const focused = document.activeElement;
    for (const group of groups) {
        group.style.display = 'none';
        void group.offsetWidth;
        group.style.removeProperty('display');
    }
    if (focused !== document.activeElement)
        focused?.focus({ preventScroll: true });
}
