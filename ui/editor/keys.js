// The editor's own keys: Tab, the Ctrl shortcuts bound on the editor, and list
// continuation on Enter.
import { insertText } from './insert-text.js';
import { listContinuation } from './list-continuation.js';
import { lineStartOf } from './text-lines.js';

// Ctrl/Meta + key (lower case) -> the toolbar button it clicks.
const SHORTCUT_ACTIONS = { b: 'bold', i: 'italic', k: 'link', e: 'code-inline', n: 'new', o: 'open' };

// WebKitGTK on GTK 3 binds no key to a text field's undo history, so the editor
// reaches it itself; where the engine has the binding the result is the same.
function historyCommand(key, shift) {
  if (key === 'z') return shift ? 'redo' : 'undo';
  return key === 'y' ? 'redo' : null;
}

// WebKitGTK gives Shift+Tab (GTK's ISO_Left_Tab) no key value, only the key code.
const isTab = (event) => event.key === 'Tab' || (event.key === 'Unidentified' && event.code === 'Tab');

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
    // The marker goes and the caret stays on the emptied line. Below the first line the
    // line feed before it is replaced too (by itself): WebKit drops that line feed
    // when the text's last line is emptied, and Chromium misplaces the caret.
    const from = lineStart > 0 ? lineStart - 1 : 0;
    editor.setSelectionRange(from, caret);
    insertText(editor, lineStart > 0 ? '\n' : '');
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
  if (isTab(event) && !ctrl) {
    event.preventDefault();
    insertText(editor, '  ');
    return;
  }
  if (ctrl) {
    const key = event.key.toLowerCase();
    const history = historyCommand(key, event.shiftKey);
    const action = key === 's' ? (event.shiftKey ? 'save-as' : 'save') : SHORTCUT_ACTIONS[key];
    if (history) {
      event.preventDefault();
      document.execCommand(history);
    } else if (action) {
      event.preventDefault();
      clickToolbarButton(action);
    }
    return;
  }
  if (event.key === 'Enter' && !event.shiftKey) continueList(event, editor);
}
