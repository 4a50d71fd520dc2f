import { test } from 'node:test';
import assert from 'node:assert/strict';
import { UNCHANGED, changeBetween, editBetween, joinChanges } from '../../ui/core/text-change.js';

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

test('comparing two texts finds the longest same start and end, never splitting a surrogate pair', () => {
  const long = 'x'.repeat(70000);
  const cases = [
    // [before, after, change]
    ['hello world', 'hello brave world', { from: 6, after: 5 }],
    ['same', 'same', { from: 4, after: 0 }],
    ['', 'new', { from: 0, after: 0 }],
    ['old', '', { from: 0, after: 0 }],
    ['aaaa', 'aaaaa', { from: 4, after: 0 }],
    [`${long}a${long}`, `${long}b${long}`, { from: 70000, after: 70000 }],
    [`${long}${long}`, `${long}!${long}`, { from: 70000, after: 70000 }],
    // The same high half, different low halves: the pair goes whole.
    ['a\ud83d\ude00z', 'a\ud83d\ude01z', { from: 1, after: 1 }],
    // The same low half after different high halves.
    ['a\ud83d\ude00z', 'a\ud83e\ude00z', { from: 1, after: 1 }],
  ];
  for (const [before, after, change] of cases) {
    assert.deepEqual(changeBetween(before, after), change, JSON.stringify([before, after]).slice(0, 60));
  }
});

test('the change found by comparison always rebuilds the text', () => {
  let seed = 7;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const pieces = ['a', 'b', '\n', '\ud83d\ude00', '\ud83d\ude01', '\u00f1', 'x'.repeat(300)];
  const textOf = (n) => Array.from({ length: n }, () => pieces[random(pieces.length)]).join('');
  for (let step = 0; step < 500; step++) {
    const before = textOf(random(40));
    const cut = random(before.length + 1);
    const after = before.slice(0, cut) + textOf(random(3)) + before.slice(Math.min(before.length, cut + random(5)));
    const change = changeBetween(before, after);
    const { from, to, insert } = editBetween(before, after, change);
    assert.equal(before.slice(0, from) + insert + before.slice(to), after);
    for (const at of [from, to]) {
      const code = before.charCodeAt(at);
      assert.ok(!(code >= 0xdc00 && code <= 0xdfff), `a cut inside a pair at ${at}`);
    }
  }
});
