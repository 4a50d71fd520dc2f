// Names taken from paths, shared by the file commands and the exports.

/** The text after the last slash or backslash; '' for an empty or absent path. */
export function baseName(path) {
  if (!path) return '';
  return String(path).split(/[\\/]/).pop();
}

/** Drops a final dot and the non-empty run of non-dots after it: "notes.md" -> "notes", ".md" -> "". */
export function stripExtension(name) {
  return String(name ?? '').replace(/\.[^.]+$/, '');
}
