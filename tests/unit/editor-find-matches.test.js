import { test } from 'node:test';
import assert from 'node:assert/strict';
import { escapeRegExp } from '../../ui/core/escape-regexp.js';
import { findMatches } from '../../ui/editor/find-matches.js';

const spans = (text, query) => findMatches(text, query).map(({ start, end }) => [start, end]);

test('findMatches finds literal, case-insensitive, non-overlapping occurrences', () => {
  const cases = [
    ['anything', '', []],
    ['a.b axb', 'a.b', [[0, 3]]],
    ['f(x) (x)', '(x)', [[1, 4], [5, 8]]],
    ['Foo foo FOO fOo', 'foo', [[0, 3], [4, 7], [8, 11], [12, 15]]],
    ['foo', 'FOO', [[0, 3]]],
    ['aaaa', 'aa', [[0, 2], [2, 4]]],
    ['aaa', 'aa', [[0, 2]]],
    ['**x** x', '**x**', [[0, 5]]],
    ['abc', 'abcd', []],
    ['line1\nline2', '\nline', [[5, 10]]],
    ['ÁRBOL árbol', 'árbol', [[0, 5], [6, 11]]],
    // A character whose lower case is longer must not shift the offsets after it.
    ['İstanbul x', 'x', [[9, 10]]],
    ['İİ ab AB', 'ab', [[3, 5], [6, 8]]],
    ['😀a😀A', 'a', [[2, 3], [5, 6]]],
  ];
  for (const [text, query, expected] of cases) {
    assert.deepEqual(spans(text, query), expected, `${JSON.stringify(query)} in ${JSON.stringify(text)}`);
  }
});

test('escapeRegExp makes every special character literal', () => {
  const cases = [
    ['a.b', 'a\\.b'],
    ['(x)', '\\(x\\)'],
    ['.*+?^${}()|[]\\', '\\.\\*\\+\\?\\^\\$\\{\\}\\(\\)\\|\\[\\]\\\\'],
    ['plain words - / , :', 'plain words - / , :'],
  ];
  for (const [text, expected] of cases) {
    assert.equal(escapeRegExp(text), expected);
    assert.ok(new RegExp(`^${escapeRegExp(text)}$`).test(text), `pattern of ${text} matches it`);
  }
  assert.equal(new RegExp(escapeRegExp('a.b')).test('axb'), false);
});
