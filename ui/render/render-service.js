import { applySplice, spliceInPlace } from './block-splice.js';
import { unpackBlocks } from './block-packing.js';
import { UNCHANGED, editBetween, joinChanges } from '../core/text-change.js';
import { wrapTables } from './table-wrappers.js';

// Runs conversions in a worker with a deadline. One conversion runs at a time;
// while it runs, only the newest waiting text is kept, since older ones would be
// replaced on screen at once anyway.

// The converter takes 1 to 2 s per MB in the page's engine, and up to 9 s per MB
// on a machine busy with other work: 10 s per MB keeps every ordinary document
// of up to 10 MB clear of the deadline, while pathological input is stopped.
const BASE_DEADLINE_MS = 3000;
const DEADLINE_MS_PER_MB = 10_000;

let worker = null;
let nextId = 1;
let running = null; // { id, text, resolve, timer }
let waiting = null; // { text, resolve }
// The last text converted, so an unchanged text (a tab shown again, an edit
// undone before the render) is neither sent nor converted again.
let lastText = null;
let lastTimedOut = null; // { timedOut, deadlineMs } when that text was stopped
// The bare conversion of lastText (an HTML string, or its blocks), kept for the
// exports: converting a large document again on the page takes seconds.
let lastBare = null;
let lastBareJoined = null;
// The block list the worker sent last, bare and wrapped for the preview, and
// the id of its request: the worker sends the next list as a change to it.
let blockList = null; // { id, bare, wrapped }
// The text last posted to the worker, which keeps it, and where the newest text
// changed since: the next text goes as an edit of it, not copied whole.
let posted = null;
let changeSincePosted = null;
// What the preview got for lastText, when its conversion succeeded.
let lastForPreview = null;
// The renders of texts shown before lastText, the one left last first: going back to another
// tab's document shows it without converting it again (a 5 MB document takes the worker 10 s,
// while the preview would show the document left).
let recentRenders = []; // { text, bare, forPreview }
const RECENT_RENDERS = 4;
const RECENT_RENDERS_MAX_LENGTH = 32 * 1024 * 1024;

/** How long the conversion of `text` may take before it is stopped, in milliseconds. */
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
  posted = null;
}

async function renderOnPage(text) {
  const { renderMarkdown } = await import('./markdown.js');
  try {
    return { html: renderMarkdown(text) };
  } catch (err) {
    return { error: err.message };
  }
}

/** Keeps the render of lastText among the recent ones, as another text takes its place. */
function keepLastRender() {
  if (lastForPreview === null) return;
  const kept = { text: lastText, bare: lastBare, forPreview: lastForPreview };
  let length = 0;
  recentRenders = [kept, ...recentRenders.filter((render) => render.text !== lastText)].filter(
    (render, index) => index < RECENT_RENDERS && (length += render.text.length) <= RECENT_RENDERS_MAX_LENGTH,
  );
}

/** The bare block list, to be changed in place: a recent render that holds it gets a copy first. */
function ownBareList() {
  for (const render of recentRenders) if (render.bare === blockList.bare) render.bare = blockList.bare.slice();
  return blockList.bare;
}

/** The recent render of `text`, taken from the list, or null. */
function takeRecentRender(text) {
  const index = recentRenders.findIndex((render) => render.text === text);
  return index === -1 ? null : recentRenders.splice(index, 1)[0];
}

