// Line arithmetic on the editor's text. Everything walks only the part of the
// text it needs, with indexOf, so it stays cheap on documents of several megabytes.

/** Offset just after the last line feed before `offset`, or 0. */
export function lineStartOf(text, offset) {
  return offset > 0 ? text.lastIndexOf('\n', offset - 1) + 1 : 0;
}

/** Number of line feeds in text[from, to). */
export function countLineFeeds(text, from = 0, to = text.length) {
  let count = 0;
  for (let i = text.indexOf('\n', from); i !== -1 && i < to; i = text.indexOf('\n', i + 1)) count++;
  return count;
}

/** Line and column (both from 1, the column in UTF-16 code units) of offset `p`. */
export function caretPosition(text, p) {
  return { line: countLineFeeds(text, 0, p) + 1, col: p - lineStartOf(text, p) + 1 };
}

/**
 * Line feeds to put before a block inserted at `p`, so that it starts on a line of
 * its own with one empty line above it (none at the very start of the text).
 */
export function blockSeparator(text, p) {
  if (p <= 0) return '';
  if (p === 1) return text[0] === '\n' ? '' : '\n';
  if (text[p - 2] !== '\n') return '\n\n';
  return text[p - 1] !== '\n' ? '\n' : '';
}
