// Converts one document after another as the user edits it, block by block.
// A keystroke changes a few lines, so the blocks around the change are read
// again and the rest of the last conversion is kept: the same HTML as a whole
// conversion, in time that follows the change instead of the document.
//
// Reading may only restart where the reader's state is known: after blank
// lines, with the block after them untouched (a block's end can depend on the
// first line after the blank lines that follow it). It may only stop where it
// meets the last conversion again: after blank lines, at a block that starts
// where it started before, past the change.
import {
  containsToken,
  holdsRawHtml,
  lastConversionCount,
  lexBlocks,
  renderBlocks,
  renderMarkdownBlocks,
} from './markdown.js';

// Blocks that change what other blocks show: reference definitions feed links
// anywhere, notes are numbered in the order of their first reference.
const DOCUMENT_WIDE_TYPES = new Set(['def', 'footnote', 'footnoteRef']);
// An "<a " tag left open in one block keeps the converter from making links of
// bare addresses in every block after it, until a "</a>".
const LINK_TAG = /^<(?:a |\/a>)/i;
const RAW_HTML = 1;
const RAW_LINK_TAG = 2;
// Past this share of the document, reading it whole costs about the same.
const MOST_OF_THE_DOCUMENT = 0.5;

const changesOtherBlocks = (token) => containsToken(token, (inner) => DOCUMENT_WIDE_TYPES.has(inner.type));
// Heading ids are unique per document: a heading changed renames later ones.
const holdsHeading = (token) => containsToken(token, (inner) => inner.type === 'heading');

/** What raw HTML a block holds: none (0), some, or a link tag among it. */
function rawHtmlOf(token) {
  if (!holdsRawHtml(token)) return 0;
  return containsToken(token, (inner) => inner.type === 'html' && LINK_TAG.test(inner.raw)) ? RAW_LINK_TAG : RAW_HTML;
}

function commonPrefixLength(a, b) {
  const limit = Math.min(a.length, b.length);
  let i = 0;
  while (i < limit && a.charCodeAt(i) === b.charCodeAt(i)) i++;
  return i;
}

function commonSuffixLength(a, b, limit) {
  let i = 0;
  while (i < limit && a.charCodeAt(a.length - 1 - i) === b.charCodeAt(b.length - 1 - i)) i++;
  return i;
}

/** The index of the last block starting before `offset` (0 when none does). */
function blockBefore(starts, offset) {
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] < offset) low = middle;
    else high = middle - 1;
  }
  return low;
}

function startsOf(tokens, from = 0) {
  const starts = new Array(tokens.length);
  let at = from;
  for (let i = 0; i < tokens.length; i++) {
    starts[i] = at;
    at += tokens[i].raw.length;
  }
  return { starts, end: at };
}

const ENDS_WITH_BLANK_LINE = /\n[ \t]*\n$/;

/**
 * Whether reading may restart at the block `index`: the one before it ended at
 * blank lines (a blank-line block, or a block that took them in), and is no
 * paragraph, which would take in the lines after it.
 */
function follows(tokens, index) {
  if (index === 0) return true;
  const { type, raw } = tokens[index - 1];
  return type === 'space' || (type !== 'paragraph' && type !== 'text' && ENDS_WITH_BLANK_LINE.test(raw));
}

/** Where the blocks read again end: the index past them in `blocks`, or -1 when they do not meet the old ones. */
function meetingPoint(blocks, length, oldNext) {
  let at = 0;
  for (let i = 0; i < blocks.length; i++) {
    if (at === length) return follows(blocks, i) && blocks[i].raw === oldNext.raw ? i : -1;
    if (at > length) return -1;
    at += blocks[i].raw.length;
  }
  return -1;
}

/**
 * The state of one conversion: the document's top-level blocks between the
 * footnote section's two slots, where each starts, and each one's HTML.
 */
function conversionState(text, { tokens, blocks, links, conversion }) {
  const last = tokens.at(-1);
  const tail = last !== tokens[0] && last.type === 'footnotes' ? 1 : 0;
  const body = tokens.slice(1, tokens.length - tail);
  const { starts, end } = startsOf(body);
  // Blocks that do not cover the text exactly cannot be matched against it.
  if (end !== text.length) return null;
  return {
    text,
    links,
    conversion,
    head: tokens[0],
    tail: tail ? last : null,
    headHtml: blocks[0],
    tailHtml: tail ? blocks.at(-1) : null,
    body,
    starts,
    html: blocks.slice(1, blocks.length - tail),
    rawHtml: body.map(rawHtmlOf),
  };
}

