// The line-number gutter beside the editor: one number per logical line.
import { countLineFeeds } from './text-lines.js';

let editor = null;
let gutter = null;
let renderedLineCount = 0;

// Brings the gutter to `count` numbers by adding or removing numbers at its end,
// so that Enter in a long document touches one element, not all of them.
function showLineCount(count) {
  const shown = gutter.childElementCount;
  if (count > shown) {
    let markup = '';
    for (let line = shown + 1; line <= count; line++) markup += `<span>${line}</span>`;
    gutter.insertAdjacentHTML('beforeend', markup);
  } else if (count < shown) {
    const tail = document.createRange();
    tail.setStartBefore(gutter.children[count]);
    tail.setEndAfter(gutter.lastChild);
    tail.deleteContents();
  }
}

/** "input" listener of the editor: renumbers the gutter when the number of lines changed. */
export function renderLineNumbers() {
  if (!gutter) return;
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
  renderLineNumbers();
  syncLineNumbersScroll();
}

export function initLineNumbers() {
  editor = document.getElementById('editor');
  gutter = document.getElementById('line-numbers');
  if (!editor || !gutter) return;
  editor.addEventListener('input', renderLineNumbers);
  editor.addEventListener('scroll', syncLineNumbersScroll, { passive: true });
  refreshLineNumbers();
}
