// The keyboard-shortcuts overlay: a modal panel listing the keymap's shortcuts by group.
import { translate } from '../core/i18n.js';
import { escapeHtml } from '../core/escape-html.js';
import { shortcutGroups } from './keymap.js';

const OVERLAY_ID = 'shortcuts-overlay';

let focusBeforeOpen = null;

function keysMarkup(keys) {
  return keys.map((key) => `<kbd class="kbd">${escapeHtml(key)}</kbd>`).join('<span class="kbd-plus">+</span>');
}

function groupMarkup({ title, rows }) {
  const rowsMarkup = rows
    .map(
      ([keys, label]) =>
        `<div class="shortcut-row"><div class="shortcut-keys">${keysMarkup(keys)}</div>` +
        `<div class="shortcut-label">${escapeHtml(translate(label))}</div></div>`,
    )
    .join('');
  return (
    `<div class="shortcuts-category"><h3 class="shortcuts-category-title">${escapeHtml(translate(title))}</h3>` +
    `<div class="shortcuts-list">${rowsMarkup}</div></div>`
  );
}

function panelMarkup() {
  return (
    '<div class="shortcuts-panel" role="dialog" aria-modal="true" aria-labelledby="shortcuts-title">' +
    '<div class="shortcuts-header">' +
    `<h2 id="shortcuts-title" class="shortcuts-title">${escapeHtml(translate('shortcuts.title'))}</h2>` +
    `<button type="button" id="shortcuts-close" class="shortcuts-close" aria-label="${escapeHtml(translate('shortcuts.close'))}">×</button>` +
    '</div>' +
    `<div class="shortcuts-categories">${shortcutGroups().map(groupMarkup).join('')}</div>` +
    '</div>'
  );
}

/** Fills the overlay in the active language and hooks up its close button. */
function fillOverlay(overlay) {
  overlay.innerHTML = panelMarkup();
  const close = overlay.querySelector('#shortcuts-close');
  close.addEventListener('click', closeShortcutsOverlay);
  return close;
}

export function closeShortcutsOverlay() {
  document.getElementById(OVERLAY_ID)?.remove();
  if (focusBeforeOpen?.isConnected) focusBeforeOpen.focus();
  focusBeforeOpen = null;
}

export function toggleShortcutsOverlay() {
  if (document.getElementById(OVERLAY_ID)) {
    closeShortcutsOverlay();
    return;
  }
  const overlay = document.createElement('div');
  overlay.id = OVERLAY_ID;
  overlay.className = OVERLAY_ID;
  (document.getElementById('app') ?? document.body).appendChild(overlay);
  const close = fillOverlay(overlay);
  overlay.addEventListener('click', (event) => {
    if (event.target === overlay) closeShortcutsOverlay();
  });
  focusBeforeOpen = document.activeElement;
  close.focus();
}

export function isShortcutsOverlayOpen() {
  return document.getElementById(OVERLAY_ID) !== null;
}

/** Tab in the open overlay: the close button is the dialog's only control, so the focus stays on it. */
export function keepOverlayFocus() {
  document.querySelector(`#${OVERLAY_ID} #shortcuts-close`)?.focus();
}

/** The overlay's triggers besides its keys: the help button and redrawing on a language switch. */
export function wireShortcutsOverlay() {
  document.addEventListener('click', (event) => {
    if (!event.target.closest?.('[data-action="shortcuts"]')) return;
    event.preventDefault();
    toggleShortcutsOverlay();
  });
  window.addEventListener('i18n-updated', () => {
    const overlay = document.getElementById(OVERLAY_ID);
    if (!overlay) return;
    const hadFocus = overlay.contains(document.activeElement);
    const close = fillOverlay(overlay);
    if (hadFocus) close.focus();
  });
}
