import { test } from 'node:test';
import assert from 'node:assert/strict';
import { applySplice, shownSplice, spliceInPlace } from '../../ui/render/block-splice.js';

test('a block list as the change to the list before it, and back', () => {
  const cases = [
    // [previous, next, the splice expected]
    [[], [], { start: 0, deleteCount: 0, blocks: [] }],
    [[], ['a'], { start: 0, deleteCount: 0, blocks: ['a'] }],
    [['a', 'b', 'c'], ['a', 'b', 'c'], { start: 3, deleteCount: 0, blocks: [] }],
    [['a', 'b', 'c'], ['a', 'x', 'c'], { start: 1, deleteCount: 1, blocks: ['x'] }],
    [['a', 'b', 'c'], ['x', 'a', 'b', 'c'], { start: 0, deleteCount: 0, blocks: ['x'] }],
    [['a', 'b', 'c'], ['a', 'b', 'c', 'x'], { start: 3, deleteCount: 0, blocks: ['x'] }],
    [['a', 'b', 'c'], ['a', 'c'], { start: 1, deleteCount: 1, blocks: [] }],
    [['a', 'b', 'c'], ['x', 'b', 'y'], { start: 0, deleteCount: 3, blocks: ['x', 'b', 'y'] }],
    // A repeated block is kept once, not matched twice.
    [['a', 'a'], ['a'], { start: 1, deleteCount: 1, blocks: [] }],
    [['a'], ['a', 'a'], { start: 1, deleteCount: 0, blocks: ['a'] }],
    // Empty blocks show nothing: they are left out of the change.
    [['a', 'b'], ['', 'a', '', 'x', '', 'b', ''], { start: 1, deleteCount: 0, blocks: ['x'] }],
    [['a', 'b'], ['', 'a', '', '', 'b'], { start: 2, deleteCount: 0, blocks: [] }],
    [['a', 'b'], ['', ''], { start: 0, deleteCount: 2, blocks: [] }],
    [[], ['', 'x', ''], { start: 0, deleteCount: 0, blocks: ['x'] }],
  ];
  for (const [previous, next, expected] of cases) {
    const splice = shownSplice(previous, next);
    const shown = next.filter((block) => block !== '');
    assert.deepEqual(splice, expected, JSON.stringify([previous, next]));
    assert.deepEqual(applySplice(previous, splice), shown, JSON.stringify([previous, next]));
    const list = [...previous];
    assert.equal(spliceInPlace(list, splice), list, 'the same list');
    assert.deepEqual(list, shown, JSON.stringify([previous, next]));
  }
});

test('random lists with empty blocks: the change applied gives the shown blocks, and is no longer than needed', () => {
  let seed = 11;
  const random = (n) => (seed = (seed * 1103515245 + 12345) % 2147483648) % n;
  for (let round = 0; round < 500; round++) {
    const previous = Array.from({ length: random(8) }, () => 'abc'[random(3)]);
    const next = [...previous];
    for (let edits = random(4); edits > 0; edits--) next.splice(random(next.length + 1), random(2), ...['', 'x', 'a'].slice(random(3)));
    const splice = shownSplice(previous, next);
    const shown = next.filter((block) => block !== '');
    assert.deepEqual(applySplice(previous, splice), shown, JSON.stringify([previous, next]));
    assert.ok(splice.blocks.length <= shown.length && splice.deleteCount <= previous.length);
    if (splice.blocks.length > 0 && splice.deleteCount > 0) {
      assert.notEqual(splice.blocks[0], previous[splice.start], 'the change starts where the lists differ');
    }
  }
});

test('a splice of more blocks than one call can take is applied in place too', () => {
  const many = Array.from({ length: 300_000 }, (_, i) => `b${i}`);
  const list = ['a', 'old', 'z'];
  spliceInPlace(list, { start: 1, deleteCount: 1, blocks: many });
  assert.equal(list.length, 300_002);
  assert.deepEqual([list[0], list[1], list.at(-2), list.at(-1)], ['a', 'b0', 'b299999', 'z']);
});
