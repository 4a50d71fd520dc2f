import { test } from 'node:test';
import assert from 'node:assert/strict';
import { blockSeparator, caretPosition, countLineFeeds, lineStartOf } from '../../ui/editor/text-lines.js';

// "|" marks the offset in the notation below.
const at = (marked) => [marked.replace('|', ''), marked.indexOf('|')];

test('caretPosition gives line and column from 1', () => {
  const cases = [
    ['|', 1, 1],
    ['|abc', 1, 1],
    ['ab\nc|', 2, 2],
    ['ab\n|c', 2, 1],
    ['ab|\nc', 1, 3],
    ['\n\n|', 3, 1],
    ['😀|', 1, 3],
  ];
  for (const [marked, line, col] of cases) {
    assert.deepEqual(caretPosition(...at(marked)), { line, col }, marked);
  }
});

test('lineStartOf and countLineFeeds', () => {
  assert.equal(lineStartOf(...at('|\nabc')), 0);
  assert.equal(lineStartOf(...at('\nab|c')), 1);
  assert.equal(lineStartOf(...at('a\n|')), 2);
  assert.equal(countLineFeeds('a\nb\nc'), 2);
  assert.equal(countLineFeeds('a\nb\nc', 2), 1);
  assert.equal(countLineFeeds('a\nb\nc', 0, 1), 0);
  assert.equal(countLineFeeds('a\nb\nc', 0, 2), 1);
  assert.equal(countLineFeeds(''), 0);
});

test('blockSeparator puts a block on its own lines after one empty line', () => {
  const cases = [
    ['|abc', ''],
    ['x|', '\n'],
    ['\n|', ''],
    ['abc|', '\n\n'],
    ['abc\n|', '\n\n'], // two empty lines between 'abc' and the block
    ['abc\n\n|', ''],
    ['a\nx|', '\n'],
    ['ab|c', '\n\n'],
  ];
  for (const [marked, expected] of cases) assert.equal(blockSeparator(...at(marked)), expected, marked);
});
