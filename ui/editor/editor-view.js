// The three editor preferences applied to the page: gutter, wrapping, font size.
import { subscribe } from '../core/store.js';
import { applyFontSize } from './font-size.js';

const editorElement = () => document.getElementById('editor');

function markToolbarButton(action, active) {
  document.querySelector(`[data-action="${action}"]`)?.classList.toggle('active', active);
}

export function applyShowLineNumbers(show) {
  document.getElementById('editor-wrap')?.classList.toggle('no-line-numbers', !show);
  markToolbarButton('toggle-line-numbers', show);
  editorElement()?.setLineNumbers?.(show);
}

export function applyWordWrap(wrap) {
  editorElement()?.classList.toggle('no-wrap', !wrap);
  markToolbarButton('toggle-word-wrap', wrap);
  editorElement()?.setWordWrap?.(wrap);
}

/** Registered when the interface script is evaluated, before start-up. */
export function registerEditorViewListeners() {
  subscribe('showLineNumbers', applyShowLineNumbers);
  subscribe('wordWrap', applyWordWrap);
  subscribe('fontSize', applyFontSize);
}
