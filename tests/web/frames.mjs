// Frames as a person sees them: the animation frames in which something was
// put into a canvas. The functions marked "in the page" are sent into a page
// as they are (puppeteer's evaluate, WebDriver's execute script), so they use
// nothing from outside themselves.

// In the page: from now on, every put into a canvas is noted with the time of
// the animation frame it belongs to. An animation-frame callback of its own,
// asked for before the page asks for any, runs first in every frame and marks
// the frame's start; puts between two frames belong to the one before, which
// can only merge frames, never add one.
export function recordPuts() {
    const record = window.fdtdFrames = { shown: [], frameTime: null, started: performance.now() };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (record.frameTime !== null && record.shown.at(-1) !== record.frameTime)
            record.shown.push(record.frameTime);
        return put.apply(this, args);
    };
    const mark = time => {
        record.frameTime = time;
        requestAnimationFrame(mark);
    };
    requestAnimationFrame(mark);
}

// In the page: the times of the frames shown since recordPuts, in ms, and when
// the recording started.
export function recordedFrames() {
    return { shown: window.fdtdFrames.shown, started: window.fdtdFrames.started };
}

// In the page: clicks "Start" and notes, at each animation frame until no run
// is left, the steps done and those that changed the picture. Resolves with
// the notes and when the click came.
export function sampledRun() {
    return new Promise(done => {
        const samples = [];
        const sample = () => {
            samples.push({ at: performance.now(), steps: fdtdTest.stepsDone(), changing: fdtdTest.changingSteps() });
            if (fdtdTest.runsInProgress() > 0)
                requestAnimationFrame(sample);
            else
                done({ startedAt, samples });
        };
        const startedAt = performance.now();
        document.getElementById('Button1').click();
        requestAnimationFrame(sample);
    });
}

// In the page: the engine's ceiling, a bare canvas animation of the page's
// kind: a canvas of the picture's size, and at each animation frame one band
// of 32 columns of a 1017 x 601 picture changed and put into it, nothing else.
// Resolves after `milliseconds` with the frames it put, recorded as recordPuts
// does.
export function bareAnimation(milliseconds) {
    const Width = 1017, Height = 601, Band = 32;
    document.body.replaceChildren();
    const canvas = document.createElement('canvas');
    canvas.width = Width;
    canvas.height = Height;
    document.body.append(canvas);
    const context = canvas.getContext('2d');
    const picture = new ImageData(Width, Height);
    picture.data.fill(255);
    const shown = [];
    return new Promise(done => {
        let first = null, band = 0;
        const frame = time => {
            first ??= time;
            const left = (band++ * Band) % (Width - Band);
            for (let y = 0; y < Height; ++y)
                picture.data.fill(band % 2 ? 0 : 255, (y * Width + left) * 4, (y * Width + left + Band) * 4 - 1);
            context.putImageData(picture, 0, 0, left, 0, Band, Height);
            shown.push(time);
            if (time - first < milliseconds)
                requestAnimationFrame(frame);
            else
                done({ shown, started: first });
        };
        requestAnimationFrame(frame);
    });
}

const percentile = (sorted, share) => sorted[Math.min(sorted.length - 1, Math.floor(share * (sorted.length - 1)))];

// Frames shown per second, and the gaps between two shown frames (median,
// 95th percentile, longest), over the span from `from` (ms, on the page's
// clock) to the last frame shown.
export function frameFigures({ shown, started }, from = started) {
    const times = shown.filter(time => time >= from);
    const gaps = times.slice(1).map((time, i) => time - times[i]).sort((a, b) => a - b);
    const seconds = (times.at(-1) - from) / 1000;
    return {
        frames: times.length,
        perSecond: times.length / seconds,
        medianGap: percentile(gaps, 0.5),
        gap95: percentile(gaps, 0.95),
        longestGap: gaps.at(-1),
    };
}
