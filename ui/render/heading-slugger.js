import { SLUG_CHAR_RANGES } from './unicode13-slug-chars.js';

function codePointEscape(cp) {
  return `\\u{${cp.toString(16)}}`;
}

// One character class built from the generated table, so the classification
// follows Unicode 13.0 rather than the engine's own (newer) character data.
function removedCharsPattern() {
  let next = 0;
  let members = '';
  for (const pair of SLUG_CHAR_RANGES.split(',')) {
    const [gap, length] = pair.split('.').map((n) => parseInt(n, 36));
    const first = next + gap;
    next = first + length;
    members += length === 1 ? codePointEscape(first) : `${codePointEscape(first)}-${codePointEscape(next - 1)}`;
  }
  return new RegExp(`[^${members}]`, 'gu');
}

const REMOVED_CHARS = removedCharsPattern();

/** Reduces heading text to the characters an id keeps, spaces turned into hyphens. */
export function slugText(text) {
  return text.toLowerCase().replace(REMOVED_CHARS, '').replaceAll(' ', '-');
}

/** Hands out heading ids that are unique within one conversion. */
export class HeadingSlugger {
  // A Map has no inherited keys: "constructor" and "__proto__" are ordinary ids.
  occurrences = new Map();

  slug(text) {
    let candidate = slugText(text);
    if (this.occurrences.has(candidate)) {
      const base = candidate;
      do {
        const count = this.occurrences.get(base) + 1;
        this.occurrences.set(base, count);
        candidate = `${base}-${count}`;
      } while (this.occurrences.has(candidate));
    }
    this.occurrences.set(candidate, 0);
    return candidate;
  }

  /** Marks ids as taken, so a heading whose text gives one of them gets the next free suffix. */
  reserve(ids) {
    for (const id of ids) if (!this.occurrences.has(id)) this.occurrences.set(id, 0);
  }

  reset() {
    this.occurrences = new Map();
  }
}
