// One font size for editor, gutter and preview, and the Ctrl +/- keys that change it.
import { getState, setState } from '../core/store.js';

const LARGER_KEYS = new Set(['+', '=', 'Add']);
const SMALLER_KEYS = new Set(['-', '_', 'Subtract']);

export function applyFontSize(size) {
  const root = document.documentElement.style;
  root.setProperty('--editor-font-size', `${size}px`);
  root.setProperty('--preview-font-size', `${size}px`);
  const display = document.getElementById('font-size-display');
  if (display) display.textContent = String(size);
}

/** Page-wide "keydown" listener: Ctrl/Meta with plus or minus instead of the web view's zoom. */
export function onFontSizeKeyDown(event) {
  if (!event.ctrlKey && !event.metaKey) return;
  const step = LARGER_KEYS.has(event.key) ? 1 : SMALLER_KEYS.has(event.key) ? -1 : 0;
  if (step === 0) return;
  event.preventDefault();
  // The store keeps the size within its bounds.
  setState({ fontSize: getState().fontSize + step });
}
