import { escapeHtml } from '../core/escape-html.js';
import { previewContent } from './preview.js';
import { scrollPreviewTo } from './chunk-visibility.js';

const EMPTY_TEXT = 'Sin encabezados';

let list = null;

/** Rebuilds the contents list from the headings h1 to h4 now in the preview, unless the render left them alone. */
export function renderToc(event) {
  const preview = previewContent();
  if (!list || !preview || event?.detail?.headingsChanged === false) return;
  const headings = preview.querySelectorAll('h1, h2, h3, h4');
  if (headings.length === 0) {
    list.innerHTML = `<div class="toc-empty">${EMPTY_TEXT}</div>`;
    return;
  }
  let html = '';
  for (const heading of headings) {
    html +=
      `<button class="toc-item" data-level="${heading.tagName[1]}" data-target="${escapeHtml(heading.id)}">` +
      `${escapeHtml(heading.textContent)}</button>`;
  }
  list.innerHTML = html;
}

export function onTocClick(event) {
  const item = event.target.closest('.toc-item');
  const target = item?.dataset.target;
  if (!target) return;
  const heading = previewContent()?.querySelector(`#${CSS.escape(target)}`);
  if (heading) scrollPreviewTo(heading, { smooth: true });
}

export function initToc() {
  list = document.getElementById('toc-content');
  window.addEventListener('preview-updated', renderToc);
  list?.addEventListener('click', onTocClick);
}
