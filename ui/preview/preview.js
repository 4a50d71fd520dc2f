import { convertForPreview, prepareConverter } from '../render/render-service.js';

export const PREVIEW_DEBOUNCE_MS = 150;
const ERROR_PREFIX = 'Error al renderizar: ';
// Long enough for the window's first frames to go out before the worker loads.
const WORKER_WARM_UP_DELAY_MS = 300;

let editor = null;
let preview = null;
let renderTimer = null;
let syncingScroll = false;

function showError(message) {
  const paragraph = document.createElement('p');
  paragraph.setAttribute('style', 'color: var(--danger)');
  paragraph.textContent = ERROR_PREFIX + message;
  preview.replaceChildren(paragraph);
}

/**
 * Converts `text` and replaces the preview's content with it. Resolves true when
 * something was written (the result or the error paragraph), false when a newer
 * text took its place before it was converted.
 */
export async function renderPreview(text) {
  const result = await convertForPreview(text);
  if (result.superseded) return false;
  if (result.error !== undefined) showError(result.error);
  else preview.innerHTML = result.html;
  return true;
}

async function renderAndAnnounce(text) {
  if (await renderPreview(text)) window.dispatchEvent(new Event('preview-updated'));
}

function scheduleRender() {
  clearTimeout(renderTimer);
  renderTimer = setTimeout(() => {
    renderTimer = null;
    renderAndAnnounce(editor.value);
  }, PREVIEW_DEBOUNCE_MS);
}

/** Keeps the preview at the same relative scroll position as the editor. */
export function syncPreviewScroll() {
  if (syncingScroll) return;
  syncingScroll = true;
  const range = editor.scrollHeight - editor.clientHeight || 1;
  const ratio = editor.scrollTop / range;
  preview.scrollTop = ratio * (preview.scrollHeight - preview.clientHeight);
  requestAnimationFrame(() => {
    syncingScroll = false;
  });
}

export function initPreview() {
  editor = document.getElementById('editor');
  preview = document.getElementById('preview');
  editor.addEventListener('input', scheduleRender);
  editor.addEventListener('scroll', syncPreviewScroll, { passive: true });
  // An empty document converts to an empty fragment: no need to wait for the converter.
  if (editor.value === '') {
    preview.replaceChildren();
    window.dispatchEvent(new Event('preview-updated'));
  } else {
    renderAndAnnounce(editor.value);
  }
  setTimeout(prepareConverter, WORKER_WARM_UP_DELAY_MS);
}
