import { test } from 'node:test';
import assert from 'node:assert/strict';
import { packBlocks, unpackBlocks } from '../../ui/render/block-packing.js';
import { wrapTables } from '../../ui/render/table-wrappers.js';

test('a block list packed into one string and its lengths comes back the same, tables wrapped apart', () => {
  const lists = [
    [],
    ['<p>one</p>\n'],
    ['<h1 id="a">A</h1>\n', '', '<p>😀 and ñ</p>\n', '<pre><code>x\r\n</code></pre>\n'],
    Array.from({ length: 50_000 }, (_, i) => `<p>${i}</p>\n`),
    // Tables as the converter writes them, in a list, and as raw HTML (only the bare tag is wrapped).
    ['<table>\n<thead></thead></table>\n', '<p>x</p>\n', '<ul>\n<li><table>\n</table>\n</li>\n</ul>\n'],
    ['<table class="raw"><tr><td>a</td></tr></table>\n', '<p>a table&gt; b</p>\n', '<div></table></div>\n'],
  ];
  for (const blocks of lists) {
    const packed = packBlocks(blocks);
    assert.equal(packed.joined, blocks.join(''));
    // What the page receives: a structured copy, as a worker's message is.
    const { bare, wrapped } = unpackBlocks(structuredClone(packed));
    assert.deepEqual(bare, blocks);
    assert.deepEqual(wrapped, blocks.map(wrapTables));
  }
});
