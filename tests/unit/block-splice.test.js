import { test } from 'node:test';
import assert from 'node:assert/strict';
import { applySplice, blockSplice, spliceInPlace } from '../../ui/render/block-splice.js';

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
  ];
  for (const [previous, next, expected] of cases) {
    const splice = blockSplice(previous, next);
    assert.deepEqual(splice, expected, JSON.stringify([previous, next]));
    assert.deepEqual(applySplice(previous, splice), next, JSON.stringify([previous, next]));
    const list = [...previous];
    assert.equal(spliceInPlace(list, splice), list, 'the same list');
    assert.deepEqual(list, next, JSON.stringify([previous, next]));
  }
});

test('a splice of more blocks than one call can take is applied in place too', () => {
  const many = Array.from({ length: 300_000 }, (_, i) => `b${i}`);
  const list = ['a', 'old', 'z'];
  spliceInPlace(list, { start: 1, deleteCount: 1, blocks: many });
  assert.equal(list.length, 300_002);
  assert.deepEqual([list[0], list[1], list.at(-2), list.at(-1)], ['a', 'b0', 'b299999', 'z']);
});
