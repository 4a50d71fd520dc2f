import { escapeHtml } from '../core/escape-html.js';
import { previewContent } from './preview.js';
import { scrollPreviewTo } from './chunk-visibility.js';

const EMPTY_TEXT = 'Sin encabezados';

// A long document's list goes in this many entries at a time, the page left to
// its other work in between (keys typed meanwhile wait for a slice at most):
// 94,000 entries at once held it for a second.
const ENTRIES_PER_SLICE = 500;

let list = null;
let build = 0; // which build of the list is current; an older one stops

const entryOf = (heading) =>
  `<button class="toc-item" data-level="${heading.tagName[1]}" data-target="${escapeHtml(heading.id)}">` +
  `${escapeHtml(heading.textContent)}</button>`;

// The list's content goes in one element, replaced whole: taking tens of
// thousands of entries out one by one held the page for a fifth of a second.
function replaceEntries(html, className) {
  const entries = document.createElement('div');
  entries.className = className;
  entries.innerHTML = html;
  list.replaceChildren(entries);
  return entries;
}

function entriesHtml(headings, first) {
  let html = '';
  const end = Math.min(headings.length, first + ENTRIES_PER_SLICE);
  for (let i = first; i < end; i++) html += entryOf(headings[i]);
  return html;
}

/** Rebuilds the contents list from the headings h1 to h4 now in the preview, unless the render left them alone. */
export function renderToc(event) {
  const preview = previewContent();
  if (!list || !preview || event?.detail?.headingsChanged === false) return;
  const headings = preview.querySelectorAll('h1, h2, h3, h4');
  const current = ++build;
  if (headings.length === 0) {
    replaceEntries(EMPTY_TEXT, 'toc-empty');
    return;
  }
  const entries = replaceEntries(entriesHtml(headings, 0), 'toc-entries');
  const addFrom = (first) => {
    if (current !== build || first >= headings.length) return;
    entries.insertAdjacentHTML('beforeend', entriesHtml(headings, first));
    setTimeout(addFrom, 0, first + ENTRIES_PER_SLICE);
  };
  setTimeout(addFrom, 0, ENTRIES_PER_SLICE);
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
