// Case-insensitive literal matching of the find panel, in the editor's own offsets.

// Lower-cases without changing the length, so that offsets found in the result are
// offsets in the original. A few characters lower-case to two code units ("İ");
// those stay as they are.
function lowerCaseInPlace(text) {
  const lower = text.toLowerCase();
  if (lower.length === text.length) return lower;
  let out = '';
  for (const ch of text) {
    const low = ch.toLowerCase();
    out += low.length === ch.length ? low : ch;
  }
  return out;
}

/** Every non-overlapping occurrence of `query` in `text`: `{ start, end }`, left to right. */
export function findMatches(text, query) {
  if (query === '') return [];
  const haystack = lowerCaseInPlace(text);
  const needle = lowerCaseInPlace(query);
  const matches = [];
  for (let i = haystack.indexOf(needle); i !== -1; i = haystack.indexOf(needle, i + Math.max(needle.length, 1))) {
    matches.push({ start: i, end: i + needle.length });
  }
  return matches;
}
