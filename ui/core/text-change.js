// Where a text changed since an earlier version of it, without comparing the
// two: everything before `from`, and the last `after` characters, are the same
// in both. Editors know this from their edits; comparing two large texts, or
// copying one to another thread, costs time in their whole length.

/** No change at all. */
export const UNCHANGED = Object.freeze({ from: Infinity, after: Infinity });

/** The change over two changes in a row; null (not known) for either makes it not known. */
export function joinChanges(first, second) {
  if (!first || !second) return null;
  return { from: Math.min(first.from, second.from), after: Math.min(first.after, second.after) };
}

/**
 * The edit turning `before` into `after`, knowing where they differ:
 * { from, to, insert } with `to` an offset in `before`.
 */
export function editBetween(before, text, change) {
  const from = Math.min(change.from, before.length, text.length);
  const kept = Math.min(change.after, before.length - from, text.length - from);
  return { from, to: before.length - kept, insert: text.slice(from, text.length - kept) };
}
