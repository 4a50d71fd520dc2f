// Shows a rendered document given as the HTML of its top-level blocks: only the
// blocks that differ from those shown are parsed and swapped in, so an edit in a
// large document costs the engine the changed blocks, not a whole new preview
// to parse and lay out. Blocks leave no element open (see the conversion
// worker), so each parses the same alone as in the whole document.
//
// Blocks are shown in chunks of at most a few hundred, which come hidden, standing
// in with an estimated height until they are near the view (see chunk-visibility.js).
// Many new chunks go in a few at a time, the page left to its other work in
// between: a new 10 MB preview would otherwise hold it for seconds.

import { createChunk, isChunk } from './chunk-visibility.js';
import { spliceInPlace } from '../render/block-splice.js';

const CHUNK_BLOCKS = 250;
// Nor more HTML than a few screens' worth: showing a chunk styles and lays out all
// of it, and a jump far into a long document shows one or two. Chunks of 250 mixed
// blocks stood 50 screens high and stopped the page for 120 to 180 ms per jump.
const CHUNK_LENGTH = 12_000;
// A hidden chunk's height until the engine has laid it out once, from its
// HTML's length: close enough for the scroll bar and scroll sync.
const ESTIMATED_PX_PER_CHAR = 0.3;
// Chunks taken out one by one up to this many (see removeChunks).
const MANY_CHUNKS = 8;
// How long new chunks go in, or blocks are compared, before the page gets its turn: with
// the frame that lays out what went in, the page's timers wait for both.
const SLICE_MS = 16;
// Blocks compared between looks at the clock.
const BLOCKS_PER_CLOCK_LOOK = 1024;

// A message posted to ourselves comes back as the next task at once; a timer set from a timer
// waits 4 ms at least, which left the page idle a tenth of the time between slices.
let yieldChannel = null;
const yielding = [];

function nextTask() {
  if (yieldChannel === null) {
    yieldChannel = new MessageChannel();
    yieldChannel.port1.onmessage = () => yielding.shift()();
  }
  return new Promise((resolve) => {
    yielding.push(resolve);
    yieldChannel.port2.postMessage(null);
  });
}

/** Work cut into slices of SLICE_MS, the page given its turn between them. */
class WorkSlices {
  #start;

  /** `spent`: the task that starts the work has had its share already. */
  constructor({ spent = false } = {}) {
    this.#start = spent ? -Infinity : performance.now();
  }

  /** Whether the slice is over, looked at on every `every`th `count`. */
  due(count = 0, every = 1) {
    return count % every === 0 && performance.now() - this.#start > SLICE_MS;
  }

  async next() {
    await nextTask();
    this.#start = performance.now();
  }
}

// Each block is parsed on its own, where the preview's blocks are (in an element), and only the
// count of nodes it made is kept: a node that a script has reached keeps an object of the
// engine's for as long as it is shown, and every collection of the page's garbage visits all of
// them (a 10 MB document has a million nodes at the top, which held the page for 120 to 180 ms
// a collection). Blocks leave no element open, so each parses the same alone as in a whole.

/** Parses block HTML to the end of `container`; returns how many top-level nodes each block made. */
function parseInto(container, blocks) {
  const counts = [];
  const nodes = container.childNodes;
  let before = nodes.length;
  for (const html of blocks) {
    container.insertAdjacentHTML('beforeend', html);
    const after = nodes.length;
    counts.push(after - before);
    before = after;
  }
  return counts;
}

/** Parses blocks apart from the preview: how many nodes each made, and all the nodes, in order. */
function parseApart(blocks) {
  const holder = document.createElement('div');
  const counts = parseInto(holder, blocks);
  return { counts, nodes: [...holder.childNodes] };
}

// Where the blocks shown are: for each, its chunk and how many of the chunk's nodes it shows.
// The blocks of a chunk come one after another, in order; a block without nodes counts nowhere.

/** The index, among its chunk's nodes, of the first node of block `index`. */
function offsetOf(places, index) {
  const { chunk } = places[index];
  let offset = 0;
  for (let i = index - 1; i >= 0; i--) {
    if (places[i].count === 0) continue;
    if (places[i].chunk !== chunk) break;
    offset += places[i].count;
  }
  return offset;
}

function nodesAt(chunk, offset, count) {
  const nodes = [];
  for (let i = 0; i < count; i++) nodes.push(chunk.childNodes[offset + i]);
  return nodes;
}

/** The nodes block `index` shows. */
function nodesOf(places, index) {
  return nodesAt(places[index].chunk, offsetOf(places, index), places[index].count);
}

/** The nodes of block `index` of what showBlocks resolved to. */
export const blockNodes = (shown, index) => nodesOf(shown.places, index);