function start(job) {
  if (job.text === lastText) {
    // The preview already shows what this text gives (or that it was stopped).
    running = { id: 0, ...job };
    finish(lastTimedOut ?? { unchanged: true });
    return;
  }
  // A text that is no edit of the last one: another document, perhaps one shown before.
  if (changeSincePosted === null) {
    keepLastRender();
    const recent = takeRecentRender(job.text);
    if (recent) {
      lastText = recent.text;
      lastTimedOut = null;
      lastBare = recent.bare;
      lastBareJoined = null;
      lastForPreview = recent.forPreview;
      job.resolve(recent.forPreview);
      return;
    }
  }
  try {
    worker ??= startWorker();
  } catch {
    // No worker support (e.g. a page opened from disk): convert on the page.
    running = { id: 0, ...job };
    renderOnPage(job.text).then(finish);
    return;
  }
  const id = nextId++;
  const deadlineMs = deadlineFor(job.text);
  const timer = setTimeout(() => {
    // The only way to stop a conversion is to stop its worker; a fresh one
    // loads at once, so the next edit does not wait for it.
    dropWorker();
    prepareConverter();
    finish({ timedOut: true, deadlineMs });
  }, deadlineMs);
  running = { id, timer, ...job };
  const base = blockList?.id ?? 0;
  if (posted !== null && changeSincePosted !== null) {
    worker.postMessage({ id, edit: editBetween(posted, job.text, changeSincePosted), base });
  } else {
    worker.postMessage({ id, text: job.text, base });
  }
  posted = job.text;
  changeSincePosted = UNCHANGED;
}

function finish(data) {
  const done = running;
  running = null;
  clearTimeout(done.timer);
  const result = withBlockList(done.id, data);
  lastText = done.text;
  lastTimedOut = result.timedOut ? result : null;
  const shown = forPreview(result);
  if (!result.unchanged) {
    lastBare = result.html ?? blockList?.bare ?? null;
    lastBareJoined = null;
    lastForPreview = lastBare === null ? null : shown;
  }
  done.resolve(shown);
  if (waiting) {
    const next = waiting;
    waiting = null;
    start(next);
  }
}

/** Keeps the block list a result gives or changes; the result with the list in full. */
function withBlockList(id, result) {
  if (result.blocks) {
    const { bare, wrapped } = unpackBlocks(result.blocks);
    blockList = { id, bare, wrapped };
    return { blocks: bare };
  } else if (result.splice) {
    const { bare: blocks, wrapped } = unpackBlocks(result.splice.blocks, blockList);
    const splice = { ...result.splice, blocks };
    blockList = {
      id,
      // Changed in place: lastBare goes with lastText.
      bare: spliceInPlace(ownBareList(), splice),
      // A new list: the preview keeps the one it shows, and compares the next with it.
      wrapped: applySplice(blockList.wrapped, { ...splice, blocks: wrapped }),
    };
    return { blocks: blockList.bare };
  } else if (!result.unchanged) {
    blockList = null;
  }
  return result;
}

function forPreview(result) {
  if (result.html !== undefined) return { ...result, html: wrapTables(result.html) };
  if (result.blocks) return { blocks: blockList.wrapped };
  return result;
}

/**
 * The bare HTML (tables unwrapped, as renderMarkdown gives it) of `text` when it is
 * the text converted last and that conversion succeeded; otherwise null.
 */
export function lastConversionOf(text) {
  if (text !== lastText || lastBare === null) return null;
  lastBareJoined ??= Array.isArray(lastBare) ? lastBare.join('') : lastBare;
  return lastBareJoined;
}

/** Starts the worker ahead of the first conversion, so the first edit renders without its start-up. */
export function prepareConverter() {
  try {
    worker ??= startWorker();
  } catch {
    // Conversions will fall back to the page.
  }
}

/**
 * Converts a document to preview HTML; resolves with { html }, { error } when the
 * conversion threw, { timedOut, deadlineMs } when it was stopped at its deadline,
 * { unchanged } when it is the text converted last, or { superseded } when a
 * newer text took its place before it started. `change` says where `text`
 * changed since the text of the call before (see core/text-change.js).
 */
export function convertForPreview(text, change = null) {
  changeSincePosted = joinChanges(changeSincePosted, change);
  return new Promise((resolve) => {
    if (running) {
      waiting?.resolve({ superseded: true });
      waiting = { text, resolve };
    } else {
      start({ text, resolve });
    }
  });
}
