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
import { referencedNoteCount, withdrawReferences } from './footnotes.js';
import { closesWhatItOpens } from './html-closure.js';
import { spliceInPlace } from './block-splice.js';

// What a block holds that matters beyond it, one bit each.
// An "<a " tag left open in one block keeps the converter from making links of
// bare addresses in every block after it, until a "</a>".
const LINK_TAG = 1;
// Heading ids are unique per document: a heading changed renames later ones.
const HEADING = 2;
// Reference definitions feed links anywhere: read again, they must be the same.
const LINK_DEFINITION = 4;
// Raw HTML that leaves an element open reaches into the blocks after it.
const OPEN_HTML = 8;
// A note reference: read again in the same place, it keeps its number.
const NOTE_REFERENCE = 16;
// A note's definition feeds its section and its references: read again, it must be the same.
const NOTE_DEFINITION = 32;
const DEFINITION = LINK_DEFINITION | NOTE_DEFINITION;
const TRAIT_OF_TYPE = { heading: HEADING, def: LINK_DEFINITION, footnoteRef: NOTE_REFERENCE, footnote: NOTE_DEFINITION };
const LINK_TAG_PATTERN = /^<(?:a |\/a>)/i;
// Past this share of the document, reading it whole costs about the same.
const MOST_OF_THE_DOCUMENT = 0.5;