const fitsOneChunk = (blocks) =>
  blocks.length <= CHUNK_BLOCKS && blocks.reduce((sum, html) => sum + html.length, 0) <= CHUNK_LENGTH;

/**
 * Parses the blocks into new chunks put in before `next` (a chunk, or null for
 * the end), yielding to the page between slices of work; resolves to where each
 * block put in is (see offsetOf), of all of them or of those before the yield at
 * which `overtaken()` said to stop, and the chunks put in. `onPut([chunk])` sees
 * each chunk as it goes in, before the engine styles it.
 */
async function insertChunks(preview, blocks, next, { onPut, overtaken }) {
  const places = [];
  const chunks = [];
  // More than a chunk starts in a task of its own: the one that brought it in has had its
  // share, and the frame that lays it out comes next.
  const slices = new WorkSlices({ spent: !fitsOneChunk(blocks) });
  for (let first = 0; first < blocks.length; ) {
    if (slices.due()) {
      await slices.next();
      if (overtaken()) return { places, inserted: chunks };
    }
    let end = first;
    let length = 0;
    while (end < blocks.length && end - first < CHUNK_BLOCKS && length < CHUNK_LENGTH) length += blocks[end++].length;
    const chunk = createChunk(Math.ceil(length * ESTIMATED_PX_PER_CHAR));
    for (const count of parseInto(chunk, blocks.slice(first, end))) places.push({ chunk, count });
    first = end;
    preview.insertBefore(chunk, next);
    chunks.push(chunk);
    onPut([chunk]);
  }
  return { places, inserted: chunks };
}

// Node by node on purpose: WebKit's Range extractContents and deleteContents
// take time quadratic in the number of nodes (a minute for a 2 MB document),
// and spreading hundreds of thousands of nodes into append() overflows the stack.
function fragmentOf(nodes) {
  const fragment = document.createDocumentFragment();
  for (const node of [...nodes]) fragment.appendChild(node);
  return fragment;
}

/** The first node of the blocks from `from` on, or null. */
function firstNodeFrom(places, from) {
  for (let i = from; i < places.length; i++) if (places[i].count > 0) return places[i].chunk.childNodes[offsetOf(places, i)];
  return null;
}

/** The last node of the blocks before `before`, or null. */
function lastNodeBefore(places, before) {
  for (let i = before - 1; i >= 0; i--) {
    if (places[i].count > 0) return places[i].chunk.childNodes[offsetOf(places, i) + places[i].count - 1];
  }
  return null;
}

/** The chunk that `node` opens, after moving it and what follows it into a chunk of their own if need be. */
function chunkOpenedBy(node) {
  const chunk = node.parentNode;
  if (node === chunk.firstChild) return chunk;
  const tail = createChunk();
  tail.appendChild(fragmentOf(chunkNodesFrom(node)));
  chunk.after(tail);
  return tail;
}

function chunkNodesFrom(node) {
  const nodes = [];
  for (let next = node; next; next = next.nextSibling) nodes.push(next);
  return nodes;
}

/** Puts `nodes` between `before` and `after` (shown nodes, either may be null), in the chunk of either. */
function placeBetween(preview, nodes, before, after) {
  const fragment = fragmentOf(nodes);
  if (after) after.parentNode.insertBefore(fragment, after);
  else if (before) before.parentNode.appendChild(fragment);
  else preview.appendChild(fragment);
}

/**
 * Puts freshly parsed blocks between `before` and `after` (as for placeBetween):
 * in a neighbour's chunk when they are few, as chunks of their own when many.
 * Resolves to where each block put in is and what was put in (see insertChunks):
 * the nodes, or the chunks.
 */
async function insertBlocks(preview, blocks, before, after, options) {
  if (fitsOneChunk(blocks) && (before || after)) {
    const { counts, nodes } = parseApart(blocks);
    const chunk = (after ?? before).parentNode;
    placeBetween(preview, nodes, before, after);
    options.onPut(nodes);
    return { places: counts.map((count) => ({ chunk, count })), inserted: nodes };
  }
  return insertChunks(preview, blocks, after ? chunkOpenedBy(after) : null, options);
}

/**
 * Takes out the nodes of the blocks `start` to `end` (excluded), and the chunks they leave empty:
 * a chunk that all go from goes whole, its nodes never reached. Returns what was taken out.
 */
function removeBlocks(places, start, end) {
  const emptied = new Set();
  const cut = [];
  for (let i = start; i < end; ) {
    if (places[i].count === 0) {
      i++;
      continue;
    }
    const { chunk } = places[i];
    const offset = offsetOf(places, i);
    let count = 0;
    for (; i < end && (places[i].count === 0 || places[i].chunk === chunk); i++) count += places[i].count;
    if (count === chunk.childNodes.length) emptied.add(chunk);
    else cut.push(nodesAt(chunk, offset, count));
  }
  const taken = cut.flat();
  for (const node of taken) node.remove();
  if (emptied.size > 0) removeChunks(emptied);
  return [...taken, ...emptied];
}

