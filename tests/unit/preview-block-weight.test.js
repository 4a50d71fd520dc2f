import { test } from 'node:test';
import assert from 'node:assert/strict';
import { overweightCut, TAG_WEIGHT } from '../../ui/preview/block-weight.js';

// [what, HTML, budget, cut index or -1]
const CASES = [
  ['short text within the budget', '<p>abc</p>', 100, -1],
  ['long text exactly at the budget', `<p>${'a'.repeat(80)}</p>`, 80 + 2 * TAG_WEIGHT, -1],
  ['text past the budget is cut where it runs out', `<p>${'a'.repeat(100)}</p>`, 40, 3 + 30],
  ['a tag past the budget is cut before it', `<p>${'<b>x</b>'.repeat(10)}</p>`, 35, 3 + 8],
  ['a quoted ">" counts the rest of the tag as text', `<p title="a>b">${'c'.repeat(60)}</p>`, 30, 32],
  ['an entity being cut goes whole', `<p>${'a'.repeat(15)}&amp;&lt;${'b'.repeat(40)}</p>`, 28, 3 + 15],
  ['an entity just finished stays', `<p>${'a'.repeat(13)}&amp;${'b'.repeat(40)}</p>`, 29, 3 + 13 + 5 + 1],
  ['a surrogate pair being cut goes whole', `<p>${'a'.repeat(19)}😄${'b'.repeat(40)}</p>`, 30, 3 + 19],
  ['a line that ends near the cut ends the beginning', `<pre>${'a'.repeat(20)}\n${'b'.repeat(300)}</pre>`, 200, 5 + 21],
  ['else a word that ends near the cut', `<p>${'a'.repeat(20)} ${'b'.repeat(50)}</p>`, 60, 3 + 21],
  ['a line end too far back is not used', `<pre>a\n${'b'.repeat(500)}</pre>`, 450, 445],
  ['a space inside a tag is not used', `<p><span class="x y">${'b'.repeat(50)}</span></p>`, 60, 3 + 18 + 40],
  ['a tag that never ends: nothing to cut', `<p>${'a'.repeat(40)}<b title="x`, 10_000, -1],
];

test('overweightCut: where a block outweighs its budget, never inside a tag, entity or character', () => {
  for (const [what, html, budget, expected] of CASES) assert.equal(overweightCut(html, budget), expected, what);
});

test('overweightCut: the cut beginning weighs at most the budget', () => {
  const html = `<ul>${'<li>item <em>one</em> &amp; two</li>\n'.repeat(2_000)}</ul>`;
  const cut = overweightCut(html, 5_000);
  const head = html.slice(0, cut);
  const weight = (head.match(/</g).length * TAG_WEIGHT) + head.replace(/<[^>]*>/g, '').length;
  assert.ok(weight <= 5_000 && weight > 5_000 - TAG_WEIGHT - 32, `weight ${weight}`);
});
