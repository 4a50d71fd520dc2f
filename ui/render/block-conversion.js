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
  lastConversionCount,
  lexBlocks,
  renderBlocks,
  renderMarkdownBlocks,
  restartHeadingIds,
  visitTokens,
} from './markdown.js';
import { closesWhatItOpens } from './html-closure.js';

// What a block holds that matters beyond it, one bit each.
// An "<a " tag left open in one block keeps the converter from making links of
// bare addresses in every block after it, until a "</a>".
const LINK_TAG = 1;
// Heading ids are unique per document: a heading changed renames later ones.
const HEADING = 2;
// Reference definitions feed links anywhere; notes are numbered in the order
// of their first reference.
const DOCUMENT_WIDE = 4;
// Raw HTML that leaves an element open reaches into the blocks after it.
const OPEN_HTML = 8;
const DOCUMENT_WIDE_TYPES = new Set(['def', 'footnote', 'footnoteRef']);
const LINK_TAG_PATTERN = /^<(?:a |\/a>)/i;
// Past this share of the document, reading it whole costs about the same.
const MOST_OF_THE_DOCUMENT = 0.5;

function traitOf(token) {
  if (token.type === 'html') return LINK_TAG_PATTERN.test(token.raw) ? LINK_TAG : 0;
  if (token.type === 'heading') return HEADING;
  return DOCUMENT_WIDE_TYPES.has(token.type) ? DOCUMENT_WIDE : 0;
}

/** The traits of a block: those of every token in it. */
function traitsOf(block) {
  let traits = 0;
  const rawHtml = [];
  visitTokens(block, (token) => {
    traits |= traitOf(token);
    if (token.type === 'html') rawHtml.push(token.raw);
  });
  if (rawHtml.length > 0 && !closesWhatItOpens(rawHtml.join(''))) traits |= OPEN_HTML;
  return traits;
}

const anyHas = (traits, trait) => traits.some((t) => (t & trait) !== 0);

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
    traits: body.map(traitsOf),
  };
}

function resultOf(state) {
  const blocks = [state.headHtml, ...state.html];
  if (state.tail) blocks.push(state.tailHtml);
  return { blocks, openHtml: anyHas(state.traits, OPEN_HTML) };
}

/**
 * Converts `text` starting from the last conversion `old`: the new state, or
 * null when the change reaches beyond the blocks it touches (then the whole
 * document has to be converted). `bounds`, when not null, tells how much of the
 * start and the end of `text` is the same as in `bounds.before`.
 */
function convertChange(old, text, bounds) {
  const before = old.text;
  // Bounds known from the edit spare comparing the two texts; they may be short of the longest.
  const known = bounds !== null && bounds.before === before;
  const prefix = known ? Math.min(bounds.prefix, before.length, text.length) : commonPrefixLength(before, text);
  const limit = Math.min(before.length, text.length) - prefix;
  const suffix = known ? Math.min(bounds.suffix, limit) : commonSuffixLength(before, text, limit);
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
  let readTraits = null;
  let keptFrom = body.length;
  if (next < body.length) {
    // The block after the meeting point is read too: the blank lines before it end at its first line.
    const to = (next + 1 < body.length ? starts[next + 1] : before.length) + delta;
    const blocks = lexBlocks(text.slice(from, to), old.links);
    const traits = blocks.map(traitsOf);
    if (anyHas(traits, DOCUMENT_WIDE)) return null;
    const meeting = meetingPoint(blocks, starts[next] + delta - from, body[next]);
    if (meeting !== -1) {
      read = blocks.slice(0, meeting);
      readTraits = traits.slice(0, meeting);
      keptFrom = next;
    }
  }
  if (read === null) {
    if (text.length - from > text.length * MOST_OF_THE_DOCUMENT) return null;
    read = lexBlocks(text.slice(from), old.links);
    readTraits = read.map(traitsOf);
    if (anyHas(readTraits, DOCUMENT_WIDE)) return null;
  }

  const removedTraits = old.traits.slice(first, keptFrom);
  if (anyHas(removedTraits, DOCUMENT_WIDE)) return null;
  // The blocks kept after the change were read with no link tag open before them.
  if (anyHas(readTraits, LINK_TAG) || anyHas(old.traits.slice(0, keptFrom), LINK_TAG)) return null;

  const state = {
    ...old,
    text,
    body: [...body.slice(0, first), ...read, ...body.slice(keptFrom)],
    starts: [...starts.slice(0, first), ...startsOf(read, from).starts, ...starts.slice(keptFrom).map((s) => s + delta)],
    traits: [...old.traits.slice(0, first), ...readTraits, ...old.traits.slice(keptFrom)],
    html: [...old.html.slice(0, first), ...renderBlocks(read), ...old.html.slice(keptFrom)],
  };
  if (anyHas(readTraits, HEADING) || anyHas(removedTraits, HEADING)) renameHeadings(state);
  return state;
}

/** Renders again, in order, every block holding a heading and the footnote section, so ids are handed out afresh. */
function renameHeadings(state) {
  restartHeadingIds();
  state.traits.forEach((traits, i) => {
    if (traits & HEADING) state.html[i] = renderBlocks([state.body[i]])[0];
  });
  if (state.tail) state.tailHtml = renderBlocks([state.tail])[0];
}

/** Converts the successive texts of one document, each as a whole conversion would. */
export class BlockConversion {
  #last = null;
  /** Whether the last text was converted from the one before (for tests and measurements). */
  lastWasPartial = false;

  /**
   * The document's top-level blocks as HTML, and whether raw HTML in one of them
   * leaves an element open (then the blocks parse apart differently than whole);
   * throws the converter's error. `bounds` ({ before, prefix, suffix }) may say
   * how much of the start and end of `text` is as in the text `before`.
   */
  convert(text, bounds = null) {
    const old = this.#last;
    this.#last = null;
    this.lastWasPartial = false;
    if (old && old.conversion === lastConversionCount() && !text.includes('\r')) {
      let state = null;
      try {
        state = convertChange(old, text, bounds);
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
    return { blocks: whole.blocks, openHtml: anyHas(whole.tokens.map(traitsOf), OPEN_HTML) };
  }
}