/** The blocks from `from` on that were in `chunk` before it was split at their first node: in its tail now. */
function followSplit(places, from, chunk, tail) {
  for (let i = from; i < places.length; i++) {
    if (places[i].count === 0) continue;
    if (places[i].chunk !== chunk) return;
    places[i].chunk = tail;
  }
}

/** Removes `nodes`, and the chunks they leave empty: a chunk that all go from goes whole. */
function removeNodes(nodes) {
  const counts = new Map();
  for (const node of nodes) counts.set(node.parentNode, (counts.get(node.parentNode) ?? 0) + 1);
  const emptied = new Set();
  for (const [parent, count] of counts) {
    if (isChunk(parent) && count === parent.childNodes.length) emptied.add(parent);
  }
  removeChunks(emptied);
  for (const node of nodes) if (!emptied.has(node.parentNode)) node.remove();
}

/**
 * Removes the chunks of `chunks` (a set, all in one preview). The engine takes each child taken
 * out of a long preview on its own in 5 to 20 ms (761 chunks of a 5 MB document: 8 s), and all of
 * a preview's children at once in a single pass (under 100 ms): when most go, the preview is
 * emptied and those that stay put back.
 */
function removeChunks(chunks) {
  const preview = chunks.values().next().value?.parentNode;
  const staying = chunks.size > MANY_CHUNKS ? [...preview.childNodes].filter((node) => !chunks.has(node)) : null;
  if (staying === null || chunks.size <= staying.length) {
    for (const chunk of chunks) chunk.remove();
    return;
  }
  const fragment = document.createDocumentFragment();
  preview.replaceChildren();
  for (const node of staying) fragment.appendChild(node);
  preview.appendChild(fragment);
}

/**
 * Replaces the blocks of `preview` that changed since `shown` (what the last
 * call resolved to; null when the preview was last filled some other way) and
 * resolves to what it now shows, with what it put in and took out (top-level
 * nodes, or whole chunks holding them), and whether headings were given new ids
 * in place. Calls must not overlap.
 * `options.onPut(nodes)` sees the new nodes (or the new chunks holding them) as
 * they go in, before the engine styles them. Many new blocks go in over several
 * tasks; when `options.overtaken()` is true at a pause, it stops there: what it
 * resolves to then is not `complete`, and shows the blocks put in so far, which
 * the next call keeps.
 */
export async function showBlocks(preview, blocks, shown, options) {
  if (!shown) {
    preview.replaceChildren();
    const { places, inserted } = await insertChunks(preview, blocks, null, options);
    return {
      blocks: blocks.slice(0, places.length),
      places,
      inserted,
      removed: null,
      renumbered: false,
      complete: places.length === blocks.length,
    };
  }
  const renumber = [];
  // Blocks alike but for their headings' ids stay, given the new ids.
  const keeps = (index, shownIndex) =>
    blocks[index] === shown.blocks[shownIndex] ||
    headingsRenumbered(shown.blocks[shownIndex], blocks[index], () => nodesOf(shown.places, shownIndex), renumber);
  const limit = Math.min(blocks.length, shown.blocks.length);
  // A heading renamed renumbers every later one of its name: comparing and renumbering the blocks
  // of a long document takes the engine up to a second, so the page gets its turns meanwhile.
  // Results that come in the while wait; this one goes in whole, so the next compares with it.
  const slices = new WorkSlices();
  let start = 0;
  while (start < limit && keeps(start, start)) if (slices.due(++start, BLOCKS_PER_CLOCK_LOOK)) await slices.next();
  let end = 0;
  while (end < limit - start && keeps(blocks.length - 1 - end, shown.blocks.length - 1 - end)) {
    if (slices.due(++end, BLOCKS_PER_CLOCK_LOOK)) await slices.next();
  }
  let renumbered = 0;
  for (const [headings, ids] of renumber) {
    for (let i = 0; i < headings.length; i++) headings[i].id = ids[i];
    if (slices.due(++renumbered, BLOCKS_PER_CLOCK_LOOK)) await slices.next();
  }
  const kept = shown.places.length - end;
  const before = lastNodeBefore(shown.places, start);
  const after = firstNodeFrom(shown.places, kept);
  const afterChunk = after?.parentNode;
  const removed = removeBlocks(shown.places, start, kept);
  const changed = blocks.slice(start, blocks.length - end);
  const { places, inserted } = await insertBlocks(preview, changed, before, after, options);
  if (after && after.parentNode !== afterChunk) followSplit(shown.places, kept, afterChunk, after.parentNode);
  const complete = places.length === changed.length;
  return {
    blocks: complete ? blocks : [...blocks.slice(0, start + places.length), ...blocks.slice(blocks.length - end)],
    // Where the blocks shown are: the old list changed in place, as copies of hundreds of thousands cost.
    places: spliceInPlace(shown.places, { start, deleteCount: kept - start, blocks: places }),
    inserted,
    removed,
    renumbered: renumber.length > 0,
    complete,
  };
}

