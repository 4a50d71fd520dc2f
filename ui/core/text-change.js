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

// Compared in pieces that shrink as they meet the difference: whole pieces compare as one
// string comparison, which engines make a memory comparison.
const PIECE_SIZES = [1 << 16, 1 << 12, 1 << 8, 1 << 4, 1];

const isHighSurrogate = (code) => code >= 0xd800 && code <= 0xdbff;
const isLowSurrogate = (code) => code >= 0xdc00 && code <= 0xdfff;

/**
 * Where `text` differs from `before`, found by comparing them: the change in the shape above,
 * never between the two halves of a surrogate pair.
 */
export function changeBetween(before, text) {
  const limit = Math.min(before.length, text.length);
  let from = 0;
  for (const size of PIECE_SIZES) {
    while (from + size <= limit && before.slice(from, from + size) === text.slice(from, from + size)) from += size;
  }
  if (from > 0 && isHighSurrogate(before.charCodeAt(from - 1))) from -= 1;
  let after = 0;
  for (const size of PIECE_SIZES) {
    while (
      from + after + size <= limit &&
      before.slice(before.length - after - size, before.length - after) === text.slice(text.length - after - size, text.length - after)
    ) {
      after += size;
    }
  }
  if (after > 0 && isLowSurrogate(before.charCodeAt(before.length - after))) after -= 1;
  return { from, after };
}
