// Titles and default file names of exported documents.
import { getState } from '../core/store.js';
import { stripExtension } from '../core/file-names.js';

export const DEFAULT_EXPORT_NAME = 'documento';

// "#", whitespace that may run over line breaks, then something to show.
const TITLE_HEADING = /^[^\S\n]*#\s+(\S.*)/m;

/** The default file name of an export, without its extension. */
export function exportBaseName(fileName = getState().fileName) {
  return stripExtension(fileName ?? '') || DEFAULT_EXPORT_NAME;
}

/**
 * The first level-1 heading line of the raw text (fences and setext headings
 * are not looked at); else the document's name without its extension; else `fallback`.
 */
export function exportTitle(text, fallback, fileName = getState().fileName) {
  const heading = TITLE_HEADING.exec(text);
  if (heading) return heading[1].trim();
  return stripExtension(fileName || fallback) || fallback;
}
