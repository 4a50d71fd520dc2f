import { convertForPreview, prepareConverter } from '../render/render-service.js';
import { translate } from '../core/i18n.js';
import { elementsIn } from '../core/elements-in.js';
import contentStyles from '../styles/preview-content.css?inline';
import { blockNodes, replaceBlock, showBlocks, showWholeHtml } from './preview-blocks.js';
import { forgetShownWhole, markShownWhole, shortenLongBlocks } from './long-blocks.js';
import { showChunksInView, watchChunks } from './chunk-visibility.js';
import { warmTextFaces } from './text-faces-warm-up.js';

export const PREVIEW_DEBOUNCE_MS = 150;
const ERROR_PREFIX = 'Error al renderizar: ';
// Long enough for the window's first frames to go out before the worker loads.
const WORKER_WARM_UP_DELAY_MS = 300;
const FACES_WARM_UP_DELAY_MS = 600;

let editor = null;
let preview = null; // the scroll container; its shadow root holds the document
let content = null; // the rendered document's container inside that root
let notice = null;
let staleSeconds = null; // the deadline shown in the notice while the preview is out of date
let shownBlocks = null; // the blocks on show, when the last render came as blocks
let shownPart = false; // those blocks are the part of a result that went in before a newer one came
let sourceBlocks = null; // those blocks as converted, long ones whole
let cutBlocks = new Map(); // the long blocks on show cut: index -> place among the long blocks
let renderTimer = null;
let syncingScroll = false;
// What the last render changed, told with "preview-updated": the top-level nodes
// put in, and whether a heading came or went; null when anything may have changed.
let lastChange = null;
const NO_CHANGE = Object.freeze({ inserted: [], headingsChanged: false });
const CONTENTS_HEADINGS = 'h1, h2, h3, h4';
const SYNC_PASSES = 3;

/** The element holding the rendered document (in the preview's own tree), or null before start-up. */
export function previewContent() {
  return content;
}

// Popovers and modal dialogs open in the window's top layer, above everything
// and out of the pane's reach, so a document may not open them.
function refuseToOpen(event) {
  if (event.type === 'command' || event.newState === 'open') event.preventDefault();
}

// The document lives in a shadow root of its own: its styles reach only that
// tree, and its named elements never become properties of the page's document.
function attachContentRoot() {
  const root = preview.attachShadow({ mode: 'open' });
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(contentStyles);
  root.adoptedStyleSheets = [sheet];
  root.addEventListener('beforetoggle', refuseToOpen, true);
  root.addEventListener('command', refuseToOpen, true);
  content = document.createElement('div');
  content.className = 'markdown-preview';
  root.append(content);
}

// WebKit takes a font face declared in a shadow tree into the whole page's fonts,
// where it could restyle the interface's own text: the document's are dropped.
function dropFontFaces(group) {
  const rules = group.cssRules;
  for (let i = rules.length - 1; i >= 0; i--) {
    if (rules[i] instanceof CSSFontFaceRule) group.deleteRule(i);
    else if (rules[i].cssRules) dropFontFaces(rules[i]);
  }
}

// Before the next style pass, which would register the faces. `nodes` are the
// top-level nodes put in, or null for the whole document.
function dropFontFacesIn(nodes) {
  for (const style of elementsIn(nodes, 'style', content)) if (style.sheet) dropFontFaces(style.sheet);
}

function showDocument(html) {
  showWholeHtml(content, html);
  dropFontFacesIn(null);
}

const holdsHeading = (node) =>
  node.nodeType === Node.ELEMENT_NODE && (node.matches(CONTENTS_HEADINGS) || node.querySelector(CONTENTS_HEADINGS) !== null);

/** What a change of the shown nodes is told as: the nodes put in, and whether a heading came, went or was renumbered. */
const changeOf = (inserted, removed, renumbered = false) => ({
  inserted,
  headingsChanged: renumbered || inserted.some(holdsHeading) || removed.some(holdsHeading),
});

function showError(message) {
  const paragraph = document.createElement('p');
  paragraph.setAttribute('style', 'color: var(--danger)');
  paragraph.textContent = ERROR_PREFIX + message;
  content.replaceChildren(paragraph);
  shownBlocks = null;
  cutBlocks = new Map();
}

/** Shows a rendered document; false when it was left part-way for a newer one (see showBlocks). */
async function showResult({ html, blocks }, overtaken) {
  if (!blocks) {
    showDocument(html);
    shownBlocks = null;
    cutBlocks = new Map();
    return true;
  }
  const shortened = shortenLongBlocks(blocks);
  cutBlocks = new Map();
  // The nodes taken out are not kept with what is shown: a long document left would stay in
  // memory, and cost every collection of the page's garbage, until the next render.
  const { inserted, removed, renumbered, ...shown } = await showBlocks(content, shortened.blocks, shownBlocks, {
    onPut: dropFontFacesIn,
    overtaken,
  });
  shownBlocks = shown;
  // Left part-way: the next result goes on from what went in, and tells it all as changed.
  const resumed = shownPart;
  shownPart = !shown.complete;
  if (shownPart) return false;
  sourceBlocks = blocks;
  cutBlocks = shortened.cuts;
  lastChange = removed && !resumed ? changeOf(inserted, removed, renumbered) : null;
  return true;
}

function showNotice() {
  if (!notice) return;
  notice.classList.toggle('hidden', staleSeconds === null);
  notice.textContent = staleSeconds === null ? '' : translate('preview.outOfDate', { seconds: staleSeconds });
}

/**
 * Shows a conversion's result: the document, the error paragraph, or the last
 * good render kept with the out-of-date notice when the conversion ran past
 * its deadline. Resolves false when `overtaken()` (a newer result is waiting)
 * cut a long document's showing short; the newer one then goes on from what went in.
 */
