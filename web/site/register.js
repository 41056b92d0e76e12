// The hosted app's worker, which keeps the page for use offline. Registered
// once the page has loaded, so that the worker's downloads wait for the page.
if ('serviceWorker' in navigator)
    addEventListener('load', () => navigator.serviceWorker.register('sw.js'));
