// Run in the page's head, before anything of its body is there: where the
// address asks for another language than the file's, the page speaks it from
// the start (<html lang>), and nothing of the page is painted before the
// script has put its texts in place (main.mjs), which is over before the
// document has been read to its end.
import { chooseLanguage, pageTexts } from './language.mjs';

const root = document.documentElement;
const { tag } = chooseLanguage(location.search, root.lang, Object.keys(pageTexts()));
if (tag !== root.lang) {
    root.lang = tag;
    root.dataset.texts = 'pending';
    addEventListener('DOMContentLoaded', () => delete root.dataset.texts);
}