async function settle(result, overtaken) {
  lastChange = result.timedOut || result.unchanged ? NO_CHANGE : null;
  if (result.timedOut) {
    staleSeconds = Math.round(result.deadlineMs / 1000);
  } else if (!result.unchanged) {
    staleSeconds = null;
    if (result.error !== undefined) showError(result.error);
    else if (!(await showResult(result, overtaken))) return false;
  }
  showNotice();
  return true;
}

/** Tells that the preview was settled; `detail` is what changed ({ inserted, headingsChanged }), or null for anything. */
function announce() {
  window.dispatchEvent(new CustomEvent('preview-updated', { detail: lastChange }));
}

// Results show one after another (a large one lets the page work midway); one
// that a newer result overtook while it waited is not shown, and a long one
// still going in when a newer result comes stops there.
let showing = Promise.resolve();
let resultsArrived = 0;
let showingResult = false;

/**
 * Converts `text`, shows the result and tells with "preview-updated"; `change`
 * says where it changed since the text rendered before (see core/text-change.js).
 * Nothing is shown or told for a text that a newer one replaced first.
 */
async function renderAndAnnounce(text, change = null) {
  if (change === null) forgetShownWhole();
  const result = await convertForPreview(text, change);
  if (result.superseded) return;
  const turn = ++resultsArrived;
  const previous = showing;
  let finished;
  showing = new Promise((resolve) => {
    finished = resolve;
  });
  try {
    await previous;
    const overtaken = () => turn !== resultsArrived;
    if (overtaken()) return;
    showingResult = true;
    if (await settle(result, overtaken)) announce();
  } finally {
    showingResult = false;
    finished();
  }
}

/** Shows the cut blocks at `indices` whole, at once. */
function showWhole(indices) {
  const inserted = [];
  const removed = [];
  for (const index of indices) {
    removed.push(...blockNodes(shownBlocks, index));
    inserted.push(...replaceBlock(shownBlocks, index, sourceBlocks[index]));
    markShownWhole(cutBlocks.get(index));
    cutBlocks.delete(index);
  }
  dropFontFacesIn(inserted);
  lastChange = changeOf(inserted, removed);
  announce();
}

/** The index of the cut block whose bar is `bar`, or -1. */
function cutBlockWithBar(bar) {
  for (const index of cutBlocks.keys()) if (blockNodes(shownBlocks, index).at(-1) === bar) return index;
  return -1;
}

// Showing a long block whole may hold the page for seconds: the button goes
// grey first, in a frame of its own. Then in turn with the results being shown,
// by which time the bar clicked may be gone.
function onCutBarClick(event) {
  const button = event.target.closest('button');
  const bar = button?.parentNode;
  if (!bar || cutBlockWithBar(bar) === -1) return;
  button.disabled = true;
  requestAnimationFrame(() =>
    setTimeout(() => {
      showing = showing
        .then(() => {
          const index = cutBlockWithBar(bar);
          if (index !== -1) showWhole([index]);
        })
        // Later results still show.
        .catch((failure) => console.error('showing a long block whole failed:', failure));
    }),
  );
}

// Paper gets the whole document. Printing may start while a result is still
// going in: its cut blocks then stay cut, and their bars say so on paper.
function showAllWholeForPrint() {
  if (cutBlocks.size > 0 && !showingResult) showWhole([...cutBlocks.keys()]);
}

// A language switch: the bars of cut blocks say it again.
function retellCutBars() {
  for (const index of cutBlocks.keys()) {
    const bar = blockNodes(shownBlocks, index).at(-1);
    bar.firstChild.textContent = translate('preview.longBlock');
    bar.lastChild.textContent = translate('preview.showWhole');
  }
}

function scheduleRender() {
  clearTimeout(renderTimer);
  renderTimer = setTimeout(() => {
    renderTimer = null;
    renderAndAnnounce(editor.value, editor.takeChange());
  }, PREVIEW_DEBOUNCE_MS);
}

/**
 * Keeps the preview at the same relative scroll position as the editor. Chunks
 * shown on arrival change the preview's height from their estimate: the
 * position is then worked out again, a few times at most.
 */
export function syncPreviewScroll() {
  if (syncingScroll) return;
  syncingScroll = true;
  const range = editor.scrollHeight - editor.clientHeight || 1;
  const ratio = editor.scrollTop / range;
  for (let pass = 0; pass < SYNC_PASSES; pass++) {
    preview.scrollTop = ratio * (preview.scrollHeight - preview.clientHeight);
    if (showChunksInView() === 0) break;
  }
  requestAnimationFrame(() => {
    syncingScroll = false;
  });
}

export function initPreview() {
  editor = document.getElementById('editor');
  preview = document.getElementById('preview');
  notice = document.getElementById('preview-notice');
  attachContentRoot();
  watchChunks(preview, content);
  window.addEventListener('i18n-updated', showNotice);
  window.addEventListener('i18n-updated', retellCutBars);
  window.addEventListener('beforeprint', showAllWholeForPrint);
  content.addEventListener('click', onCutBarClick);
  editor.addEventListener('input', scheduleRender);
  editor.addEventListener('scroll', syncPreviewScroll, { passive: true });
  // An empty document converts to an empty fragment: no need to wait for the converter.
  if (editor.value === '') {
    content.replaceChildren();
    announce();
  } else {
    renderAndAnnounce(editor.value, editor.takeChange());
  }
  setTimeout(prepareConverter, WORKER_WARM_UP_DELAY_MS);
  setTimeout(warmTextFaces, FACES_WARM_UP_DELAY_MS, preview, content);
}
