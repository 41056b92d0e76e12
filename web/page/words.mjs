// The picture in words (words/narration_loop.h), driven as the desktop drives
// it: the module's narration loop is asked after every slice of steps and at
// "Start", and when what it holds back comes due, with no slice before; one
// timer waits for that. Its announcement replaces the polite live region's
// text, its description the picture's.
export class Words {
    constructor(program, announcements, description) {
        Object.assign(this, { program, announcements, description });
        this.timer = null;
        this.timerDue = 0;
        this.ended = false;
    }

    tell() {
        if (this.ended)
            return;
        const { announcement, description, waitMs } = this.program.tellWords();
        if (announcement)
            this.announcements.textContent = announcement;
        if (description)
            this.description.textContent = description;
        if (waitMs !== null)
            this.tellIn(waitMs);
    }

    // The timer stays unless what waits is due sooner.
    tellIn(milliseconds) {
        const due = performance.now() + milliseconds;
        if (this.timer !== null && this.timerDue <= due)
            return;
        clearTimeout(this.timer);
        this.timerDue = due;
        this.timer = setTimeout(() => {
            this.timer = null;
            this.tell();
        }, Math.ceil(milliseconds));
    }

    // "Konec": nothing more is said.
    stop() {
        clearTimeout(this.timer);
        this.ended = true;
    }
}
