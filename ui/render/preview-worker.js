// Converts documents off the page thread, so a pathological document can be
// stopped without freezing the window.
import { renderMarkdown } from './markdown.js';
import { BlockConversion } from './block-conversion.js';
import { blockSplice } from './block-splice.js';
import { packBlocks } from './block-packing.js';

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
// The block list last sent, named by its request's id: the page keeps it, so
// the next list can go as a change to it when the page names it as its base.
let sent = null;

// The text last received: the page sends the next one as an edit of it.
let received = '';

function convert(id, text, base, bounds) {
  const { blocks, openHtml } = conversion.convert(text, bounds);
  if (openHtml) {
    sent = null;
    return { html: blocks.join('') };
  }
  const shown = blocks.filter((html) => html !== '');
  const previous = sent !== null && sent.id === base ? sent.blocks : null;
  sent = { id, blocks: shown };
  if (!previous) return { blocks: packBlocks(shown) };
  const splice = blockSplice(previous, shown);
  return { splice: { ...splice, blocks: packBlocks(splice.blocks) } };
}

/** The text a message brings, and what is known of where it differs from the one before. */
function textOf({ text, edit }) {
  if (!edit) return { text, bounds: null };
  const before = received;
  return {
    text: before.slice(0, edit.from) + edit.insert + before.slice(edit.to),
    bounds: { before, prefix: edit.from, suffix: before.length - edit.to },
  };
}

self.onmessage = ({ data }) => {
  const { id, base } = data;
  try {
    const { text, bounds } = textOf(data);
    received = text;
    self.postMessage({ id, ...convert(id, text, base, bounds) });
  } catch (err) {
    sent = null;
    self.postMessage({ id, error: err instanceof Error ? err.message : String(err) });
  }
};
