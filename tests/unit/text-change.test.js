import { test } from 'node:test';
import assert from 'node:assert/strict';
import { UNCHANGED, editBetween, joinChanges } from '../../ui/core/text-change.js';

test('changes in a row join to the span that covers both; an unknown change stays unknown', () => {
  assert.deepEqual(joinChanges(UNCHANGED, { from: 3, after: 4 }), { from: 3, after: 4 });
  assert.deepEqual(joinChanges({ from: 3, after: 9 }, { from: 5, after: 2 }), { from: 3, after: 2 });
  assert.equal(joinChanges(null, { from: 1, after: 1 }), null);
  assert.equal(joinChanges({ from: 1, after: 1 }, null), null);
});

test('the edit between two texts, knowing where they differ, turns the one into the other', () => {
  const cases = [
    // [before, after, change known]
    ['hello world', 'hello brave world', { from: 6, after: 5 }],
    ['hello world', 'hello world', UNCHANGED],
    ['hello world', 'world', { from: 0, after: 5 }],
    ['abc', 'abXc', { from: 1, after: 1 }], // a bound short of the longest
    ['', 'new', { from: 0, after: 0 }],
    ['aaaa', 'aaaaa', { from: 4, after: 0 }],
    ['aaaa', 'aaaaa', { from: 0, after: 4 }],
  ];
  for (const [before, after, change] of cases) {
    const { from, to, insert } = editBetween(before, after, change);
    assert.equal(before.slice(0, from) + insert + before.slice(to), after, JSON.stringify([before, after]));
  }
  assert.deepEqual(editBetween('hello world', 'hello brave world', { from: 6, after: 5 }), { from: 6, to: 6, insert: 'brave ' });
});
