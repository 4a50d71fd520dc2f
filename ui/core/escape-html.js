const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

/** Escapes user data (names, paths, labels) before it goes into built markup. */
export function escapeHtml(text) {
  return String(text).replace(/[&<>"]/g, (ch) => ENTITIES[ch]);
}
