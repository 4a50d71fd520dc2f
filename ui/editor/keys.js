// The editor's own keys: Tab, the Ctrl shortcuts bound on the editor, and list
// continuation on Enter.
import { insertText } from './insert-text.js';
import { listContinuation } from './list-continuation.js';
import { lineStartOf } from './text-lines.js';

// Ctrl/Meta + key (lower case) -> the toolbar button it clicks.
const SHORTCUT_ACTIONS = { b: 'bold', i: 'italic', k: 'link', e: 'code-inline', n: 'new', o: 'open' };

function clickToolbarButton(action) {
  document.querySelector(`[data-action="${action}"]`)?.click();
}

function continueList(event, editor) {
  const caret = editor.selectionStart;
  const lineStart = lineStartOf(editor.value, caret);
  const decision = listContinuation(editor.value.slice(lineStart, caret));
  if (!decision) return;
  event.preventDefault();
  if (decision.endList) {
    editor.setSelectionRange(lineStart, caret);
    insertText(editor, '');
    // Engines differ on where the caret lands when the last line of the text empties.
    editor.setSelectionRange(lineStart, lineStart);
  } else {
    insertText(editor, decision.insert);
  }
}

/** "keydown" listener of the editor. */
export function onEditorKeyDown(event) {
  // Keys that compose a character in an input method belong to the input method.
  if (event.isComposing) return;
  const editor = event.currentTarget;
  const ctrl = event.ctrlKey || event.metaKey;
  if (event.key === 'Tab' && !ctrl) {
    event.preventDefault();
    insertText(editor, '  ');
    return;
  }
  if (ctrl) {
    const key = event.key.toLowerCase();
    const action = key === 's' ? (event.shiftKey ? 'save-as' : 'save') : SHORTCUT_ACTIONS[key];
    if (!action) return;
    event.preventDefault();
    clickToolbarButton(action);
    return;
  }
  if (event.key === 'Enter' && !event.shiftKey) continueList(event, editor);
}
