// Paths that links and images in a document name, resolved against the document's own folder.
// No DOM: runs in Node.

export const MARKDOWN_LINK_EXTENSIONS = Object.freeze(['.md', '.markdown', '.mdown', '.mkd', '.txt']);

/** True for an address without a scheme that is not absolute, protocol-relative or a fragment. */
export function isRelativeAddress(href) {
  const text = String(href ?? '').trim();
  if (text === '' || text.startsWith('#') || text.startsWith('/') || text.startsWith('\\')) return false;
  return !/^[a-z][a-z0-9+.-]*:/i.test(text);
}

/** The folder of an absolute path, without its trailing slash ("/" for a file at the root). */
export function folderOf(path) {
  const slash = path.lastIndexOf('/');
  return slash <= 0 ? '/' : path.slice(0, slash);
}

/**
 * The absolute path a relative address names, seen from the document at `documentPath`; null
 * when there is no document path or the address is not relative. Query and fragment are dropped,
 * escapes decoded, "." and ".." segments resolved (never above the root).
 */
export function resolveAgainstDocument(documentPath, href) {
  if (!documentPath || !documentPath.startsWith('/') || !isRelativeAddress(href)) return null;
  let relative = String(href).trim().replace(/[?#].*$/s, '');
  try {
    relative = decodeURIComponent(relative);
  } catch {
    // A stray "%" is taken literally.
  }
  if (relative === '' || relative.includes('\0')) return null;
  const segments = folderOf(documentPath).split('/').filter(Boolean);
  for (const segment of relative.split('/')) {
    if (segment === '' || segment === '.') continue;
    if (segment === '..') segments.pop();
    else segments.push(segment);
  }
  return `/${segments.join('/')}`;
}

/** Whether a link's target is a file the editor opens. */
export function isMarkdownPath(path) {
  const lower = String(path).toLowerCase();
  return MARKDOWN_LINK_EXTENSIONS.some((extension) => lower.endsWith(extension));
}
