// The three editor preferences applied to the page: gutter, wrapping, font size.
import { subscribe } from '../core/store.js';
import { applyFontSize, onFontSizeKeyDown } from './font-size.js';
import { refreshLineNumbers } from './gutter.js';

function markToolbarButton(action, active) {
  document.querySelector(`[data-action="${action}"]`)?.classList.toggle('active', active);
}

export function applyShowLineNumbers(show) {
  document.getElementById('editor-wrap')?.classList.toggle('no-line-numbers', !show);
  markToolbarButton('toggle-line-numbers', show);
  if (show) refreshLineNumbers();
}

export function applyWordWrap(wrap) {
  document.getElementById('editor')?.classList.toggle('no-wrap', !wrap);
  markToolbarButton('toggle-word-wrap', wrap);
}

/** Registered when the interface script is evaluated, before start-up. */
export function registerEditorViewListeners() {
  subscribe('showLineNumbers', applyShowLineNumbers);
  subscribe('wordWrap', applyWordWrap);
  subscribe('fontSize', applyFontSize);
  document.addEventListener('keydown', onFontSizeKeyDown);
}
