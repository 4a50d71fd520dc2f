// Which chunks of the preview (see preview-blocks.js) show their blocks: those
// within a screen and a half of the view. The others stand in with their height,
// so a long document costs the engine's styles and layout a few screens of
// blocks instead of all of them. They are checked once per frame after a scroll
// or a change of size or chunks: an intersection observer measured every chunk
// at every frame, 3 ms more per frame with the 2,000 chunks of a 10 MB document.

const CHUNK_CLASS = 'preview-chunk';
const CHUNK_SELECTOR = `.${CHUNK_CLASS}`;
const FAR = 'far';
const NEAR_SCREENS = 1.5;

let scroller = null;
let content = null;
// The chunks showing their blocks: the only ones that can have gone far.
const shown = new Set();
let checkPending = false;

export const isChunk = (node) => node.nodeType === Node.ELEMENT_NODE && node.classList.contains(CHUNK_CLASS);

/**
 * Shows the blocks of `chunk`. One above the view pushes what is on screen
 * down by what its height differs from its stand-in's: the view is moved by as
 * much, so that what the reader sees stays where it was.
 */
function showChunk(chunk) {
  if (!chunk.classList.contains(FAR)) return false;
  const before = chunk.getBoundingClientRect();
  chunk.classList.remove(FAR);
  shown.add(chunk);
  if (before.bottom <= scroller.getBoundingClientRect().top) {
    scroller.scrollTop += chunk.getBoundingClientRect().height - before.height;
  }
  return true;
}

function hideChunk(chunk, height) {
  chunk.style.setProperty('--chunk-height', `${height}px`);
  chunk.classList.add(FAR);
  shown.delete(chunk);
}

/** A new, empty chunk: showing its blocks, or hidden behind a stand-in `height` px high if given. */
export function createChunk(height = null) {
  const chunk = document.createElement('div');
  chunk.className = CHUNK_CLASS;
  if (height !== null) hideChunk(chunk, height);
  return chunk;
}

/**
 * Shows the chunks near the view now, without waiting for the check at the next
 * frame (after a scroll by script); returns how many it showed.
 */
export function showChunksInView() {
  // An array: a live list of the children walks them again for each look-up far from the last.
  const chunks = content ? [...content.children] : [];
  if (chunks.length === 0) return 0; // asking for the view would lay the page out for nothing
  const view = scroller.getBoundingClientRect();
  if (view.height === 0) return 0; // the preview is hidden: checked once it shows
  const reach = view.height * NEAR_SCREENS;
  let low = 0;
  let high = chunks.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (chunks[middle].getBoundingClientRect().bottom < view.top - reach) low = middle + 1;
    else high = middle;
  }
  let count = 0;
  for (let i = low; i < chunks.length && chunks[i].getBoundingClientRect().top <= view.bottom + reach; i++) {
    if (showChunk(chunks[i])) count++;
  }
  return count;
}

/** Hides the shown chunks that are far from the view now, and shows those near it. */
function checkChunks() {
  checkPending = false;
  const view = scroller.getBoundingClientRect();
  if (view.height === 0) return; // the preview is hidden: checked again once it shows
  const reach = view.height * NEAR_SCREENS;
  // All measured before any is hidden: each hiding would have the next measure lay the page out again.
  const far = [];
  for (const chunk of shown) {
    if (!chunk.isConnected) {
      shown.delete(chunk);
      continue;
    }
    const box = chunk.getBoundingClientRect();
    if (box.bottom < view.top - reach || box.top > view.bottom + reach) far.push([chunk, box.height]);
  }
  for (const [chunk, height] of far) hideChunk(chunk, height);
  showChunksInView();
}

function checkChunksSoon() {
  if (checkPending) return;
  checkPending = true;
  requestAnimationFrame(checkChunks);
}

// New chunks arrive hidden; those near the view show before the next paint. Not
// at once: measuring where they are would lay the page out in the task that put
// them in, on top of the layout the frame does anyway.
function onMutations(records) {
  for (const record of records) {
    for (const node of record.removedNodes) shown.delete(node);
    for (const node of record.addedNodes) {
      if (isChunk(node) && node.isConnected && !node.classList.contains(FAR)) shown.add(node);
    }
  }
  checkChunksSoon();
}

/** Starts watching the chunks of `content`, shown in the scrolling element `view`. */
export function watchChunks(view, documentContainer) {
  scroller = view;
  content = documentContainer;
  scroller.addEventListener('scroll', checkChunksSoon, { passive: true });
  // The view shown or resized, or chunks grown or shrunk by an edit, bring others near or far.
  const resizes = new ResizeObserver(checkChunksSoon);
  resizes.observe(view);
  resizes.observe(documentContainer);
  new MutationObserver(onMutations).observe(documentContainer, { childList: true });
}

/**
 * Scrolls the preview to put `element` (inside it) at the top: smoothly if asked
 * and its blocks were showing, at once if they were hidden, since the stand-ins
 * it would pass change height as they show.
 */
export function scrollPreviewTo(element, { smooth = false } = {}) {
  const chunk = element.closest(CHUNK_SELECTOR);
  const hidden = chunk?.classList.contains(FAR) ?? false;
  if (hidden) showChunk(chunk);
  element.scrollIntoView({ block: 'start', behavior: smooth && !hidden ? 'smooth' : 'auto' });
}
