// Marks every occurrence of the find query in the rendered preview.
import { escapeRegExp } from '../core/escape-regexp.js';
import { previewContent } from './preview.js';

const MARK_SELECTOR = 'mark.search-highlight';

export function clearPreviewHighlights() {
  const preview = previewContent();
  if (!preview) return;
  const parents = new Set();
  for (const mark of preview.querySelectorAll(MARK_SELECTOR)) {
    parents.add(mark.parentNode);
    mark.replaceWith(mark.textContent);
  }
  for (const parent of parents) parent.normalize();
}

function markableTextNodes(root) {
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, {
    acceptNode(node) {
      const parent = node.parentElement;
      const skip =
        !/\S/.test(node.data) ||
        parent.tagName === 'SCRIPT' ||
        parent.tagName === 'STYLE' ||
        parent.classList.contains('search-highlight');
      return skip ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT;
    },
  });
  const nodes = [];
  while (walker.nextNode()) nodes.push(walker.currentNode);
  return nodes;
}

function markOccurrences(node, pattern) {
  const text = node.data;
  const pieces = [];
  let last = 0;
  for (const match of text.matchAll(pattern)) {
    if (match.index > last) pieces.push(text.slice(last, match.index));
    const mark = document.createElement('mark');
    mark.className = 'search-highlight';
    mark.textContent = match[0];
    pieces.push(mark);
    last = match.index + match[0].length;
  }
  if (pieces.length === 0) return;
  if (last < text.length) pieces.push(text.slice(last));
  node.replaceWith(...pieces);
}

/** Replaces the preview's marks by marks of `query` (none for an empty query). */
export function highlightInPreview(query) {
  const preview = previewContent();
  if (!preview) return;
  clearPreviewHighlights();
  if (query === '') return;
  const pattern = new RegExp(escapeRegExp(query), 'gi');
  // Collected first, so that the walk never meets the marks it creates.
  for (const node of markableTextNodes(preview)) markOccurrences(node, pattern);
}
