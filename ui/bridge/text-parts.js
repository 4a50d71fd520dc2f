// Cutting a text into parts that travel apart and are joined again.

/**
 * Where to cut `text` into parts of at most `size` code units: the end of each part, the last one
 * the text's end. Never between the two halves of a surrogate pair, so that each part has its own
 * exact UTF-8 and the parts' bytes joined are the text's.
 */
export function textPartEnds(text, size) {
  const ends = [];
  for (let start = 0; start < text.length; ) {
    let end = Math.min(text.length, start + Math.max(2, size));
    const last = text.charCodeAt(end - 1);
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end -= 1;
    ends.push(end);
    start = end;
  }
  return ends;
}
