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

// The web view's number format reads the engine's locale data when first used, 10 to 20 ms that
// would hold back the window's first frame. Until that frame, counts below 1000, which have no
// digit groups, are written as plain digits; just after it, the bar is written again in the web
// view's format (the same text, except on a system whose digits are other than these).
let localeFormat = 'plain'; // then 'promised', then 'ready'

function formatCount(count) {
  if (localeFormat === 'ready' || count >= 1000) return Number(count).toLocaleString();
  return String(count);
}

function promiseLocaleFormat() {
  localeFormat = 'promised';
  requestAnimationFrame(() =>
    setTimeout(() => {
      localeFormat = 'ready';
      refreshStatusBar();
    }, 0),
  );
}

/** Rewrites the title and the five other status-bar items. */
export function refreshStatusBar() {
  if (localeFormat === 'plain') promiseLocaleFormat();
  refreshTitle();
  const texts = statusTexts(getState(), translate, formatCount);
  setText('status-words', texts.words);
  setText('status-chars', texts.chars);
  setText('status-lines', texts.lines);
  setText('status-reading', texts.reading);
  setText('status-cursor', texts.cursor);
}
