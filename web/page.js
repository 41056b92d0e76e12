// The page's side of the program: it wires the designed controls to the
// module, takes the module's runs a slice at a time between the page's own
// events, shows the picture at the display's pace and reports errors. What a
// run does, and which run takes the next step, the module decides.
'use strict';

(async function () {
    // Without WebAssembly, or with a module that does not start, nothing here
    // can work: the window gives its place to a message that says why.
    function cannotRun() {
        document.getElementById('Form1').hidden = true;
        document.getElementById('NoWebAssembly').hidden = false;
    }
    if (typeof WebAssembly !== 'object') {
        cannotRun();
        return;
    }

    // RunControl's outcomes that ask for more (run/run_control.h): steps left,
    // an error to show. (Steps that the pace holds back wait for a later frame.)
    const Running = 1, Failed = 2;
    // How long one slice of steps may take: short enough that a click or a key
    // waits at most this long.
    const SliceMilliseconds = 8;

    const image = document.getElementById('Image1');
    const imageView = document.getElementById('Image1View');
    const start = document.getElementById('Button1');
    const konec = document.getElementById('Button2');
    const groups = [...document.querySelectorAll('#Form1 fieldset')];
    const dialog = document.getElementById('ErrorDialog');

    // The layout (page.css) and the window's scale, chosen afresh whenever the
    // browser's window, its zoom, the screen's pixel ratio or the pointer
    // changes. The designed window fills the browser's window, scaled as a
    // whole, where its captions stay at least MinCaptionPixels and the pointer
    // is fine; elsewhere the narrow layout takes over. The window's own size
    // (innerWidth/innerHeight) decides, scroll bar included, so that the narrow
    // layout's scroll bar does not flip the choice back and forth.
    const MinCaptionPixels = 9;
    const root = document.documentElement;
    const form = document.getElementById('Form1');
    const designWidth = parseFloat(form.style.getPropertyValue('--width'));
    const designHeight = parseFloat(form.style.getPropertyValue('--height'));
    const designCaptionPixels = parseFloat(getComputedStyle(form).fontSize);
    const coarsePointer = matchMedia('(pointer: coarse)');
    let ratioWatch = null;
    function fitToWindow() {
        const ratio = window.devicePixelRatio || 1;
        const scale = Math.min(window.innerWidth / designWidth, window.innerHeight / designHeight);
        const narrow = coarsePointer.matches || scale * designCaptionPixels < MinCaptionPixels;
        const layout = narrow ? 'narrow' : 'designed';
        if (root.dataset.layout !== layout) {
            root.dataset.layout = layout;
            layOutGroupsAnew();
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
        updatePictureView();
        // The ratio changes with the zoom and from one screen to another.
        ratioWatch?.removeEventListener('change', fitToWindow);
        ratioWatch = matchMedia(`(resolution: ${ratio}dppx)`);
        ratioWatch.addEventListener('change', fitToWindow);
    }
    // WebKit (WebKitGTK 2.50) may keep a group's radio buttons where its
    // caption pushed them before the caption left the flow for its designed
    // place: 10 px low, over the group's bottom edge, in one page load of
    // three. The groups laid out anew take their places; focus stays.
    function layOutGroupsAnew() {
        const focused = document.activeElement;
        for (const group of groups) {
            group.style.display = 'none';
            void group.offsetWidth;
            group.style.removeProperty('display');
        }
        if (focused !== document.activeElement)
            focused?.focus({ preventScroll: true });
    }
    // The view over the picture (updatePictureView), from when the module is there.
    let viewContext = null, viewPicture = null;
    window.addEventListener('resize', fitToWindow);
    coarsePointer.addEventListener('change', fitToWindow);
    fitToWindow();

    let core;
    try {
        core = await createFdtdModule({
            wasmBinary: Uint8Array.from(atob(fdtdModuleBytes), c => c.charCodeAt(0)),
        });
    } catch (error) {
        cannotRun();
        throw error;
    }

    // The picture, read straight out of the module's memory, which never grows.
    // At each frame the module brings the canvas's pixels up to date and names
    // the parts that changed since the last; only those are put into the canvas.
    // Until the first frame the canvas is clear, and the window shows through.
    const context = image.getContext('2d');
    const pictureWidth = core._fdtd_picture_width(), pictureHeight = core._fdtd_picture_height();
    const picture = new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer, core._fdtd_picture_rgba(),
                                                        pictureWidth * pictureHeight * 4), pictureWidth, pictureHeight);
    let shownVersion = 0, framesShown = 0;
    function showPicture() {
        const version = core._fdtd_picture_version();
        if (version === shownVersion)
            return;
        // Per part: left, top, width and height in the picture, then in the view.
        const count = core._fdtd_show_picture();
        const parts = new Int32Array(core.HEAPU8.buffer, core._fdtd_shown_parts(), 8 * count);
        for (let i = 0; i < parts.length; i += 8) {
            context.putImageData(picture, 0, 0, parts[i], parts[i + 1], parts[i + 2], parts[i + 3]);
            if (viewPicture)
                viewContext.putImageData(viewPicture, 0, 0, parts[i + 4], parts[i + 5], parts[i + 6], parts[i + 7]);
        }
        shownVersion = version;
        ++framesShown;
        // The view stays hidden until there is a picture to show.
        if (viewPicture && imageView.hidden)
            imageView.hidden = false;
    }

    // Below one device pixel per picture pixel the browser would drop or blend
    // the picture's rows and columns, and its one-pixel lines with them. There
    // the module reduces the picture to the device pixels Image1 covers, each
    // taking the darkest of the picture's pixels under it, and a second canvas
    // over Image1 shows that, scaled up to Image1's place. Image1 keeps the
    // picture's own pixels. Called after every change of scale or layout.
    function updatePictureView() {
        if (!viewContext)
            return;
        const devicePixels = image.getBoundingClientRect().width * (window.devicePixelRatio || 1) / pictureWidth;
        if (devicePixels >= 1 - 1e-4) {
            if (viewPicture) {
                core._fdtd_set_view_size(0, 0);
                viewPicture = null;
                imageView.hidden = true;
            }
            return;
        }
        const width = Math.max(1, Math.floor(pictureWidth * devicePixels));
        const height = Math.max(1, Math.floor(pictureHeight * devicePixels));
        if (viewPicture?.width === width && viewPicture.height === height)
            return;
        core._fdtd_set_view_size(width, height);
        imageView.width = width;
        imageView.height = height;
        viewPicture = new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer, core._fdtd_view_rgba(), width * height * 4),
                                    width, height);
        viewContext.putImageData(viewPicture, 0, 0);
        // Clear, as Image1, until the first frame.
        imageView.hidden = shownVersion === 0;
    }
    viewContext = imageView.getContext('2d');
    new ResizeObserver(updatePictureView).observe(image);

    // The canvas makes its store on the first image put into it: a clear pixel
    // now, so that the first frame of a run is not the longest task of all.
    context.putImageData(new ImageData(1, 1), 0, 0);
    // During a run the display's frames set the rhythm. Each animation frame
    // shows the newest picture and starts the slices of steps; the slices
    // follow one another as messages, which the browser does not hold back as
    // it does timers, with its own events in between, and stop a little before
    // the next frame is due, so that the frame finds the main thread free, or
    // when the run's pace (run/run_pace.h) allows no more steps before it. A
    // steady stream of messages crowds the frames out: Firefox then shows one
    // frame in five (bench/README.md). The first slice after a frame always
    // takes a quarter of a frame, so that a run goes on where frames cost most
    // of their time.
    //
    // In a hidden tab the browser gives no animation frames, and a run waits:
    // it goes on from the same step, with the newest picture, when the page is
    // shown again.
    const DisplayFrame = 1000 / 60;  // ms, until the browser's frames tell
    const FrameRoom = 2;  // ms left free before a frame is due
    let frameAt = 0, frameInterval = DisplayFrame, firstSliceOfFrame = false;
    let frameAsked = false;
    // The display's frame interval: the lower quarter of the last intervals
    // between consecutive frames, as a slow frame now and then doubles one.
    const recentIntervals = [];
    function noteFrame(time) {
        const interval = time - frameAt;
        frameAt = time;
        if (interval <= 0 || interval > 4 * DisplayFrame)
            return;
        recentIntervals.push(interval);
        if (recentIntervals.length > 16)
            recentIntervals.shift();
        const sorted = [...recentIntervals].sort((a, b) => a - b);
        frameInterval = sorted[sorted.length >> 2];
    }
    function onFrame(time) {
        frameAsked = false;
        noteFrame(time);
        showPicture();
        firstSliceOfFrame = true;
        if (core._fdtd_runs_in_progress() > 0 && !dialog.open && !document.hidden) {
            askForFrame();
            askForSlice();
        }
    }
    // Some browsers still give a hidden tab a frame a second; the run waits
    // all the same, and its frames start again when the page shows.
    document.addEventListener('visibilitychange', () => {
        if (!document.hidden && core._fdtd_runs_in_progress() > 0 && !dialog.open)
            askForFrame();
    });
    function askForFrame() {
        if (!frameAsked) {
            frameAsked = true;
            requestAnimationFrame(onFrame);
        }
    }

    const slices = new MessageChannel();
    let sliceAsked = false;
    function askForSlice() {
        if (!sliceAsked && !dialog.open) {
            sliceAsked = true;
            slices.port2.postMessage(null);
        }
    }
    slices.port1.onmessage = () => {
        sliceAsked = false;
        if (dialog.open || document.hidden)
            return;
        const due = frameAt + frameInterval - Math.min(FrameRoom, frameInterval / 4);
        let left = due - performance.now();
        if (firstSliceOfFrame)
            left = Math.max(left, frameInterval / 4);
        firstSliceOfFrame = false;
        // Past that, the next frame starts the next slices.
        if (left > 0)
            act(core._fdtd_advance(Math.min(SliceMilliseconds, left), Number.MAX_SAFE_INTEGER));
    };

    // The last frame of a run is shown at the next animation frame, as every
    // other; a run that waits for its pace goes on at that frame.
    function act(outcome) {
        askForFrame();
        if (outcome === Running)
            askForSlice();
        else if (outcome === Failed)
            showError(core.UTF8ToString(core._fdtd_error()));
    }

    // The error's message in a modal box; nothing runs until it is closed, then
    // a run that the failed one interrupted goes on.
    function showError(message) {
        document.getElementById('ErrorMessage').textContent = message;
        dialog.showModal();
    }
    dialog.addEventListener('close', () => {
        if (core._fdtd_runs_in_progress() > 0)
            askForFrame();
    });

    function checkedRow(group) {
        return Number(group.querySelector('input:checked').value);
    }

    start.addEventListener('click', () => act(core._fdtd_start(...groups.map(checkedRow))));

    // The picture in words (words/field_narration.h), beside the runs: what they
    // tell, paced by the module, replaces the polite live region's text, and
    // the picture's description is rewritten at most once a second during a
    // run and at its end. Looked at from "Start" on, every WordsPollMs while a
    // run goes on, and when what still waits after it is due.
    const WordsPollMs = 100;
    const announcements = document.getElementById('Announcements');
    const imageDescription = document.getElementById('Image1Description');
    let wordsTimer = null;
    function tellWords() {
        wordsTimer = null;
        const running = core._fdtd_runs_in_progress() > 0;
        const wait = core._fdtd_tell_words();
        const text = core.UTF8ToString(core._fdtd_told_announcement());
        if (text)
            announcements.textContent = text;
        const description = core.UTF8ToString(core._fdtd_told_description());
        if (description)
            imageDescription.textContent = description;
        if (running || wait >= 0)
            wordsTimer = setTimeout(tellWords, running ? WordsPollMs : wait);
    }
    start.addEventListener('click', () => {
        clearTimeout(wordsTimer);
        tellWords();
    });

    konec.addEventListener('click', () => {
        core._fdtd_end();
        slices.port1.onmessage = null;
        form.hidden = true;
        document.getElementById('Ended').hidden = false;
    });

    // A key held down on a button clicks it once: browsers click again at
    // every auto-repeat of Enter (Space clicks when it is let go).
    document.addEventListener('keydown', event => {
        if (event.repeat && event.target instanceof HTMLButtonElement)
            event.preventDefault();
    }, true);

    // Another pace for the runs (run/run_pace.h) as text: N steps a second, 0
    // for as fast as the machine allows. Whether it was one.
    function setStepsPerSecond(given) {
        const text = core.HEAPU8.subarray(core._fdtd_text(), core._fdtd_text() + 32);
        const { read, written } = new TextEncoder().encodeInto(given, text);
        return read === given.length && core._fdtd_set_steps_per_second(written) === 1;
    }
    // From the page's address: steps-per-second=N.
    const query = new URLSearchParams(location.search);
    if (query.has('steps-per-second')) {
        const given = query.get('steps-per-second');
        if (!setStepsPerSecond(given))
            console.warn(`steps-per-second=${given}: not a whole number of steps a second from 1 up, or 0 for as ` +
                         `fast as the machine allows; the runs keep their pace of ` +
                         `${core._fdtd_steps_per_second()} steps a second`);
    }

    // For the page's tests (opened with ?test, and ?test&steps=N for shorter
    // runs): a fault planted into the next run, and what they check.
    if (query.has('test')) {
        const fields = { EField: 0, HField: 1, SimTime: 2, PulseWidth: 3 };
        if (query.has('steps'))
            core._fdtd_set_steps_per_run(Number(query.get('steps')));
        window.fdtdTest = {
            slab: () => ({ epsR: core._fdtd_slab(0), sigma: core._fdtd_slab(1),
                           slabTenths: core._fdtd_slab(2), slabEnd: core._fdtd_slab(3) }),
            plantFault: (field, cell, value) => core._fdtd_plant_fault(fields[field], cell, Number(value)),
            keepState: () => core._fdtd_keep_state(),
            restoreState: () => core._fdtd_restore_state(),
            stepsDone: () => core._fdtd_steps_done(),
            changingSteps: () => core._fdtd_changing_steps(),
            stepsPerSecond: () => core._fdtd_steps_per_second(),
            // From the next step on, as a test hurries the rest of a run it
            // needed at a pace.
            setStepsPerSecond: steps => setStepsPerSecond(String(steps)),
            runsInProgress: () => core._fdtd_runs_in_progress(),
            pictureVersion: () => core._fdtd_picture_version(),
            shownVersion: () => shownVersion,
            framesShown: () => framesShown,
        };
    }

    start.disabled = konec.disabled = false;
    document.documentElement.dataset.ready = '';
    performance.mark('fdtd-ready');
})();
