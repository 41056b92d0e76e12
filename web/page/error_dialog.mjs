// The error's message in a modal box; nothing runs while it is open, and once
// it is closed, `closed()`: a run that the failed one interrupted goes on.
export class ErrorDialog {
    constructor(dialog, message, closed) {
        this.dialog = dialog;
        this.message = message;
        dialog.addEventListener('close', closed);
    }

    get open() { return this.dialog.open; }

    show(message) {
        this.message.textContent = message;
        this.dialog.showModal();
    }
}
