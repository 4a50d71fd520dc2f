// The status bar and the page title, rewritten from the state.
import { getState } from '../core/store.js';
import { translate } from '../core/i18n.js';
import { fileLabel, pageTitle, statusTexts } from './status-text.js';

function setText(id, text) {
  const el = document.getElementById(id);
  if (el) el.textContent = text;
}

/** Rewrites the status-bar file name and the page title. */
export function refreshTitle() {
  const label = fileLabel(getState(), translate);
  setText('status-file', label);
  document.title = pageTitle(label);
}

/** Rewrites the title and the five other status-bar items. */
export function refreshStatusBar() {
  refreshTitle();
  const texts = statusTexts(getState(), translate);
  setText('status-words', texts.words);
  setText('status-chars', texts.chars);
  setText('status-lines', texts.lines);
  setText('status-reading', texts.reading);
  setText('status-cursor', texts.cursor);
}
