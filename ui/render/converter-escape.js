// HTML escaping as the converter's own renderers do it, so text our rules render
// reads the same as text the converter renders.

const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
const ALL_SPECIALS = /[&<>"']/g;
// An "&" that already opens a character reference is left alone.
const SPECIALS_OUTSIDE_REFERENCES = /[<>"']|&(?!#\d{1,7};|#[xX][\da-fA-F]{1,6};|\w+;)/g;

/** Escapes every HTML-special character, as for code. */
export function escapeAll(text) {
  return text.replace(ALL_SPECIALS, (ch) => ENTITIES[ch]);
}

/** Escapes HTML-special characters but keeps character references, as for text. */
export function escapeText(text) {
  return text.replace(SPECIALS_OUTSIDE_REFERENCES, (ch) => ENTITIES[ch]);
}
