// When the display's next frame is due, from the animation frames so far.
const DisplayFrame = 1000 / 60;  // ms, until the browser's frames tell

export class DisplayFrames {
    constructor() {
        this.at = 0;
        this.interval = DisplayFrame;
        this.recentIntervals = [];
    }

    // An animation frame began at `time`. The display's frame interval is the
    // lower quarter of the last intervals between consecutive frames, as a
    // slow frame now and then doubles one.
    note(time) {
        const interval = time - this.at;
        this.at = time;
        if (interval <= 0 || interval > 4 * DisplayFrame)
            return;
        this.recentIntervals.push(interval);
        if (this.recentIntervals.length > 16)
            this.recentIntervals.shift();
        const sorted = [...this.recentIntervals].sort((a, b) => a - b);
        this.interval = sorted[sorted.length >> 2];
    }

    get nextAt() { return this.at + this.interval; }
}
