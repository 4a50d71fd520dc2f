import { setState } from '../core/store.js';

/** "click" and "keyup" listener of the editor: publishes the line and column of the selection start. */
export function updateCursorPosition(event) {
  const editor = event.currentTarget;
  const p = editor.selectionStart;
  // The editor finds the line in its own index instead of counting line feeds up to the caret.
  setState({ cursorLine: editor.lineNumberAt(p), cursorCol: p - editor.lineStartAt(p) + 1 });
}
