// Converts documents off the page thread, so a pathological document can be
// stopped without freezing the window.
import { renderMarkdown } from './markdown.js';
import { BlockConversion } from './block-conversion.js';
import { shownSplice, spliceInPlace } from './block-splice.js';
import { packBlocks, packSplice } from './block-packing.js';

// One conversion of every common construct as the worker starts: the engine
// compiles the converter's patterns and hot paths before the first real document.
const WARM_UP_TEXT = [
  '# Title :tada:',
  'Some *em*, **strong**, `code`, ~~gone~~, [a link](https://example.com) and a note[^n].',
  '- item\n- [x] task\n\n1. one\n2. two',
  '| a | b |\n|:--|--:|\n| 1 | 2 |',
  '> [!NOTE]\n> Quoted.',
  '```js\nconst x = [1, 2].map((n) => n * 2);\n```',
  'Term\n: Definition',
  'Underlined\n---',
  '[^n]: The note.',
].join('\n\n');
renderMarkdown(WARM_UP_TEXT);

// Blocks apart, so the page can replace only those that changed; a document whose
// raw HTML leaves a tag open goes whole, since that tag reaches into later blocks. Tables stay
// bare: the page wraps them for the preview and keeps the bare HTML for the exports.
// Each text is converted from the one before it: an edit costs what it changes.
const conversion = new BlockConversion();
// The blocks last sent, empty ones left out, named by its request's id: the page keeps
// them, so the next list can go as a change to them when the page names them as its base.
let sent = null;

const isShown = (html) => html !== '';

function send(id, base, { blocks, openHtml }) {
  if (openHtml) {
    sent = null;
    return { html: blocks.join('') };
  }
  if (sent === null || sent.id !== base) {
    const shown = blocks.filter(isShown);
    sent = { id, blocks: shown };
    return { blocks: packBlocks(shown) };
  }
  const splice = shownSplice(sent.blocks, blocks);
  const packed = packSplice(sent.blocks, splice);
  sent = { id, blocks: spliceInPlace(sent.blocks, splice) };
  return { splice: { ...splice, blocks: packed } };
}

// A message brings a whole text, or an edit of the text before it.
self.onmessage = ({ data }) => {
  const { id, base, text, edit } = data;
  try {
    self.postMessage({ id, ...send(id, base, edit ? conversion.convertEdit(edit) : conversion.convert(text)) });
  } catch (err) {
    sent = null;
    self.postMessage({ id, error: err instanceof Error ? err.message : String(err) });
  }
};
