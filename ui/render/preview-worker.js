// Converts documents off the page thread, so a pathological document can be
// stopped without freezing the window.
import { renderMarkdown } from './markdown.js';
import { wrapTables } from './table-wrappers.js';

self.onmessage = ({ data: { id, text } }) => {
  try {
    self.postMessage({ id, html: wrapTables(renderMarkdown(text)) });
  } catch (err) {
    self.postMessage({ id, error: err instanceof Error ? err.message : String(err) });
  }
};
