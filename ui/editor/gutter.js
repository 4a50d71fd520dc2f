// The line-number gutter beside the editor: one number per logical line.
import { countLineFeeds } from './text-lines.js';

let editor = null;
let gutter = null;
let renderedLineCount = 0;
// Numbers in the gutter's markup; kept here because counting the children walks them.
let shownLineCount = 0;
// The kind of the coming edit when it is known not to add or remove a line feed.
let editKeepingLines = null;

function numbersMarkup(from, to) {
  let markup = '';
  for (let line = from; line <= to; line++) markup += `<span>${line}</span>`;
  return markup;
}

// Brings the gutter to `count` numbers by adding or removing numbers at its end, so
// that Enter or Backspace in a long document touches one element, not all of them.
function showLineCount(count) {
  if (count > shownLineCount) {
    gutter.insertAdjacentHTML('beforeend', numbersMarkup(shownLineCount + 1, count));
  } else if (shownLineCount - count > count) {
    gutter.innerHTML = numbersMarkup(1, count);
  } else {
    for (let line = shownLineCount; line > count; line--) gutter.lastElementChild.remove();
  }
  shownLineCount = count;
}

// Typing or deleting one character beside a collapsed caret cannot change the number
// of lines unless the character is a line feed; such edits skip the count, which
// walks the whole text.
function keepsLineCount(event) {
  const { selectionStart: start, selectionEnd: end, value } = editor;
  if (start !== end) return false;
  switch (event.inputType) {
    case 'insertText':
      return event.data !== null && !event.data.includes('\n');
    case 'deleteContentBackward':
      return value[start - 1] !== '\n';
    case 'deleteContentForward':
      return value[start] !== '\n';
    default:
      return false;
  }
}

function noteComingEdit(event) {
  editKeepingLines = keepsLineCount(event) ? event.inputType : null;
}

/** "input" listener of the editor: renumbers the gutter when the number of lines changed. */
export function renderLineNumbers(event) {
  const unchanged = editKeepingLines !== null && event?.inputType === editKeepingLines;
  editKeepingLines = null;
  if (!gutter || unchanged) return;
  const count = countLineFeeds(editor.value) + 1;
  if (count === renderedLineCount) return;
  renderedLineCount = count;
  showLineCount(count);
}

/** "scroll" listener of the editor: the gutter follows the editor's vertical scroll offset. */
export function syncLineNumbersScroll() {
  if (gutter) gutter.scrollTop = editor.scrollTop;
}

/** Renders the gutter afresh from the editor's text, at the editor's scroll offset. */
export function refreshLineNumbers() {
  renderedLineCount = 0;
  renderLineNumbers(null);
  syncLineNumbersScroll();
}

export function initLineNumbers() {
  editor = document.getElementById('editor');
  gutter = document.getElementById('line-numbers');
  if (!editor || !gutter) return;
  gutter.replaceChildren();
  shownLineCount = 0;
  editor.addEventListener('beforeinput', noteComingEdit);
  editor.addEventListener('input', renderLineNumbers);
  editor.addEventListener('scroll', syncLineNumbersScroll, { passive: true });
  refreshLineNumbers();
}
