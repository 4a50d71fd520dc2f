import { setState } from '../core/store.js';
import { caretPosition } from './text-lines.js';

/** "click" and "keyup" listener of the editor: publishes the line and column of the selection start. */
export function updateCursorPosition(event) {
  const editor = event.currentTarget;
  const { line, col } = caretPosition(editor.value, editor.selectionStart);
  setState({ cursorLine: line, cursorCol: col });
}
