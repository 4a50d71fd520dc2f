import { test } from 'node:test';
import assert from 'node:assert/strict';
import { computeStats } from '../../ui/editor/stats.js';

const words = (n) => Array.from({ length: n }, (_, i) => `w${i}`).join(' ');

test('computeStats counts words, characters, lines and reading time', () => {
  const cases = [
    ['', { wordCount: 0, charCount: 0, lineCount: 0, readingTime: 1 }],
    ['  \n  ', { wordCount: 0, charCount: 5, lineCount: 2, readingTime: 1 }],
    ['a\n', { wordCount: 1, charCount: 2, lineCount: 2, readingTime: 1 }],
    ['\n', { wordCount: 0, charCount: 1, lineCount: 2, readingTime: 1 }],
    ['hello world', { wordCount: 2, charCount: 11, lineCount: 1, readingTime: 1 }],
    ['  # Title\n\n- one\ttwo  ', { wordCount: 5, charCount: 22, lineCount: 3, readingTime: 1 }],
    ['a\u00a0b\u3000c\u2028d\ufeffe', { wordCount: 5, charCount: 9, lineCount: 1, readingTime: 1 }],
    ['x\u200by', { wordCount: 1, charCount: 3, lineCount: 1, readingTime: 1 }], // zero-width space is not \s
    ['😀 ok', { wordCount: 2, charCount: 5, lineCount: 1, readingTime: 1 }],
    [words(200), { wordCount: 200, readingTime: 1 }],
    [words(201), { wordCount: 201, readingTime: 2 }],
    [words(400), { wordCount: 400, readingTime: 2 }],
    [words(401), { wordCount: 401, readingTime: 3 }],
  ];
  for (const [text, expected] of cases) {
    const stats = computeStats(text);
    for (const [key, value] of Object.entries(expected)) {
      assert.equal(stats[key], value, `${key} of ${JSON.stringify(text.slice(0, 30))}`);
    }
  }
});

test('computeStats splits words at exactly the characters of \\s', () => {
  // Every code unit of the Basic Multilingual Plane between two letters: one word or two.
  for (let code = 0; code < 0x10000; code++) {
    const ch = String.fromCharCode(code);
    const expected = /\s/.test(ch) ? 2 : 1;
    assert.equal(computeStats(`a${ch}b`).wordCount, expected, `U+${code.toString(16)}`);
  }
});
