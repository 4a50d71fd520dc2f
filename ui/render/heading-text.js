// The text a heading id is made from: the heading's inline content as plain
// text, with character references resolved and tags removed.
import { escapeAll, escapeText } from './converter-escape.js';

const CHARACTER_REFERENCE = /&(?:#(\d+);|#[xX]([\da-fA-F]+);|([a-zA-Z][a-zA-Z\d]*);?)/g;

// Renderer for the converter's inline parser. Text keeps the escaped form the
// HTML renderer gives it; tokens of other rules are not listed here and so get
// their full markup from their own renderers.
const plainTextRenderer = {
  parser: null,
  strong({ tokens }) {
    return this.parser.parseInline(tokens, this);
  },
  em({ tokens }) {
    return this.parser.parseInline(tokens, this);
  },
  del({ tokens }) {
    return this.parser.parseInline(tokens, this);
  },
  link({ tokens }) {
    return this.parser.parseInline(tokens, this);
  },
  image({ text, tokens }) {
    return tokens ? this.parser.parseInline(tokens, this) : escapeText(text);
  },
  codespan({ text }) {
    return escapeAll(text);
  },
  html({ text }) {
    return text;
  },
  text(token) {
    if (token.tokens) return this.parser.parseInline(token.tokens, this);
    return token.escaped ? token.text : escapeText(token.text);
  },
  br() {
    return '';
  },
  checkbox() {
    return '';
  },
};

function codePointOrNothing(value) {
  const valid = value > 0 && value <= 0x10ffff && !(value >= 0xd800 && value <= 0xdfff);
  return valid ? String.fromCodePoint(value) : '';
}

/** Numeric references become their character, "&colon;" a colon; other named ones go. */
export function resolveCharacterReferences(text) {
  return text.replace(CHARACTER_REFERENCE, (match, decimal, hex, name) => {
    if (decimal !== undefined) return codePointOrNothing(parseInt(decimal, 10));
    if (hex !== undefined) return codePointOrNothing(parseInt(hex, 16));
    return name === 'colon' ? ':' : '';
  });
}

function indexOrEnd(text, search, from) {
  const at = text.indexOf(search, from);
  return at === -1 ? Infinity : at;
}

/**
 * Removes every "<" followed by "!", "/" or a letter up to the nearest ">" on the
 * same line. One forward scan with the next ">" and line end remembered, so long
 * runs of "<" stay linear.
 */
export function removeTags(text) {
  let out = '';
  let from = 0;
  let close = -1;
  let lineEnd = -1;
  for (let i = text.indexOf('<'); i !== -1; ) {
    if (close < i) close = indexOrEnd(text, '>', i);
    if (close === Infinity) break;
    if (lineEnd < i) lineEnd = indexOrEnd(text, '\n', i);
    if (close > lineEnd) {
      // No ">" on this line: nothing on it can be a tag.
      i = text.indexOf('<', lineEnd);
    } else if (/[!/a-zA-Z]/.test(text[i + 1])) {
      out += text.slice(from, i);
      from = close + 1;
      i = text.indexOf('<', from);
    } else {
      i = text.indexOf('<', i + 1);
    }
  }
  return out + text.slice(from);
}

/** The text a heading's id is made from, given the parser and the heading's inline tokens. */
export function headingIdText(parser, tokens) {
  const plain = parser.parseInline(tokens, plainTextRenderer);
  return removeTags(resolveCharacterReferences(plain).toLowerCase().trim());
}