// Heading ids count up through the document ("notes", "notes-1"...), so a heading
// added, removed or renamed renumbers every later one of the same name: without
// this, half a long document's nodes would be swapped for the same text.
const HEADING_ID = /<h([1-6]) id="([^"&]*)"/g;
const HEADINGS = 'h1, h2, h3, h4, h5, h6';

const withoutHeadingIds = (html) => html.replace(HEADING_ID, '<h$1');

/** Where the id of a block that opens with a heading ends, or -1. */
function openingHeadingIdEnd(html) {
  const level = html.charCodeAt(2);
  if (!html.startsWith('<h') || level < 0x31 || level > 0x36 || !html.startsWith(' id="', 3)) return -1;
  return html.indexOf('"', 8);
}

/**
 * Whether `html` differs from `shownHtml`, whose nodes `shownNodes()` gives, only in
 * the ids of its headings; if so, adds [the headings, their new ids] to `renumber`.
 */
function headingsRenumbered(shownHtml, html, shownNodes, renumber) {
  // A heading block, by far the most renumbered, is told without a pattern.
  const idEnd = openingHeadingIdEnd(html);
  const shownIdEnd = openingHeadingIdEnd(shownHtml);
  if (idEnd > 0 && shownIdEnd > 0) {
    const id = html.slice(8, idEnd);
    const heading = shownNodes().find((node) => node.nodeType === Node.ELEMENT_NODE);
    if (html.slice(idEnd) !== shownHtml.slice(shownIdEnd) || html[2] !== shownHtml[2] || id.includes('&')) return false;
    if (!heading?.matches(HEADINGS)) return false;
    renumber.push([[heading], [id]]);
    return true;
  }
  if (!html.includes('<h') || withoutHeadingIds(html) !== withoutHeadingIds(shownHtml)) return false;
  const ids = Array.from(html.matchAll(HEADING_ID), (match) => match[2]);
  const headings = shownNodes().flatMap((node) =>
    node.nodeType !== Node.ELEMENT_NODE ? [] : node.matches(HEADINGS) ? [node] : [...node.querySelectorAll(HEADINGS)],
  );
  // A heading of the text that the nodes do not hold as one (a cut block's rest, a comment's text).
  if (headings.length !== ids.length) return false;
  renumber.push([headings, ids]);
  return true;
}

/**
 * Shows `html` at once in place of the block at `index` of `shown` (what
 * showBlocks resolved to, updated here), which must show some node, and
 * returns the new nodes. Not while a showBlocks call is under way.
 */
export function replaceBlock(shown, index, html) {
  const old = nodesOf(shown.places, index);
  const chunk = old[0].parentNode;
  const { nodes } = parseApart([html]);
  chunk.insertBefore(fragmentOf(nodes), old[0]);
  for (const node of old) node.remove();
  shown.blocks[index] = html;
  shown.places[index] = { chunk, count: nodes.length };
  return nodes;
}

/**
 * Shows a rendered document given whole (it holds raw HTML, whose open tags may
 * reach into later blocks): parsed in one piece, but only the top-level nodes
 * that differ from those shown are swapped in, so the engine lays out the
 * changed part, not a whole new preview.
 */
export function showWholeHtml(preview, html) {
  const holder = document.createElement('div');
  holder.innerHTML = html;
  const fresh = [...holder.childNodes];
  const old = shownNodes(preview);
  const limit = Math.min(fresh.length, old.length);
  let start = 0;
  while (start < limit && fresh[start].isEqualNode(old[start])) start++;
  let end = 0;
  while (end < limit - start && fresh.at(-1 - end).isEqualNode(old.at(-1 - end))) end++;
  removeNodes(old.slice(start, old.length - end));
  placeBetween(preview, fresh.slice(start, fresh.length - end), old[start - 1] ?? null, old[old.length - end] ?? null);
}

/** The document's top-level nodes as shown: in chunks, or not. */
function shownNodes(preview) {
  const nodes = [];
  for (const node of preview.childNodes) {
    if (isChunk(node)) for (const inner of node.childNodes) nodes.push(inner);
    else nodes.push(node);
  }
  return nodes;
}
