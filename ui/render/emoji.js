// Emoji shortcodes: ":name:" with a name from the table becomes the emoji.
import { EMOJI_SHORTCODES } from './emoji-shortcodes.js';

const COLON = 58;
const LONGEST_NAME = Math.max(...[...EMOJI_SHORTCODES.keys()].map((name) => name.length));

function isNameChar(c) {
  return (
    (c >= 97 && c <= 122) || // a-z
    (c >= 65 && c <= 90) || // A-Z
    (c >= 48 && c <= 57) || // 0-9
    c === 43 || // +
    c === 95 || // _
    c === 45 // -
  );
}

/** The end of the name that starts at `from`, looking no further than a listed name can reach. */
function nameEnd(src, from) {
  const limit = Math.min(src.length, from + LONGEST_NAME + 1);
  let i = from;
  while (i < limit && isNameChar(src.charCodeAt(i))) i++;
  return i;
}

/** The emoji of the shortcode whose opening colon is at `at`, with the shortcode's end, or null. */
function shortcodeAt(src, at) {
  const end = nameEnd(src, at + 1);
  if (end === at + 1 || src.charCodeAt(end) !== COLON) return null;
  const name = src.slice(at + 1, end).toLowerCase();
  const emoji = EMOJI_SHORTCODES.get(name);
  return emoji === undefined ? null : { name, emoji, end: end + 1 };
}

/** The index of the first colon that opens a listed shortcode, or -1. */
function nextShortcodeAt(src) {
  for (let colon = src.indexOf(':'); colon !== -1; ) {
    if (shortcodeAt(src, colon)) return colon;
    const end = nameEnd(src, colon + 1);
    // The colon closing an unlisted name may open the next one.
    colon = src.charCodeAt(end) === COLON ? end : src.indexOf(':', end);
  }
  return -1;
}

// Plain text must stop before each shortcode, so the converter asks for the
// next one after every piece of text. Searching the rest of a long paragraph
// each time would be quadratic, so the answer is kept per inline run (known by
// its token list, which the tokenizer sees first at every position) as a
// distance from the run's end, and reused while it still lies ahead.
const nextShortcodeByRun = new WeakMap(); // token list -> distance from the end; 0: none ahead
let runTokens = null;
let runLength = -1;

function startOfNextShortcode(src) {
  if (runLength !== src.length + 1) return nextShortcodeAt(src);
  let fromEnd = nextShortcodeByRun.get(runTokens);
  if (fromEnd === undefined || fromEnd > src.length) {
    const at = nextShortcodeAt(src);
    fromEnd = at === -1 ? 0 : src.length - at;
    nextShortcodeByRun.set(runTokens, fromEnd);
  }
  return fromEnd === 0 ? -1 : src.length - fromEnd;
}

const shortcodeRule = {
  name: 'emoji',
  level: 'inline',
  start: startOfNextShortcode,
  tokenizer(src, tokens) {
    runTokens = tokens;
    runLength = src.length;
    if (src.charCodeAt(0) !== COLON) return undefined;
    const found = shortcodeAt(src, 0);
    if (!found) return undefined;
    return { type: 'emoji', raw: src.slice(0, found.end), shortcode: found.name, emoji: found.emoji };
  },
  renderer({ shortcode, emoji }) {
    return `<span class="emoji" role="img" aria-label="${shortcode}">${emoji}</span>`;
  },
};

/** The emoji-shortcode rule. */
export function emojiExtension() {
  return { extensions: [shortcodeRule] };
}
