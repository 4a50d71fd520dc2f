import { test } from 'node:test';
import assert from 'node:assert/strict';
import { packBlocks, packSplice, unpackBlocks } from '../../ui/render/block-packing.js';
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

test('a splice travels without the blocks the page holds at the places it replaces', () => {
  const heading = (id) => `<h2 id="${id}">Notes</h2>\n`;
  const body = '<p>words</p>\n';
  const table = '<table>\n</table>\n';
  // [previous list, splice, the blocks that go in `joined`]
  const cases = [
    // A heading renamed: every later one renumbered, the blocks between them kept.
    [
      [heading('notes'), body, heading('notes-1'), table, heading('notes-2'), body],
      { start: 0, deleteCount: 5, blocks: [heading('notesx'), body, heading('notes'), table, heading('notes-1')] },
      [heading('notesx'), heading('notes'), heading('notes-1')],
    ],
    // A heading put in: the blocks after it are kept counted from the run's end.
    [
      [heading('notes'), body, heading('notes-1'), body],
      { start: 1, deleteCount: 3, blocks: [heading('notes-1'), body, heading('notes-2'), body] },
      [heading('notes-1'), heading('notes-2')],
    ],
    // Blocks taken out, and nothing kept.
    [[body, table, '<p>a</p>\n', body], { start: 1, deleteCount: 2, blocks: ['<p>b</p>\n'] }, ['<p>b</p>\n']],
    [[body], { start: 1, deleteCount: 0, blocks: [table] }, [table]],
  ];
  for (const [previous, splice, sentWhole] of cases) {
    const held = { bare: previous, wrapped: previous.map(wrapTables) };
    const packed = structuredClone(packSplice(previous, splice));
    assert.equal(packed.joined, sentWhole.join(''));
    const { bare, wrapped } = unpackBlocks(packed, held);
    assert.deepEqual(bare, splice.blocks);
    assert.deepEqual(wrapped, splice.blocks.map(wrapTables));
    // A kept block names the place of the same block in the page's list.
    splice.blocks.forEach((block, i) => {
      if (packed.from[i] !== -1) assert.equal(wrapped[i], held.wrapped[packed.from[i]]);
    });
  }
});
