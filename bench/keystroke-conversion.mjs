// Keystrokes converted one by one, each from the conversion of the text before
// it, as the preview's worker does. Plain module, so it runs in Node and in the
// JavaScriptCore shell alike.
import { BlockConversion } from '../ui/render/block-conversion.js';

const TYPED = 8;

/** Where keystrokes land: the end of a line in the middle of the document, and its last line. */
export function keystrokePlaces(text) {
  return { middle: text.indexOf('\n', text.length >> 1), end: text.length - 1 };
}

/**
 * Times typing at `at`: the milliseconds of each keystroke's conversion, and how many were
 * partial. Each keystroke comes as an edit of the text before it, as the page sends it.
 */
export function timeKeystrokes(text, at, now) {
  const conversion = new BlockConversion();
  conversion.convert(text);
  const ms = [];
  let partial = 0;
  for (let i = 0; i < TYPED; i++) {
    const start = now();
    conversion.convertEdit({ from: at + i, to: at + i, insert: 'x' });
    ms.push(now() - start);
    if (conversion.lastWasPartial) partial++;
  }
  return { ms, partial };
}
