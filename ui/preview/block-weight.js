// How much work a block of HTML is to the engine, and where to cut one that is
// too much. Measured in the real program: the time to style and lay a block
// out grows by about 1 ms per 1,000 characters of text, and ten times that per
// tag. A block one element wide cannot be spread over chunks, so only cutting
// it keeps the page from stopping.

export const TAG_WEIGHT = 10;

const outsideTag = (html, at) => html.lastIndexOf('<', at) <= html.lastIndexOf('>', at);

/**
 * A cut at `at` moved back to just after the line's or the word's end nearby,
 * outside a tag; else back to the start of an entity or a surrogate pair being cut.
 */
function tidyCut(html, at) {
  for (const [separator, reach] of [['\n', 400], [' ', 64]]) {
    const found = html.lastIndexOf(separator, at - 1);
    if (found !== -1 && at - found <= reach && outsideTag(html, found)) return found + 1;
  }
  const amp = html.lastIndexOf('&', at - 1);
  // Entities are at most a few dozen characters; one still unfinished at `at` goes whole.
  if (amp !== -1 && at - amp <= 32 && html.lastIndexOf(';', at - 1) < amp) return amp;
  const before = html.charCodeAt(at - 1);
  return before >= 0xd800 && before <= 0xdbff ? at - 1 : at;
}

/** The length below which no block can outweigh `budget`: a tag takes three characters at least. */
export const lengthWithin = (budget) => Math.floor((budget * 3) / TAG_WEIGHT);

/**
 * Where to cut `html` for it to weigh at most `budget` (each tag weighs
 * TAG_WEIGHT, each other character one): at a line's or word's end when one is
 * near, never inside a tag, an entity or a surrogate pair; -1 when the whole
 * block is within the budget.
 */
export function overweightCut(html, budget) {
  if (html.length <= lengthWithin(budget)) return -1;
  let weight = 0;
  for (let i = 0; i < html.length; i++) {
    if (html.charCodeAt(i) === 60) {
      weight += TAG_WEIGHT;
      if (weight > budget) return tidyCut(html, i);
      const end = html.indexOf('>', i + 1);
      if (end === -1) return -1;
      i = end;
    } else if (++weight > budget) {
      return tidyCut(html, i);
    }
  }
  return -1;
}
