// Footnotes: definitions ("[^label]: body", read as blocks), references
// ("[^label]", numbered by first reference) and the section at the end of the
// document that lists the referenced definitions with links back.
import { escapeHtml } from '../core/escape-html.js';
import { continuesParagraph, isBlank, lineEndAt } from './block-start.js';

const SECTION_TITLE = 'Footnotes';
const BACK_LINK_LABEL = 'Back to reference ';
// "[^", a label without "]" or line breaks, "]:" and the blanks after it.
const DEFINITION_START = /^\[\^([^\]\n]+)\]:[ \t]*/;
// A body ending in one of these gets two line breaks, so it closes as its own block.
const LIST_OR_QUOTE_LINE = /^[ \t]*[>*-] /;
const TABLE_ROW = /^[ \t]*\|.+\|$/;

// Per-conversion state, reset before every conversion.
let record = newRecord();
let definitions = new Map(); // label -> first definition with that label
let longestLabel = 0;
let counter = 0;
let documentTokens = [];
let recordMoved = false;

function newRecord() {
  return { type: 'footnotes', raw: SECTION_TITLE, items: [] };
}

function resetFootnotes() {
  record = newRecord();
  definitions = new Map();
  longestLabel = 0;
  counter = 0;
  documentTokens = [];
  recordMoved = false;
}

/** Four spaces or one tab at the start of a line: the length of that unit, or 0. */
function indentUnit(line) {
  if (line.startsWith('    ')) return 4;
  return line.charCodeAt(0) === 9 ? 1 : 0;
}

function endsWithFenceTicks(line) {
  let ticks = 0;
  for (let i = line.length - 1; i >= 0 && line.charCodeAt(i) === 96; i--) ticks++;
  return ticks >= 3;
}

function needsClosingBreaks(lastLine) {
  return LIST_OR_QUOTE_LINE.test(lastLine) || TABLE_ROW.test(lastLine) || endsWithFenceTicks(lastLine);
}

/**
 * Reads the body of a definition whose first line starts at `from`: that line,
 * then every following indented line with the blank lines between them.
 * Returns the body text (one indent unit off each later line) and where it ends.
 */
function readBody(src, from) {
  let end = lineEndAt(src, from);
  const lines = [src.slice(from, end)];
  let consumed = Math.min(end + 1, src.length);
  let blanks = 0;
  let lastNonBlank = lines[0];
  for (let at = consumed; at < src.length; ) {
    end = lineEndAt(src, at);
    const line = src.slice(at, end);
    const next = Math.min(end + 1, src.length);
    if (isBlank(line)) {
      blanks++;
    } else {
      const unit = indentUnit(line);
      if (!unit) break;
      for (; blanks > 0; blanks--) lines.push('');
      lastNonBlank = line.slice(unit);
      lines.push(lastNonBlank);
      consumed = next;
    }
    at = next;
  }
  let body = lines.join('\n');
  if (needsClosingBreaks(lastNonBlank)) body += '\n\n';
  return { body, end: consumed };
}

function readBlocks(lexer, text) {
  // Inside list items the lexer reads text, not paragraphs; a body has paragraphs.
  const top = lexer.state.top;
  lexer.state.top = true;
  const tokens = lexer.blockTokens(text, []);
  lexer.state.top = top;
  return tokens;
}

const definitionRule = {
  name: 'footnote',
  level: 'block',
  childTokens: ['content'],
  tokenizer(src, tokens) {
    if (src.charCodeAt(0) !== 91 || src.charCodeAt(1) !== 94) return undefined;
    const start = DEFINITION_START.exec(src);
    if (!start || continuesParagraph(this.lexer, tokens, src)) return undefined;
    const label = start[1];
    const { body, end } = readBody(src, start[0].length);
    const footnote = { type: 'footnote', raw: src.slice(0, end), label, refs: [], content: [] };
    footnote.content = readBlocks(this.lexer, body);
    if (!definitions.has(label)) {
      definitions.set(label, footnote);
      longestLabel = Math.max(longestLabel, label.length);
    }
    return footnote;
  },
  renderer() {
    return '';
  },
};

/** The index of the "]" closing a label that starts at 2, or -1; never looks past the longest known label. */
function labelEnd(src) {
  const limit = Math.min(src.length, 2 + longestLabel + 1);
  for (let i = 2; i < limit; i++) {
    const c = src.charCodeAt(i);
    if (c === 93) return i > 2 ? i : -1;
    if (c === 10) return -1;
  }
  return -1;
}

