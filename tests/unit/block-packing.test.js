import { test } from 'node:test';
import assert from 'node:assert/strict';
import { packBlocks, unpackBlocks } from '../../ui/render/block-packing.js';

test('a block list packed into one string and its lengths comes back the same', () => {
  const lists = [
    [],
    ['<p>one</p>\n'],
    ['<h1 id="a">A</h1>\n', '', '<p>😀 and ñ</p>\n', '<pre><code>x\r\n</code></pre>\n'],
    Array.from({ length: 50_000 }, (_, i) => `<p>${i}</p>\n`),
  ];
  for (const blocks of lists) {
    const packed = packBlocks(blocks);
    assert.equal(packed.joined, blocks.join(''));
    // What the page receives: a structured copy, as a worker's message is.
    assert.deepEqual(unpackBlocks(structuredClone(packed)), blocks);
  }
});
