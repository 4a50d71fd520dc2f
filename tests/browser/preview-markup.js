// Reading the preview in the page: its blocks come in chunks, which a reader of
// the document never sees. The first two functions run in the page.
import { renderMarkdown } from '../../ui/render/markdown.js';
import { wrapTables } from '../../ui/render/table-wrappers.js';

/** The preview's HTML with the chunks unwrapped, as the document reads in one piece. */
export function previewMarkup() {
  const copy = document.getElementById('preview').shadowRoot.firstElementChild.cloneNode(true);
  for (const chunk of copy.querySelectorAll(':scope > .preview-chunk')) chunk.replaceWith(...chunk.childNodes);
  return copy.innerHTML;
}

/** The top-level elements of the rendered document, in order. */
export function previewBlocks() {
  const content = document.getElementById('preview').shadowRoot.firstElementChild;
  return [...content.querySelectorAll(':scope > .preview-chunk > *, :scope > :not(.preview-chunk)')];
}

/** The whole render of `text` parsed in one piece in `page`, as a render from scratch would show it. */
export function wholeRenderMarkup(page, text) {
  return page.evaluate((expected) => {
    const fresh = document.createElement('div');
    fresh.innerHTML = expected;
    return fresh.innerHTML;
  }, wrapTables(renderMarkdown(text)));
}