function resultOf(state) {
  const blocks = [state.headHtml, ...state.html];
  if (state.tail) blocks.push(state.tailHtml);
  return { blocks, hasRawHtml: state.rawHtml.some((kind) => kind !== 0) };
}

/**
 * Converts `text` starting from the last conversion `old`: the new state, or
 * null when the change reaches beyond the blocks it touches (then the whole
 * document has to be converted).
 */
function convertChange(old, text) {
  const before = old.text;
  const prefix = commonPrefixLength(before, text);
  const suffix = commonSuffixLength(before, text, Math.min(before.length, text.length) - prefix);
  const delta = text.length - before.length;
  const { body, starts } = old;
  if (body.length === 0) return null;

  let first = Math.max(0, blockBefore(starts, prefix) - 1);
  while (!follows(body, first)) first--;
  const changeEnd = before.length - suffix;
  let next = first + 1;
  while (next < body.length && (starts[next] < changeEnd || !follows(body, next))) next++;
  const from = starts[first];

  // Everything read is checked, the block past the meeting point too: reading a
  // note reference counts it, so that conversion cannot be kept.
  let read = null;
  let keptFrom = body.length;
  if (next < body.length) {
    // The block after the meeting point is read too: the blank lines before it end at its first line.
    const to = (next + 1 < body.length ? starts[next + 1] : before.length) + delta;
    const blocks = lexBlocks(text.slice(from, to), old.links);
    if (blocks.some(changesOtherBlocks)) return null;
    const meeting = meetingPoint(blocks, starts[next] + delta - from, body[next]);
    if (meeting !== -1) {
      read = blocks.slice(0, meeting);
      keptFrom = next;
    }
  }
  if (read === null) {
    if (text.length - from > text.length * MOST_OF_THE_DOCUMENT) return null;
    read = lexBlocks(text.slice(from), old.links);
    if (read.some(changesOtherBlocks)) return null;
  }

  const removed = body.slice(first, keptFrom);
  if (removed.some(changesOtherBlocks)) return null;
  const readRawHtml = read.map(rawHtmlOf);
  // The blocks kept after the change were read with no link tag open before them.
  if (readRawHtml.includes(RAW_LINK_TAG) || old.rawHtml.slice(0, keptFrom).includes(RAW_LINK_TAG)) return null;
  const renameHeadings = read.some(holdsHeading) || removed.some(holdsHeading);

  const newBody = [...body.slice(0, first), ...read, ...body.slice(keptFrom)];
  const readStarts = startsOf(read, from).starts;
  const state = {
    ...old,
    text,
    body: newBody,
    starts: [...starts.slice(0, first), ...readStarts, ...starts.slice(keptFrom).map((start) => start + delta)],
    rawHtml: [...old.rawHtml.slice(0, first), ...readRawHtml, ...old.rawHtml.slice(keptFrom)],
  };
  if (renameHeadings) {
    const all = renderBlocks([old.head, ...newBody, ...(old.tail ? [old.tail] : [])], { freshHeadingIds: true });
    state.headHtml = all[0];
    state.html = all.slice(1, 1 + newBody.length);
    if (old.tail) state.tailHtml = all.at(-1);
  } else {
    state.html = [...old.html.slice(0, first), ...renderBlocks(read), ...old.html.slice(keptFrom)];
  }
  return state;
}

/** Converts the successive texts of one document, each as a whole conversion would. */
export class BlockConversion {
  #last = null;
  /** Whether the last text was converted from the one before (for tests and measurements). */
  lastWasPartial = false;

  /** The document's top-level blocks as HTML, and whether it holds raw HTML; throws the converter's error. */
  convert(text) {
    const old = this.#last;
    this.#last = null;
    this.lastWasPartial = false;
    if (old && old.conversion === lastConversionCount() && !text.includes('\r')) {
      let state = null;
      try {
        state = convertChange(old, text);
      } catch {
        // The whole conversion below gives the error, if there is one.
      }
      if (state) {
        this.#last = state;
        this.lastWasPartial = true;
        return resultOf(state);
      }
    }
    const whole = renderMarkdownBlocks(text);
    const state = conversionState(text, whole);
    this.#last = state;
    if (state) return resultOf(state);
    return { blocks: whole.blocks, hasRawHtml: whole.tokens.some(holdsRawHtml) };
  }
}
