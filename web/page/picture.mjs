// The picture, read straight out of the module's memory. At each frame the
// module brings the canvas's pixels up to date and names the parts that
// changed since the last; only those are put into the canvas. Until the first
// frame the canvas is clear, and the window shows through.
export class Picture {
    // Image1 is as large as the module's picture (the design gives both).
    constructor(program, image, view) {
        this.program = program;
        this.image = image;
        this.view = view;
        this.context = image.getContext('2d');
        this.picture = new ImageData(program.pictureBytes(image.width, image.height), image.width, image.height);
        this.viewContext = view.getContext('2d');
        this.viewPicture = null;
        this.shownVersion = 0;
        this.framesShown = 0;
        // The canvas makes its store on the first image put into it: a clear
        // pixel now, so that the first frame of a run is not the longest task of all.
        this.context.putImageData(new ImageData(1, 1), 0, 0);
        new ResizeObserver(() => this.updateView()).observe(image);
    }

    // The newest frame, if the canvas does not show it yet.
    show() {
        const version = this.program.pictureVersion();
        if (version === this.shownVersion)
            return;
        const parts = this.program.showPicture();
        for (let i = 0; i < parts.length; i += 8) {
            this.context.putImageData(this.picture, 0, 0, parts[i], parts[i + 1], parts[i + 2], parts[i + 3]);
            if (this.viewPicture)
                this.viewContext.putImageData(this.viewPicture, 0, 0, parts[i + 4], parts[i + 5], parts[i + 6], parts[i + 7]);
        }
        this.shownVersion = version;
        ++this.framesShown;
        // The view stays hidden until there is a picture to show.
        if (this.viewPicture && this.view.hidden)
            this.view.hidden = false;
    }

    // Below one device pixel per picture pixel the browser would drop or blend
    // the picture's rows and columns, and its one-pixel lines with them. There
    // the module reduces the picture to the device pixels Image1 covers, each
    // taking the darkest of the picture's pixels under it, and a second canvas
    // over Image1 shows that, scaled up to Image1's place. Image1 keeps the
    // picture's own pixels. Called after every change of scale or layout.
    updateView() {
        const { width: pictureWidth, height: pictureHeight } = this.picture;
        const devicePixels = this.image.getBoundingClientRect().width * (window.devicePixelRatio || 1) / pictureWidth;
        if (devicePixels >= 1 - 1e-4) {
            if (this.viewPicture) {
                this.program.setViewSize(0, 0);
                this.viewPicture = null;
                this.view.hidden = true;
            }
            return;
        }
        const width = Math.max(1, Math.floor(pictureWidth * devicePixels));
        const height = Math.max(1, Math.floor(pictureHeight * devicePixels));
        if (this.viewPicture?.width === width && this.viewPicture.height === height)
            return;
        const bytes = this.program.setViewSize(width, height);
        this.view.width = width;
        this.view.height = height;
        this.viewPicture = new ImageData(bytes, width, height);
        this.viewContext.putImageData(this.viewPicture, 0, 0);
        // Clear, as Image1, until the first frame.
        this.view.hidden = this.shownVersion === 0;
    }
}
