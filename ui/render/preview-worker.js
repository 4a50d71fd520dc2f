// Converts documents off the page thread, so a pathological document can be
// stopped without freezing the window.
import { renderMarkdown } from './markdown.js';
import { BlockConversion } from './block-conversion.js';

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

// Blocks apart, so the page can replace only those that changed; a document with
// raw HTML goes whole, since its open tags may reach into later blocks. Tables stay
// bare: the page wraps them for the preview and keeps the bare HTML for the exports.
// Each text is converted from the one before it: an edit costs what it changes.
const conversion = new BlockConversion();

function convert(text) {
  const { blocks, hasRawHtml } = conversion.convert(text);
  if (hasRawHtml) return { html: blocks.join('') };
  return { blocks: blocks.filter((html) => html !== '') };
}

self.onmessage = ({ data: { id, text } }) => {
  try {
    self.postMessage({ id, ...convert(text) });
  } catch (err) {
    self.postMessage({ id, error: err instanceof Error ? err.message : String(err) });
  }
};
