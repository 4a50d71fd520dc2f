// Texts cut into parts that travel apart: every part has its own exact UTF-8.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { textPartEnds } from '../../ui/bridge/text-parts.js';

const utf8 = (text) => Buffer.from(text, 'utf8');

test('parts end where asked, or one earlier so as not to split a surrogate pair', () => {
  const cases = [
    ['', 4, []],
    ['abcdefghij', 4, [4, 8, 10]],
    ['abcd', 4, [4]],
    ['abc😀de', 4, [3, 7]], // the emoji's halves would straddle the first cut
    ['😀😀', 2, [2, 4]],
    ['😀😀', 3, [2, 4]],
    ['ab\ud800cd', 3, [2, 5]], // a lone high half moves the cut, too
    ['abc', 0, [2, 3]], // parts hold at least a pair
  ];
  for (const [text, size, ends] of cases) {
    assert.deepEqual(textPartEnds(text, size), ends, `${JSON.stringify(text)} in parts of ${size}`);
  }
});

test('the parts encoded one by one give the bytes of the whole text', () => {
  const text = 'año 😀 €\r\n𝄞'.repeat(300);
  for (const size of [2, 3, 5, 64, 1000]) {
    const ends = textPartEnds(text, size);
    const parts = ends.map((end, i) => text.slice(i ? ends[i - 1] : 0, end));
    assert.equal(parts.join(''), text);
    assert.deepEqual(Buffer.concat(parts.map(utf8)), utf8(text), `parts of ${size}`);
  }
});
