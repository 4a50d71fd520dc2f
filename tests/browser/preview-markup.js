// Reading the preview in the page: its blocks come in chunks, which a reader of
// the document never sees. Both functions run in the page.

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