function refSuffix(index) {
  return index > 0 ? `-${index + 1}` : '';
}

/**
 * The ids the footnote section and references of this conversion will carry.
 * Complete once the document is read, before anything is rendered.
 */
export function footnoteIds() {
  if (record.items.length === 0) return [];
  const ids = ['footnote-label'];
  for (const { label, refs } of record.items) {
    const encoded = encodeURIComponent(label);
    ids.push(`footnote-${encoded}`, ...refs.map(({ index }) => `footnote-ref-${encoded}${refSuffix(index)}`));
  }
  return ids;
}

/** How many notes have been referenced so far: a reading that references another changes their numbers. */
export function referencedNoteCount() {
  return counter;
}

/**
 * Takes back references read again (tokens of notes already referenced): each note's list of
 * references is as before the reading, and the reading's tokens stand apart from it.
 */
export function withdrawReferences(references) {
  for (const { label } of references) definitions.get(label)?.refs.pop();
}

const referenceRule = {
  name: 'footnoteRef',
  level: 'inline',
  // No start position: plain text already stops before every "[".
  tokenizer(src) {
    if (src.charCodeAt(0) !== 91 || src.charCodeAt(1) !== 94 || definitions.size === 0) return undefined;
    const close = labelEnd(src);
    if (close === -1) return undefined;
    const label = src.slice(2, close);
    const footnote = definitions.get(label);
    if (!footnote) return undefined;
    if (footnote.refs.length === 0) {
      counter++;
      record.items.push(footnote);
    }
    const id = footnote.refs.length === 0 ? String(counter) : footnote.refs[0].id;
    const ref = { type: 'footnoteRef', raw: src.slice(0, close + 1), label, id, index: footnote.refs.length };
    footnote.refs.push(ref);
    return ref;
  },
  renderer({ label, id, index }) {
    const encoded = encodeURIComponent(label);
    return (
      `<sup><a id="footnote-ref-${encoded}${refSuffix(index)}" href="#footnote-${encoded}" ` +
      `data-footnote-ref aria-describedby="footnote-label">${id}</a></sup>`
    );
  },
};

function backLinks(footnote) {
  const encoded = encodeURIComponent(footnote.label);
  const ariaLabel = escapeHtml(BACK_LINK_LABEL + footnote.label);
  return footnote.refs
    .map(({ index }) => {
      const mark = index > 0 ? `↩<sup>${index + 1}</sup>` : '↩';
      return ` <a href="#footnote-ref-${encoded}${refSuffix(index)}" data-footnote-backref aria-label="${ariaLabel}">${mark}</a>`;
    })
    .join('');
}

function renderItem(parser, footnote) {
  const body = parser.parse(footnote.content).trimEnd();
  const links = backLinks(footnote);
  const content = body.endsWith('</p>') ? `${body.slice(0, -4)}${links}</p>\n` : `${body}${links}\n`;
  return `<li id="footnote-${encodeURIComponent(footnote.label)}">\n${content}</li>\n`;
}

const sectionRule = {
  name: 'footnotes',
  renderer(token) {
    if (token.items.length === 0) return '';
    const items = token.items.map((footnote) => renderItem(this.parser, footnote)).join('');
    return (
      '<section class="footnotes" data-footnotes>\n' +
      `<h2 id="footnote-label" class="sr-only">${SECTION_TITLE}</h2>\n` +
      `<ol>\n${items}</ol>\n</section>\n`
    );
  },
};

/** Footnote rules: definitions, references, the section and its move to the end. */
export function footnoteExtension() {
  return {
    extensions: [definitionRule, referenceRule, sectionRule],
    hooks: {
      preprocess(markdown) {
        resetFootnotes();
        return markdown;
      },
      // The document's tokens are the caller's once it is converted.
      postprocess(html) {
        documentTokens = [];
        return html;
      },
      processAllTokens(tokens) {
        // The record opens every document, whatever its first block is.
        if (this.block !== false) {
          tokens.unshift(record);
          documentTokens = tokens;
        }
        return tokens;
      },
    },
    walkTokens(token) {
      if (token !== record || recordMoved || record.items.length === 0) return;
      recordMoved = true;
      documentTokens[0] = { type: 'space', raw: '' };
      documentTokens.push(record);
    },
  };
}
