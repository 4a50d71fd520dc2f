// The Word packager and the ZIP library it packs with are plain scripts of their
// own. They load in the background once the interface has started, so start-up
// does not parse them; a Word export waits for them if they are still on their way.
const PACKAGER_SCRIPTS = ['/vendor/jszip.min.js', '/vendor/html-docx.js'];
const BACKGROUND_LOAD_DELAY_MS = 1500;

let loading = null;

function addScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = () => resolve();
    script.onerror = () => reject(new Error(`${src} did not load`));
    document.head.append(script);
  });
}

/** Loads the packager's scripts once, in order; a failed load may be tried again later. */
export function loadWordPackager() {
  loading ??= PACKAGER_SCRIPTS.reduce((previous, src) => previous.then(() => addScript(src)), Promise.resolve()).catch(
    (failure) => {
      loading = null;
      throw failure;
    },
  );
  return loading;
}

/** Starts loading the packager a little after start-up. */
export function preloadWordPackager() {
  setTimeout(() => loadWordPackager().catch(() => {}), BACKGROUND_LOAD_DELAY_MS);
}
