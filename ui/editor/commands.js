// The sixteen formatting commands of the toolbar, and the editor's own key
// commands, run on the editor element as pure edits (see edits.js).
import { insertNewline } from '@codemirror/commands';
import { translate } from '../core/i18n.js';
import {
  CODE_BLOCK_TEMPLATE, TABLE_TEMPLATE, blockEdit, indentEdit, listEdit, prefixLineEdit, wrapEdit, windowedEdit,
} from './edits.js';

/**
 * Runs `makeEdit` (text, start, end) -> edit or null on the editor's selection and
 * applies the edit as one undo step. Returns whether there was an edit.
 */
export function runEdit(editor, makeEdit) {
  const edit = windowedEdit(makeEdit, {
    start: editor.selectionStart,
    end: editor.selectionEnd,
    lineStartAt: (offset) => editor.lineStartAt(offset),
    slice: (from, to) => editor.textBetween(from, to),
  });
  if (edit) editor.applyEdit(edit);
  return edit !== null;
}

const wrapWith = (prefix, suffix, placeholderKey) => (editor) =>
  runEdit(editor, (text, start, end) => wrapEdit(text, start, end, prefix, suffix, translate(placeholderKey)));
const prefixWith = (prefix) => (editor) => runEdit(editor, (text, start, end) => prefixLineEdit(text, start, end, prefix));
const blockOf = (block) => (editor) => runEdit(editor, (text, start, end) => blockEdit(text, start, end, block));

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

/** Tab: two spaces in place of the selection. */
export const indent = (editor) => runEdit(editor, indentEdit);

/** Enter: continues or ends a list; false where Enter is an ordinary line break. */
export const continueList = (editor) => runEdit(editor, listEdit);

/** Shift+Enter, and Enter outside a list: a plain line feed, typed like any character. */
export const lineBreak = (editor) => insertNewline(editor.view);
