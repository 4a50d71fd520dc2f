// The program's own rules must cost no CommonMark or GFM example that the
// converter alone, with the same options, renders right.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { Marked } from 'marked';
import { renderMarkdown } from '../../ui/render/markdown.js';

const SUITES = ['commonmark.0.31.2.json', 'gfm-extensions.0.29.json'];

// Examples where a difference is one of the program's rules at work, by suite
// and example number, with the reason. None of the examples uses the program's
// own syntax, so this stays empty unless a rule is meant to read one differently.
const INTENDED_DIFFERENCES = {};

const bareConverter = new Marked({ gfm: true, breaks: true, pedantic: false });

// Takes away only what the program adds on purpose: heading ids, the highlighter's
// classes, token spans and apostrophe entity, and the code-block layout (a newline
// in an empty block, none after the block). Whitespace between tags and at the end
// is evened out for all three outputs alike.
function normalise(html) {
  return html
    .replace(/<(h[1-6]) id="[^"]*">/g, '<$1>')
    .replace(/<pre><code( class="[^"]*")?>([\s\S]*?)<\/code><\/pre>\n?/g, (_, classAttribute = '', body) => {
      const plain = body
        .replace(/<span class="hljs-[^"]*">|<\/span>/g, '')
        .replaceAll('&#x27;', '&#39;')
        .replace(/^\n$/, '');
      return `<pre><code${classAttribute.replace('"hljs language-', '"language-')}>${plain}</code></pre>\n`;
    })
    .replace(/>\n+</g, '><')
    .trimEnd();
}

function compareSuite(name) {
  const examples = JSON.parse(readFileSync(new URL(`../fixtures/conformance/${name}`, import.meta.url), 'utf8'));
  const intended = INTENDED_DIFFERENCES[name] ?? {};
  const passedAlone = [];
  const lost = [];
  const changed = [];
  for (const { markdown, html, example } of examples) {
    const alone = normalise(bareConverter.parse(markdown));
    const ours = normalise(renderMarkdown(markdown));
    const aloneIsRight = alone === normalise(html);
    if (aloneIsRight) passedAlone.push(example);
    if (ours === alone || example in intended) continue;
    changed.push(example);
    if (aloneIsRight) lost.push(example);
  }
  console.log(
    `${name}: ${examples.length} examples, ${passedAlone.length} pass with the converter alone, ` +
      `${passedAlone.length - lost.length} of them with the program's rules; ` +
      `${changed.length} render differently from the converter alone`,
  );
  return { lost, changed };
}

for (const suite of SUITES) {
  const { lost, changed } = compareSuite(suite);
  test(`${suite}: every example the converter alone passes still passes`, () => {
    assert.deepEqual(lost, []);
  });
  test(`${suite}: no example renders differently from the converter alone`, () => {
    assert.deepEqual(changed, []);
  });
}

test('the comparison still sees real differences', () => {
  const differentPairs = [
    ['<h2 id="a">A</h2>', '<h2>B</h2>'],
    ['<h2 id="a">A</h2>', '<h3 id="a">A</h3>'],
    ['<pre><code class="hljs language-js">x\n</code></pre>', '<pre><code class="language-py">x\n</code></pre>'],
    ['<pre><code>a &lt;b&gt;\n</code></pre>', '<pre><code>a <b>\n</code></pre>'],
    ['<pre><code>a\n</code></pre>', '<pre><code>a\n\n</code></pre>'],
    ['<p><em>a</em></p>', '<p>a</p>'],
    ['<p>a<br>b</p>', '<p>ab</p>'],
  ];
  for (const [a, b] of differentPairs) assert.notEqual(normalise(a), normalise(b), `${a} vs ${b}`);
  const samePairs = [
    ['<h1 id="x-1">X</h1>\n', '<h1>X</h1>\n'],
    ['<pre><code class="hljs language-js"><span class="hljs-keyword">let</span> a = &#x27;b&#x27;\n</code></pre>', '<pre><code class="language-js">let a = &#39;b&#39;\n</code></pre>\n'],
    ['<pre><code>\n</code></pre>', '<pre><code></code></pre>\n'],
  ];
  for (const [a, b] of samePairs) assert.equal(normalise(a), normalise(b), `${a} vs ${b}`);
});
