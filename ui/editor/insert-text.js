// The one way the interface changes the editor's text: the web view's own
// "insertText" editing command, so that every change is one native undo step
// and raises the ordinary "input" event, exactly like typing.

/** Replaces the editor's selection by `text` and leaves the caret after it. */
export function insertText(editor, text) {
  editor.focus();
  // The command edits whatever has the focus: only the editor itself may take it.
  if (document.activeElement === editor && document.execCommand('insertText', false, text)) return;
  // A hidden editor (preview-only view) cannot take the focus; it still gets the
  // edit, without native undo.
  const { selectionStart, selectionEnd } = editor;
  editor.setRangeText(text, selectionStart, selectionEnd, 'end');
  editor.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: text }));
}
