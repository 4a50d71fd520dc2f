import { test } from 'node:test';
import assert from 'node:assert/strict';
import { countWords } from '../../ui/editor/stats.js';
import { documentStats } from '../../ui/editor/word-count.js';
import { createDocumentState } from '../../ui/editor/editor-document.js';

const words = (n) => Array.from({ length: n }, (_, i) => `w${i}`).join(' ');

/** A document's state, and a dispatch that follows it as a view's would. */
function viewOf(text) {
  const view = { state: createDocumentState(text) };
  view.dispatch = (spec) => (view.state = view.state.update(spec).state);
  return view;
}

const wordsOf = (state) => documentStats(state).wordCount;

test('the statistics of a document: words, characters, lines and reading time', () => {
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
    const stats = documentStats(viewOf(text).state);
    for (const [key, value] of Object.entries(expected)) {
      assert.equal(stats[key], value, `${key} of ${JSON.stringify(text.slice(0, 30))}`);
    }
  }
});

test('words split at exactly the characters of \\s', () => {
  // Every code unit of the Basic Multilingual Plane between two letters: one word or two.
  for (let code = 0; code < 0x10000; code++) {
    const ch = String.fromCharCode(code);
    const expected = /\s/.test(ch) ? 2 : 1;
    assert.equal(countWords(`a${ch}b`), expected, `U+${code.toString(16)}`);
  }
});

test('the word count follows edits, counting again only the lines they touch, as a fresh count would', () => {
  const view = viewOf('one two\nthree\n\nfour five six\n');
  let seed = 3;
  const random = (n) => Math.floor(((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648) * n);
  const pieces = ['x', ' ', '\n', 'word ', ' two words\n', '\t', '\u00a0', '', 'a\nb'];
  for (let step = 0; step < 400; step++) {
    const length = view.state.doc.length;
    const change = () => {
      const from = random(length + 1);
      return { from, to: Math.min(length, from + random(random(5) === 0 ? 30 : 3)), insert: pieces[random(pieces.length)] };
    };
    // Now and then two changes in one transaction, as with several cursors.
    const first = change();
    const second = change();
    const changes = random(4) === 0 && (second.from > first.to || second.to < first.from) ? [first, second] : [first];
    view.dispatch({ changes });
    assert.equal(wordsOf(view.state), countWords(view.state.doc.toString()), JSON.stringify(view.state.doc.toString()));
  }
});
