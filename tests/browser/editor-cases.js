// Editor states in a one-line notation, and the tables of editing cases that run
// both in headless Chromium and in the real program.
//
//   "ab|c"     caret after "ab"
//   "a‹bc›d"   "bc" selected
//   "| a |‸"   caret written "‸" in texts that hold "|" themselves

/** { text, start, end } from the notation. */
export function parseState(marked) {
  const caretMark = marked.includes('‸') ? '‸' : '|';
  const caret = marked.indexOf(caretMark);
  if (caret !== -1) return { text: marked.slice(0, caret) + marked.slice(caret + 1), start: caret, end: caret };
  const open = marked.indexOf('‹');
  const close = marked.indexOf('›');
  if (open === -1 || close < open) throw new Error(`no caret or selection in ${JSON.stringify(marked)}`);
  const text = marked.slice(0, open) + marked.slice(open + 1, close) + marked.slice(close + 1);
  return { text, start: open, end: close - 1 };
}

/** The notation of a text with its selection. */
export function formatState({ text, start, end }) {
  if (start !== end) return `${text.slice(0, start)}‹${text.slice(start, end)}›${text.slice(end)}`;
  const caretMark = text.includes('|') ? '‸' : '|';
  return `${text.slice(0, start)}${caretMark}${text.slice(start)}`;
}

const TABLE = [
  '| Columna 1 | Columna 2 | Columna 3 |',
  '|-----------|-----------|----------|',
  '| Celda 1   | Celda 2   | Celda 3  |',
  '| Celda 4   | Celda 5   | Celda 6  |',
].join('\n');

/** [toolbar action, state before, state after], with the Spanish interface's placeholders. */
export const COMMAND_CASES = [
  ['bold', 'x ‹abc› y', 'x **abc**| y'],
  ['bold', 'ab|c', 'ab**‹texto en negrita›**c'],
  ['bold', '‹a\nb›', '**a\nb**|'],
  ['bold', '‹**a**›', '****a****|'],
  ['italic', '‹a›', '*a*|'],
  ['italic', '|', '*‹texto en cursiva›*'],
  ['strike', 'x‹a›', 'x~~a~~|'],
  ['strike', '|', '~~‹texto tachado›~~'],
  ['code-inline', '‹a b›', '`a b`|'],
  ['code-inline', 'x |', 'x `‹código›`'],
  ['link', '‹site›', '[site](https://)|'],
  ['link', '|', '[‹texto del enlace›](https://)'],
  ['h1', 'Ti|tle', '# Ti|tle'],
  ['h2', 'a\nb\nTi|tle', 'a\nb\n## Ti|tle'],
  ['h2', '# Ti|tle', '## # Ti|tle'],
  ['h3', 'a\n|', 'a\n### |'],
  ['ul', 'it|em', '- it|em'],
  ['ol', '3. a\nb|', '3. a\n1. b|'],
  ['task', 'do|', '- [ ] do|'],
  ['blockquote', 'a‹b\nc\nd›e', '> a‹b\nc\nd›e'],
  ['blockquote', '|\nabc', '> |\nabc'],
  ['hr', '|abc', '---\n|abc'],
  ['hr', 'abc|', 'abc\n\n---\n|'],
  ['hr', 'abc\n|', 'abc\n\n\n---\n|'],
  ['hr', 'abc\n\n|', 'abc\n\n---\n|'],
  ['hr', 'a\nx|', 'a\nx\n---\n|'],
  ['hr', 'x|', 'x\n---\n|'],
  ['hr', '\n|', '\n---\n|'],
  ['image', 'a\n\n‹old›', 'a\n\n![alt](url)\n|'],
  ['table', '|', `${TABLE}\n‸`],
  ['code-block', 'ab|', 'ab\n\n```javascript\n// código aquí\n```\n|'],
];

/** [key, state before, state after] for keys pressed in the editor. */
export const KEY_CASES = [
  ['Tab', 'a‹abc›', 'a  |'],
  ['Shift+Tab', 'ab|', 'ab  |'],
  ['Enter', '- item|', '- item\n- |'],
  ['Enter', '  * item|', '  * item\n  * |'],
  ['Enter', '9. nine|', '9. nine\n10. |'],
  ['Enter', '007. x|', '007. x\n8. |'],
  ['Enter', '- [x] done|', '- [x] done\n- [ ] |'],
  ['Enter', '- [X] x|', '- [X] x\n- |'],
  ['Enter', '* [ ] |', '* [ ] \n* |'],
  ['Enter', '- it|em', '- it\n- |em'],
  ['Enter', 'a\n- |', 'a\n|'],
  ['Enter', '3. |', '|'],
  ['Enter', 'x\n  - [ ] |\ny', 'x\n|\ny'],
  ['Enter', '- |tail', '|tail'],
  ['Enter', '-item|', '-item\n|'],
  ['Enter', '> - a|', '> - a\n|'],
  ['Shift+Enter', '- item|', '- item\n|'],
];

// Functions that run in the page (through Playwright or WebDriver).

/** Puts `{ text, start, end }` into the editor (as a new document) and focuses it. */
export function putEditorState({ text, start, end }) {
  const editor = document.getElementById('editor');
  editor.value = text;
  editor.focus();
  editor.setSelectionRange(start, end);
}

/** The editor's `{ text, start, end }`. */
export function readEditorState() {
  const editor = document.getElementById('editor');
  return { text: editor.value, start: editor.selectionStart, end: editor.selectionEnd };
}

/** Loads `text` into the editor as a tab load does; resolves once the preview has followed. */
export function loadEditorText(text) {
  return new Promise((done) => {
    const loaded = performance.now();
    // The preview waits 150 ms after an edit: an update sooner comes from an earlier text.
    const onUpdate = () => {
      if (performance.now() - loaded < 150) return;
      window.removeEventListener('preview-updated', onUpdate);
      // The chunks near the view show before the next paint.
      requestAnimationFrame(() => done());
    };
    window.addEventListener('preview-updated', onUpdate);
    document.getElementById('editor').value = text;
  });
}