function traitOf(token) {
  if (token.type === 'html') return LINK_TAG_PATTERN.test(token.raw) ? LINK_TAG : 0;
  return Object.hasOwn(TRAIT_OF_TYPE, token.type) ? TRAIT_OF_TYPE[token.type] : 0;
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

/** Whether one of the first `end` traits holds `trait`. */
function anyHas(traits, trait, end = traits.length) {
  for (let i = 0; i < end; i++) if ((traits[i] & trait) !== 0) return true;
  return false;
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

/** The first block from `index` on where reading may restart (see follows), or past the last. */
function restartFrom(blocks, index) {
  let at = index;
  while (at < blocks.length && !follows(blocks, at)) at++;
  return at;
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
 * footnote section's two slots, where each starts, and the HTML list: the first
 * slot's HTML, each block's, then the footnote section's. The converter's lists
 * become the state's own; partial conversions change them in place.
 */
function conversionState(text, { tokens, blocks, links, conversion }) {
  const last = tokens.at(-1);
  const tail = last !== tokens[0] && last.type === 'footnotes' ? 1 : 0;
  const body = tokens.slice(1, tokens.length - tail);
  const { starts, end } = startsOf(body);
  // Blocks that do not cover the text exactly cannot be matched against it.
  if (end !== text.length) return null;
  const traits = body.map(traitsOf);
  return {
    text,
    length: text.length,
    links,
    conversion,
    tail: tail ? last : null,
    body: outlinesOf(body, traits),
    starts,
    blocks,
    traits,
  };
}

/**
 * The blocks as a conversion keeps them: only those with a heading whole, to render again when
 * ids change; of the others what tells where reading may restart and meet them again. A 10 MB
 * document's tokens are millions of objects, which every collection of the worker would mark.
 */
function outlinesOf(blocks, traits) {
  for (let i = 0; i < blocks.length; i++) {
    if (traits[i] & HEADING) continue;
    const { type, raw } = blocks[i];
    blocks[i] = traits[i] & NOTE_REFERENCE ? { type, raw, notes: referencesIn([blocks[i]]) } : { type, raw };
  }
  return blocks;
}

/** The note references in `blocks` (tokens or outlines), in the order they were read. */
function referencesIn(blocks) {
  const references = [];
  for (const block of blocks) {
    if (block.notes) references.push(...block.notes);
    else visitTokens(block, (token) => token.type === 'footnoteRef' && references.push(token));
  }
  return references;
}

/**
 * Reads blocks of a piece of the last document. Null when the reading references a note not
 * referenced before, which renumbers the notes after it; otherwise the references it read are
 * taken back at once (see withdrawReferences), to be given their numbers when the blocks are kept.
 */
function readAgain(source, links) {
  const noteCount = referencedNoteCount();
  const blocks = lexBlocks(source, links);
  if (referencedNoteCount() !== noteCount) return null;
  // Without a note referenced, a reading holds no references to look for.
  if (noteCount > 0) withdrawReferences(referencesIn(blocks));
  return blocks;
}

/** Whether the blocks read hold the same definitions (of links, of notes) as those they replace, in the same order. */
function sameDefinitions(read, readTraits, replaced, replacedTraits) {
  const definitions = (blocks, traits) => blocks.filter((_, i) => traits[i] & DEFINITION).map(({ raw }) => raw);
  const fresh = definitions(read, readTraits);
  const before = definitions(replaced, replacedTraits);
  return fresh.length === before.length && fresh.every((raw, i) => raw === before[i]);
}

/**
 * Gives the references in the blocks read the numbers of those in the blocks they replace, when
 * they are the same notes in the same order; false otherwise (the notes' numbers may change).
 */
function renumberReferences(read, replaced) {
  if (referencedNoteCount() === 0) return true;
  const fresh = referencesIn(read);
  const before = referencesIn(replaced);
  if (fresh.length !== before.length || fresh.some((ref, i) => ref.label !== before[i].label)) return false;
  fresh.forEach((ref, i) => Object.assign(ref, { id: before[i].id, index: before[i].index }));
  return true;
}

const resultOf = (state) => ({ blocks: state.blocks, openHtml: anyHas(state.traits, OPEN_HTML) });

/** The text of the blocks `first` to `last` (inclusive) of a conversion: their sources joined. */
function sourceOf(state, first, last) {
  let source = '';
  for (let i = first; i <= last; i++) source += state.body[i].raw;
  return source;
}

/** The text of a conversion, joined from its blocks when it was not kept (after an edit). */
function textOf(state) {
  state.text ??= state.body.length === 0 ? '' : sourceOf(state, 0, state.body.length - 1);
  return state.text;
}

/** A whole new text, compared with the last one. */
function changeToText(old, text) {
  const before = textOf(old);
  const prefix = commonPrefixLength(before, text);
  const suffix = commonSuffixLength(before, text, Math.min(before.length, text.length) - prefix);
  return { length: text.length, prefix, suffix, slice: (from, to) => text.slice(from, to), whole: () => text };
}

/**
 * An edit ({ from, to, insert }) of the last text. A stretch of the new text is put together
 * from the blocks around the edit: the whole text is only joined when a whole conversion needs
 * it, since each copy of a long document costs far more than reading the blocks that changed.
 */
function changeByEdit(old, { from, to, insert }) {
  const length = old.length + insert.length - (to - from);
  let text = null;
  return {
    length,
    prefix: from,
    suffix: old.length - to,
    // [start, end) of the new text, where the old blocks `first` to `last` hold it and the edit.
    slice(start, end, first, last) {
      const source = sourceOf(old, first, last);
      return source.slice(0, from - start) + insert + source.slice(to - start);
    },
    whole() {
      const before = textOf(old);
      text ??= before.slice(0, from) + insert + before.slice(to);
      return text;
    },
  };
}

/**
 * Converts the change of the last conversion `old` (see changeToText and changeByEdit): the new
 * state, built in place of the old one, or null when the change reaches beyond the blocks it
 * touches (then the whole document has to be converted, and `old` is as it was).
 */
function convertChange(old, change) {
  const { prefix, length } = change;
  const suffix = Math.min(change.suffix, old.length - prefix, length - prefix);
  const delta = length - old.length;
  const { body, starts } = old;
  if (body.length === 0) return null;

  let first = Math.max(0, blockBefore(starts, prefix) - 1);
  while (!follows(body, first)) first--;
  const changeEnd = old.length - suffix;
  let next = restartFrom(body, first + 1);
  while (next < body.length && starts[next] < changeEnd) next = restartFrom(body, next + 1);
  const from = starts[first];

  // Everything read is checked, the block past the meeting point too.
  let read = null;
  let readTraits = null;
  let keptFrom = body.length;
  // A change that joins blocks (a line typed into the blank lines between two) meets the last
  // conversion further on: the stretch read grows, by twice as many blocks each time, up to
  // most of the document.
  for (let reach = 1; next < body.length; reach *= 2) {
    // The block after the meeting point is read too: the blank lines before it end at its first line.
    const to = (next + 1 < body.length ? starts[next + 1] : old.length) + delta;
    if (reach > 1 && to - from > length * MOST_OF_THE_DOCUMENT) break;
    const blocks = readAgain(change.slice(from, to, first, next), old.links);
    const traits = blocks?.map(traitsOf);
    if (!traits) return null;
    const meeting = meetingPoint(blocks, starts[next] + delta - from, body[next]);
    if (meeting !== -1) {
      read = blocks.slice(0, meeting);
      readTraits = traits.slice(0, meeting);
      keptFrom = next;
      break;
    }
    next = restartFrom(body, next + reach);
  }
  if (read === null) {
    if (length - from > length * MOST_OF_THE_DOCUMENT) return null;
    read = readAgain(change.slice(from, length, first, body.length - 1), old.links);
    readTraits = read?.map(traitsOf);
    if (!readTraits) return null;
    // The blocks read must cover the rest of the text, as the blocks they replace did.
    if (startsOf(read, from).end !== length) return null;
  }

  const removedTraits = old.traits.slice(first, keptFrom);
  const replaced = body.slice(first, keptFrom);
  if (!sameDefinitions(read, readTraits, replaced, removedTraits) || !renumberReferences(read, replaced)) return null;
  // The blocks kept after the change were read with no link tag open before them.
  if (anyHas(readTraits, LINK_TAG) || anyHas(old.traits, LINK_TAG, keptFrom)) return null;

  const html = renderBlocks(read);
  const removed = keptFrom - first;
  const renamed =
    anyHas(readTraits, HEADING) || anyHas(removedTraits, HEADING) ? headingsRenamed(old, first, removed, read, readTraits) : null;
  // Nothing can fail from here on: the old state becomes the new one.
  spliceInPlace(body, { start: first, deleteCount: removed, blocks: outlinesOf(read, readTraits) });
  spliceInPlace(old.traits, { start: first, deleteCount: removed, blocks: readTraits });
  spliceInPlace(old.blocks, { start: first + 1, deleteCount: removed, blocks: html });
  spliceInPlace(starts, { start: first, deleteCount: removed, blocks: startsOf(read, from).starts });
  for (let i = first + read.length; i < starts.length; i++) starts[i] += delta;
  for (const [index, blockHtml] of renamed ?? []) old.blocks[index] = blockHtml;
  old.text = null;
  old.length = length;
  return old;
}

/**
 * Renders again, in order, every block holding a heading and the footnote section of the
 * conversion as it will be with `read` in place of `removed` blocks from `first`, so ids are
 * handed out afresh: [index in the HTML list, HTML] for each.
 */
function headingsRenamed(state, first, removed, read, readTraits) {
  restartHeadingIds();
  const renamed = [];
  const renderAt = (index, block) => renamed.push([index, renderBlocks([block])[0]]);
  for (let i = 0; i < first; i++) if (state.traits[i] & HEADING) renderAt(i + 1, state.body[i]);
  for (let i = 0; i < read.length; i++) if (readTraits[i] & HEADING) renderAt(first + i + 1, read[i]);
  const shift = read.length - removed;
  for (let i = first + removed; i < state.body.length; i++) if (state.traits[i] & HEADING) renderAt(i + 1 + shift, state.body[i]);
  if (state.tail) renderAt(state.blocks.length - 1 + shift, state.tail);
  return renamed;
}

/** Converts the successive texts of one document, each as a whole conversion would. */
export class BlockConversion {
  #last = null;
  // The last text, when no conversion state stands for it (a document whose blocks do not
  // cover it, or one that failed to convert).
  #text = '';
  /** Whether the last text was converted from the one before (for tests and measurements). */
  lastWasPartial = false;

  /**
   * The document's top-level blocks as HTML, and whether raw HTML in one of them
   * leaves an element open (then the blocks parse apart differently than whole);
   * throws the converter's error. The list is this conversion's own: the next
   * conversion changes it.
   */
  convert(text) {
    const old = this.#takeLast();
    const change = old && !text.includes('\r') ? changeToText(old, text) : null;
    return this.#convert(old, change, () => text);
  }

  /** The same for the last text with an edit: `from` to `to` replaced by `insert`. */
  convertEdit(edit) {
    const last = this.#last;
    const old = this.#takeLast();
    if (!old) {
      const before = last ? textOf(last) : this.#text;
      const text = before.slice(0, edit.from) + edit.insert + before.slice(edit.to);
      return this.#convert(null, null, () => text);
    }
    // The last text held no carriage return, or its blocks would not have covered it.
    const change = changeByEdit(old, edit);
    return this.#convert(edit.insert.includes('\r') ? null : old, change, () => change.whole());
  }

  /** The last conversion's state, if the converter still holds its document; either way it is used up. */
  #takeLast() {
    const old = this.#last;
    this.#last = null;
    this.lastWasPartial = false;
    return old && old.conversion === lastConversionCount() ? old : null;
  }

  #convert(old, change, wholeText) {
    if (old && change) {
      let state = null;
      try {
        state = convertChange(old, change);
      } catch {
        // The whole conversion below gives the error, if there is one.
      }
      if (state) {
        this.#last = state;
        this.#text = null;
        this.lastWasPartial = true;
        return resultOf(state);
      }
    }
    const text = wholeText();
    this.#text = text;
    const whole = renderMarkdownBlocks(text);
    const state = conversionState(text, whole);
    this.#last = state;
    if (state) return resultOf(state);
    return { blocks: whole.blocks, openHtml: anyHas(whole.tokens.map(traitsOf), OPEN_HTML) };
  }
}
