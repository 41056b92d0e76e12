// During a run the display's frames set the rhythm. Each animation frame shows
// the newest picture and starts the slices of steps; the slices follow one
// another as messages, which the browser does not hold back as it does timers,
// with its own events in between, and stop a little before the next frame is
// due, so that the frame finds the main thread free, or when the run's pace
// (run/run_pace.h) allows no more steps before it. A steady stream of messages
// crowds the frames out: Firefox then shows one frame in five
// (bench/README.md). The first slice after a frame always takes a quarter of a
// frame, so that a run goes on where frames cost most of their time.
//
// In a hidden tab the browser gives no animation frames, and a run waits: it
// goes on from the same step, with the newest picture, when the page is shown
// again. While `held()` (the error's box is open) nothing runs.
import { DisplayFrames } from './display_frames.mjs';
import { Failed, Running } from './program.mjs';

// How long one slice of steps may take: short enough that a click or a key
// waits at most this long.
const SliceMilliseconds = 8;
const FrameRoom = 2;  // ms left free before a frame is due

export class RunLoop {
    // After each slice, `sliced()`; for an error, `failed(message)`.
    constructor(program, picture, { held, sliced, failed }) {
        Object.assign(this, { program, picture, held, sliced, failed });
        this.frames = new DisplayFrames();
        this.frameAsked = false;
        this.sliceAsked = false;
        this.firstSliceOfFrame = false;
        this.slices = new MessageChannel();
        this.slices.port1.onmessage = () => this.slice();
        // Some browsers still give a hidden tab a frame a second; the run
        // waits all the same, and its frames start again when the page shows.
        document.addEventListener('visibilitychange', () => {
            if (!document.hidden)
                this.resume();
        });
    }

    // Takes what "Start" or a slice gave. The last frame of a run is shown at
    // the next animation frame, as every other; a run that waits for its pace
    // goes on at that frame.
    follow(outcome) {
        this.askForFrame();
        if (outcome === Running)
            this.askForSlice();
        else if (outcome === Failed)
            this.failed(this.program.error());
    }

    // Runs in progress go on from the next frame.
    resume() {
        if (this.program.runsInProgress() > 0 && !this.held())
            this.askForFrame();
    }

    // "Konec": no slice runs any more.
    stop() {
        this.slices.port1.onmessage = null;
    }

    askForFrame() {
        if (!this.frameAsked) {
            this.frameAsked = true;
            requestAnimationFrame(time => this.frame(time));
        }
    }

    askForSlice() {
        if (!this.sliceAsked && !this.held()) {
            this.sliceAsked = true;
            this.slices.port2.postMessage(null);
        }
    }

    frame(time) {
        this.frameAsked = false;
        this.frames.note(time);
        this.picture.show();
        this.firstSliceOfFrame = true;
        if (this.program.runsInProgress() > 0 && !this.held() && !document.hidden) {
            this.askForFrame();
            this.askForSlice();
        }
    }

    slice() {
        this.sliceAsked = false;
        if (this.held() || document.hidden)
            return;
        const { interval } = this.frames;
        let left = this.frames.nextAt - Math.min(FrameRoom, interval / 4) - performance.now();
        if (this.firstSliceOfFrame)
            left = Math.max(left, interval / 4);
        this.firstSliceOfFrame = false;
        // Past that, the next frame starts the next slices.
        if (left <= 0)
            return;
        const outcome = this.program.advance(Math.min(SliceMilliseconds, left));
        this.sliced();
        this.follow(outcome);
    }
}
