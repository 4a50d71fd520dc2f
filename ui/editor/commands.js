// The sixteen formatting commands of the toolbar: Markdown markers around the
// selection, at the start of its line, or as a block on lines of its own.
import { translate } from '../core/i18n.js';
import { insertText } from './insert-text.js';
import { blockSeparator, lineStartOf } from './text-lines.js';

export const TABLE_TEMPLATE = [
  '| Columna 1 | Columna 2 | Columna 3 |',
  '|-----------|-----------|----------|',
  '| Celda 1   | Celda 2   | Celda 3  |',
  '| Celda 4   | Celda 5   | Celda 6  |',
].join('\n');

export const CODE_BLOCK_TEMPLATE = ['```javascript', '// código aquí', '```'].join('\n');

/** Surrounds the selection (or the placeholder, which is then selected) with prefix and suffix. */
export function wrapSelection(editor, prefix, suffix, placeholder) {
  const { selectionStart: start, selectionEnd: end } = editor;
  const selected = editor.value.slice(start, end);
  const body = selected || placeholder;
  insertText(editor, prefix + body + suffix);
  if (!selected) editor.setSelectionRange(start + prefix.length, start + prefix.length + body.length);
}

/** Puts `prefix` at the start of the line holding the selection start; the selection stays on the same text. */
export function prefixLine(editor, prefix) {
  const { selectionStart: start, selectionEnd: end } = editor;
  const lineStart = lineStartOf(editor.value, start);
  editor.focus();
  editor.setSelectionRange(lineStart, lineStart);
  insertText(editor, prefix);
  editor.setSelectionRange(start + prefix.length, end + prefix.length);
}

/** Inserts `block` on lines of its own at the caret, replacing any selection. */
export function insertBlock(editor, block) {
  insertText(editor, blockSeparator(editor.value, editor.selectionStart) + block + '\n');
}

const wrapWith = (marker, suffix, placeholderKey) => (editor) =>
  wrapSelection(editor, marker, suffix, translate(placeholderKey));
const prefixWith = (prefix) => (editor) => prefixLine(editor, prefix);
const blockOf = (block) => (editor) => insertBlock(editor, block);

/** The formatting commands by the `data-action` of their toolbar button. */
export const editorCommands = Object.freeze({
  bold: wrapWith('**', '**', 'placeholders.bold'),
  italic: wrapWith('*', '*', 'placeholders.italic'),
  strike: wrapWith('~~', '~~', 'placeholders.strike'),
  'code-inline': wrapWith('`', '`', 'placeholders.code'),
  link: wrapWith('[', '](https://)', 'placeholders.link'),
  h1: prefixWith('# '),
  h2: prefixWith('## '),
  h3: prefixWith('### '),
  ul: prefixWith('- '),
  ol: prefixWith('1. '),
  task: prefixWith('- [ ] '),
  blockquote: prefixWith('> '),
  hr: blockOf('---'),
  image: blockOf('![alt](url)'),
  table: blockOf(TABLE_TEMPLATE),
  'code-block': blockOf(CODE_BLOCK_TEMPLATE),
});
