// The editing commands as pure functions: (text, selection start, selection end)
// in, one edit out. An edit replaces text[from, to) by `insert` and then sets the
// selection (offsets in the new text). No DOM here: the tables run in Node.
import { listContinuation } from './list-continuation.js';
import { blockSeparator, lineStartOf } from './text-lines.js';

export const TABLE_TEMPLATE = [
  '| Columna 1 | Columna 2 | Columna 3 |',
  '|-----------|-----------|----------|',
  '| Celda 1   | Celda 2   | Celda 3  |',
  '| Celda 4   | Celda 5   | Celda 6  |',
].join('\n');

export const CODE_BLOCK_TEMPLATE = ['```javascript', '// código aquí', '```'].join('\n');

/** Replaces [from, to) by `insert`, leaving the caret after it. */
export function replaceRange(from, to, insert) {
  const caret = from + insert.length;
  return { from, to, insert, selectionStart: caret, selectionEnd: caret };
}

/** Surrounds the selection (or the placeholder, which is then selected) with prefix and suffix. */
export function wrapEdit(text, start, end, prefix, suffix, placeholder) {
  const selected = text.slice(start, end);
  const body = selected || placeholder;
  const edit = replaceRange(start, end, prefix + body + suffix);
  if (selected) return edit;
  return { ...edit, selectionStart: start + prefix.length, selectionEnd: start + prefix.length + body.length };
}

/** Puts `prefix` at the start of the line holding the selection start; the selection stays on the same text. */
export function prefixLineEdit(text, start, end, prefix) {
  const lineStart = lineStartOf(text, start);
  return {
    from: lineStart,
    to: lineStart,
    insert: prefix,
    selectionStart: start + prefix.length,
    selectionEnd: end + prefix.length,
  };
}

/** Puts `block` on lines of its own at the selection start, replacing the selection. */
export function blockEdit(text, start, end, block) {
  return replaceRange(start, end, blockSeparator(text, start) + block + '\n');
}

/** Tab and Shift+Tab: two spaces in place of the selection. */
export function indentEdit(text, start, end) {
  return replaceRange(start, end, '  ');
}

/**
 * Enter in a list item: the next item's marker, or the bare marker removed (the list
 * ends, the caret stays on the emptied line); null where Enter is an ordinary line break.
 */
export function listEdit(text, start, end) {
  const lineStart = lineStartOf(text, start);
  const decision = listContinuation(text.slice(lineStart, start));
  if (!decision) return null;
  if (decision.endList) return replaceRange(lineStart, start, '');
  return replaceRange(start, end, decision.insert);
}

/**
 * Runs `makeEdit` on only the part of a long text it can look at: from two
 * characters before the selection's line (a block looks two back) to the
 * selection's end. `source` gives `start`, `end`, `lineStartAt(offset)` and
 * `slice(from, to)`; the edit comes back in offsets of the whole text.
 */
export function windowedEdit(makeEdit, { start, end, lineStartAt, slice }) {
  const from = Math.max(0, Math.min(lineStartAt(start), start - 2));
  const edit = makeEdit(slice(from, end), start - from, end - from);
  if (!edit) return null;
  return {
    ...edit,
    from: edit.from + from,
    to: edit.to + from,
    selectionStart: edit.selectionStart + from,
    selectionEnd: edit.selectionEnd + from,
  };
}
