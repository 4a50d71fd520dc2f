// The recent-files list in local storage, newest first, and its drop-down menu.
import { readStorage, writeStorage } from '../core/storage.js';
import { translate } from '../core/i18n.js';
import { escapeHtml } from '../core/escape-html.js';
import { isHostAvailable } from '../bridge/host-bridge.js';

export const RECENTS_KEY = 'scrivlet-recents';
export const MAX_RECENTS = 10;

/** The stored list; anything unreadable gives an empty one. */
export function loadRecents() {
  try {
    const text = readStorage(RECENTS_KEY);
    if (!text) return [];
    const list = JSON.parse(text);
    return Array.isArray(list) ? list : [];
  } catch {
    return [];
  }
}

export function saveRecents(list) {
  writeStorage(RECENTS_KEY, JSON.stringify(list));
}

function announce() {
  globalThis.dispatchEvent?.(new Event('recents-updated'));
}

/** Puts `path` first with the current time, without duplicates, at most ten entries. */
export function addRecent(path, name, now = Date.now()) {
  if (!path) return;
  const list = loadRecents().filter((entry) => entry?.path !== path);
  list.unshift({ path, name: name || path, timestamp: now });
  list.length = Math.min(list.length, MAX_RECENTS);
  saveRecents(list);
  announce();
}

export function clearRecents() {
  saveRecents([]);
  announce();
}

/** Fills the menu block with the entries, or the empty text. */
export function renderRecents(container) {
  const list = loadRecents();
  if (list.length === 0) {
    container.innerHTML = `<div class="recents-empty">${escapeHtml(translate('recents.empty'))}</div>`;
    return;
  }
  const disabled = !isHostAvailable();
  const items = list
    .map((entry) => {
      const path = escapeHtml(entry?.path ?? '');
      const name = escapeHtml(entry?.name ?? '');
      return (
        `<button type="button" role="menuitem" class="recents-item${disabled ? ' disabled' : ''}"` +
        `${disabled ? ' aria-disabled="true"' : ''} data-path="${path}" title="${path}">` +
        `<span class="recents-item-name">${name}</span><span class="recents-item-path">${path}</span></button>`
      );
    })
    .join('');
  container.innerHTML =
    `<div class="recents-list">${items}</div>` +
    `<button type="button" class="recents-clear" data-recents-clear>${escapeHtml(translate('recents.clear'))}</button>`;
}

/** The toolbar's recent-files button and menu; `open(path)` opens a chosen entry. */
export function wireRecentsMenu(open) {
  const toggle = document.getElementById('recents-toggle');
  const menu = document.getElementById('recents-dropdown');
  if (!toggle || !menu) return;
  const isOpen = () => !menu.classList.contains('hidden');
  const show = () => {
    renderRecents(menu);
    menu.classList.remove('hidden');
    toggle.classList.add('active');
    toggle.setAttribute('aria-expanded', 'true');
  };
  const hide = () => {
    menu.classList.add('hidden');
    toggle.classList.remove('active');
    toggle.setAttribute('aria-expanded', 'false');
  };
  toggle.addEventListener('click', (event) => {
    event.stopPropagation();
    if (isOpen()) hide();
    else show();
  });
  menu.addEventListener('click', (event) => {
    if (event.target.closest?.('[data-recents-clear]')) {
      event.preventDefault();
      clearRecents();
      renderRecents(menu);
      return;
    }
    const item = event.target.closest?.('.recents-item');
    if (!item || item.classList.contains('disabled') || item.getAttribute('aria-disabled') === 'true') return;
    const path = item.dataset.path;
    if (!path) return;
    hide();
    open(path);
  });
  document.addEventListener('click', (event) => {
    // The path, not the target: a click on "clear" redraws the menu under it.
    const path = event.composedPath();
    if (isOpen() && !path.includes(menu) && !path.includes(toggle)) hide();
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && isOpen()) hide();
  });
  const refresh = () => isOpen() && renderRecents(menu);
  window.addEventListener('recents-updated', refresh);
  window.addEventListener('i18n-updated', refresh);
}
