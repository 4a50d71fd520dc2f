// Runs conversions in a worker with a deadline. One conversion runs at a time;
// while it runs, only the newest waiting text is kept, since older ones would be
// replaced on screen at once anyway.

const BASE_DEADLINE_MS = 3000;
const DEADLINE_MS_PER_MB = 1000;

let worker = null;
let nextId = 1;
let running = null; // { id, text, resolve, timer }
let waiting = null; // { text, resolve }

export function deadlineFor(text) {
  return BASE_DEADLINE_MS + Math.ceil((text.length / 1e6) * DEADLINE_MS_PER_MB);
}

function startWorker() {
  const w = new Worker(new URL('./preview-worker.js', import.meta.url), { type: 'module' });
  w.onmessage = ({ data }) => {
    if (running && data.id === running.id) finish(data);
  };
  w.onerror = (event) => {
    event.preventDefault();
    if (running) finish({ error: event.message || 'the conversion worker failed' });
    dropWorker();
  };
  return w;
}

function dropWorker() {
  worker?.terminate();
  worker = null;
}

async function renderOnPage(text) {
  const [{ renderMarkdown }, { wrapTables }] = await Promise.all([
    import('./markdown.js'),
    import('./table-wrappers.js'),
  ]);
  try {
    return { html: wrapTables(renderMarkdown(text)) };
  } catch (err) {
    return { error: err.message };
  }
}

function start(job) {
  try {
    worker ??= startWorker();
  } catch {
    // No worker support (e.g. a page opened from disk): convert on the page.
    running = { id: 0, ...job };
    renderOnPage(job.text).then(finish);
    return;
  }
  const id = nextId++;
  const timer = setTimeout(() => {
    dropWorker();
    const seconds = (deadlineFor(job.text) / 1000).toFixed(0);
    finish({ error: `the document took longer than ${seconds} s to convert and was stopped` });
  }, deadlineFor(job.text));
  running = { id, timer, ...job };
  worker.postMessage({ id, text: job.text });
}

function finish(result) {
  const done = running;
  running = null;
  clearTimeout(done.timer);
  done.resolve({ html: result.html, error: result.error });
  if (waiting) {
    const next = waiting;
    waiting = null;
    start(next);
  }
}

/** Starts the worker ahead of the first conversion, so the first edit renders without its start-up. */
export function prepareConverter() {
  try {
    worker ??= startWorker();
  } catch {
    // Conversions will fall back to the page.
  }
}

/** Converts a document to preview HTML; resolves with { html } or { error }. */
export function convertForPreview(text) {
  return new Promise((resolve) => {
    if (running) {
      waiting?.resolve({ superseded: true });
      waiting = { text, resolve };
    } else {
      start({ text, resolve });
    }
  });
}
