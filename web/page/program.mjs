// The module's functions the page calls (web/module.cpp), in one place: the
// runs, the picture in the module's memory, the words and the pace. What only
// the tests call is test_hooks.mjs's.

// RunControl's outcomes that ask for more (run/run_control.h): steps left, an
// error to show. (Steps that the pace holds back wait for a later frame.)
export const Running = 1, Failed = 2;

// The module, from the bytes inlined beside its factory (page.html), deflated
// at build time (assemble.mjs) and inflated here.
export async function loadProgram() {
    const deflated = Uint8Array.from(atob(fdtdModuleDeflated), c => c.charCodeAt(0));
    const inflated = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    const module = await createFdtdModule({ wasmBinary: new Uint8Array(await new Response(inflated).arrayBuffer()) });
    return new Program(module);
}

export class Program {
    constructor(module) {
        this.module = module;
    }

    // "Start" with the rows checked in the three groups.
    start(rows) { return this.module._fdtd_start(...rows); }
    // Steps of the innermost run for at most `milliseconds`, as the pace allows.
    advance(milliseconds) { return this.module._fdtd_advance(milliseconds); }
    // "Konec".
    end() { this.module._fdtd_end(); }
    error() { return this.module.UTF8ToString(this.module._fdtd_error()); }
    runsInProgress() { return this.module._fdtd_runs_in_progress(); }

    // The picture as Image1's canvas takes it, in the module's memory, which
    // never grows: bytes R, G, B, A, row by row.
    pictureBytes(width, height) {
        return new Uint8ClampedArray(this.module.HEAPU8.buffer, this.module._fdtd_picture_rgba(), width * height * 4);
    }
    // Counts the frames the runs drew.
    pictureVersion() { return this.module._fdtd_picture_version(); }
    // Brings the canvases' pixels up to date with the newest frame: the parts
    // that changed, eight numbers each (left, top, width and height in the
    // picture, then in the view).
    showPicture() {
        const count = this.module._fdtd_show_picture();
        return new Int32Array(this.module.HEAPU8.buffer, this.module._fdtd_shown_parts(), 8 * count);
    }
    // The picture reduced to width x height pixels, bytes as pictureBytes';
    // none at 0 x 0.
    setViewSize(width, height) {
        this.module._fdtd_set_view_size(width, height);
        return width * height === 0 ? null
            : new Uint8ClampedArray(this.module.HEAPU8.buffer, this.module._fdtd_view_rgba(), width * height * 4);
    }

    // The picture in words (words/narration_loop.h): what to put on the page
    // now, and the milliseconds until something held back is due (null: nothing waits).
    tellWords() {
        const wait = this.module._fdtd_tell_words();
        const text = at => this.module.UTF8ToString(at) || null;
        return { announcement: text(this.module._fdtd_told_announcement()),
                 description: text(this.module._fdtd_told_description()),
                 waitMs: wait >= 0 ? wait : null };
    }

    // Another pace for the runs (run/run_pace.h) as text: N steps a second, 0
    // for as fast as the machine allows. Whether it was one.
    setStepsPerSecond(text) {
        return this.#withText(text, length => this.module._fdtd_set_steps_per_second(length)) === 1;
    }
    stepsPerSecond() { return this.module._fdtd_steps_per_second(); }

    // The words and the error messages in the language of `tag` (one of the
    // page's); whether the module has it.
    setLanguage(tag) { return this.#withText(tag, length => this.module._fdtd_set_language(length)) >= 0; }

    // `call(length)` with `text` in the module's text buffer; -1 where it does
    // not fit there.
    #withText(text, call) {
        const bytes = new TextEncoder().encode(text);
        const at = this.module._fdtd_text(bytes.length);
        if (!at)
            return -1;
        this.module.HEAPU8.set(bytes, at);
        return call(bytes.length);
    }
}
