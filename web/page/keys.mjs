// A key held down on a button clicks it once: browsers click again at every
// auto-repeat of Enter (Space clicks when it is let go).
export function clickOncePerKeyPress() {
    document.addEventListener('keydown', event => {
        if (event.repeat && event.target instanceof HTMLButtonElement)
            event.preventDefault();
    }, true);
}
