// Keystrokes converted one by one, each from the conversion of the text before
// it, as the preview's worker does. Plain module, so it runs in Node and in the
// JavaScriptCore shell alike.
import { BlockConversion } from '../ui/render/block-conversion.js';

const TYPED = 8;

/**
 * Where each keystroke lands: typing a word at the end of a line in the middle of the document
 * and at its last line; and one keystroke on each of the empty lines between blocks past the
 * middle, each joining the two blocks around it.
 */
export function keystrokePlaces(text) {
  const typed = (at) => Array.from({ length: TYPED }, (_, i) => at + i);
  const blankLines = [];
  for (let at = text.indexOf('\n\n', text.length >> 1); at !== -1 && blankLines.length < TYPED; at = text.indexOf('\n\n', at + 2)) {
    // Each keystroke before it has moved the line on by one.
    blankLines.push(at + 1 + blankLines.length);
  }
  return { middle: typed(text.indexOf('\n', text.length >> 1)), end: typed(text.length - 1), 'blank line': blankLines };
}

/**
 * Times the keystrokes at `places`: the milliseconds of each one's conversion, and how many were
 * partial. Each keystroke comes as an edit of the text before it, as the page sends it.
 */
export function timeKeystrokes(text, places, now) {
  const conversion = new BlockConversion();
  conversion.convert(text);
  const ms = [];
  let partial = 0;
  for (const at of places) {
    const start = now();
    conversion.convertEdit({ from: at, to: at, insert: 'x' });
    ms.push(now() - start);
    if (conversion.lastWasPartial) partial++;
  }
  return { ms, partial };
}
