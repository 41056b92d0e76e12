// The page's language: Czech, as the window was designed, whatever the
// browser's; another only where the address asks for it (?lang=LL), or the
// file is one written in it (fdtd_slab.LL.html). The file says its own in
// <html lang>, and its texts in every language in #PageTexts (assemble.mjs).

// A tag as people write it, "en", "EN", "en-GB", "en_GB", "de_DE.UTF-8": its
// primary subtag, if it is one of `tags`, or null; as the program's own
// ParseLanguage (texts/language.h) reads it.
export function languageOf(tag, tags) {
    const primary = tag.split(/[-_.@]/, 1)[0];
    if (primary.length < 2 || primary.length > 3 || (primary.length < tag.length && primary.length + 1 === tag.length))
        return null;
    if (!/^[A-Za-z]+$/.test(primary))
        return null;
    const lower = primary.toLowerCase();
    return tags.includes(lower) ? lower : null;
}

// The language the address asks for, or the file's own: `refused` is what
// ?lang= gave where it names none of `tags`.
export function chooseLanguage(search, fileLanguage, tags) {
    const query = new URLSearchParams(search);
    if (!query.has('lang'))
        return { tag: fileLanguage, refused: null };
    const given = query.get('lang');
    const tag = languageOf(given, tags);
    return { tag: tag ?? fileLanguage, refused: tag === null ? given : null };
}

// The texts of every language, by tag.
export function pageTexts() {
    return JSON.parse(document.getElementById('PageTexts').textContent);
}
