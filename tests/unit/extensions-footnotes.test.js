import { test } from 'node:test';
import assert from 'node:assert/strict';
import { renderMarkdown } from '../../ui/render/markdown.js';

// A reference as it shows in the text: footnote number `n`, `index`-th reference to it.
function ref(label, n, index = 0) {
  const suffix = index > 0 ? `-${index + 1}` : '';
  return (
    `<sup><a id="footnote-ref-${label}${suffix}" href="#footnote-${label}" ` +
    `data-footnote-ref aria-describedby="footnote-label">${n}</a></sup>`
  );
}

function backLink(label, index = 0) {
  const suffix = index > 0 ? `-${index + 1}` : '';
  const mark = index > 0 ? `↩<sup>${index + 1}</sup>` : '↩';
  return ` <a href="#footnote-ref-${label}${suffix}" data-footnote-backref aria-label="Back to reference ${label}">${mark}</a>`;
}

function section(...items) {
  return (
    '<section class="footnotes" data-footnotes>\n' +
    '<h2 id="footnote-label" class="sr-only">Footnotes</h2>\n' +
    `<ol>\n${items.join('')}</ol>\n</section>\n`
  );
}

const item = (label, content) => `<li id="footnote-${label}">\n${content}</li>\n`;

test('a reference and its definition, written out in full', () => {
  assert.equal(
    renderMarkdown('Text[^a]\n\n[^a]: Note.'),
    '<p>Text<sup><a id="footnote-ref-a" href="#footnote-a" data-footnote-ref aria-describedby="footnote-label">1</a></sup></p>\n' +
      '<section class="footnotes" data-footnotes>\n' +
      '<h2 id="footnote-label" class="sr-only">Footnotes</h2>\n' +
      '<ol>\n' +
      '<li id="footnote-a">\n' +
      '<p>Note. <a href="#footnote-ref-a" data-footnote-backref aria-label="Back to reference a">↩</a></p>\n' +
      '</li>\n' +
      '</ol>\n' +
      '</section>\n',
  );
});

test('numbering, repeated references and which definitions appear', () => {
  const cases = [
    [
      'numbered by first reference, not by definition order; unreferenced definitions left out',
      'A[^x] B[^x] C[^y]\n\n[^y]: Why.\n[^x]: Ex.\n\n[^z]: Unused.',
      `<p>A${ref('x', 1)} B${ref('x', 1, 1)} C${ref('y', 2)}</p>\n` +
        section(
          item('x', `<p>Ex.${backLink('x')}${backLink('x', 1)}</p>\n`),
          item('y', `<p>Why.${backLink('y')}</p>\n`),
        ),
    ],
    [
      'three references: back-links 2 and 3 carry their position',
      'a[^n] b[^n] c[^n]\n\n[^n]: N.',
      `<p>a${ref('n', 1)} b${ref('n', 1, 1)} c${ref('n', 1, 2)}</p>\n` +
        section(item('n', `<p>N.${backLink('n')}${backLink('n', 1)}${backLink('n', 2)}</p>\n`)),
    ],
    [
      'a reference before or after its definition',
      '[^b]: Bee.\n\nbefore[^a] after[^b]\n\n[^a]: Ay.',
      `<p>before${ref('a', 1)} after${ref('b', 2)}</p>\n` +
        section(item('a', `<p>Ay.${backLink('a')}</p>\n`), item('b', `<p>Bee.${backLink('b')}</p>\n`)),
    ],
    [
      'the first of several definitions with one label wins',
      '[^a]: First.\n[^a]: Second.\n\nuse[^a]',
      `<p>use${ref('a', 1)}</p>\n` + section(item('a', `<p>First.${backLink('a')}</p>\n`)),
    ],
    ['labels are case-sensitive', 'x[^A]\n\n[^a]: Lower.', '<p>x[^A]</p>\n'],
    ['an undefined reference shows as typed', 'See [^zzz] here.', '<p>See [^zzz] here.</p>\n'],
    ['definitions without references render nothing', '[^u]: Unused.\n\nText.', '<p>Text.</p>\n'],
    [
      'the section comes after everything else',
      'x[^a]\n\n[^a]: Note.\n\n# Last',
      `<p>x${ref('a', 1)}</p>\n<h1 id="last">Last</h1>\n` + section(item('a', `<p>Note.${backLink('a')}</p>\n`)),
    ],
    [
      'a reference inside a footnote body gets the next number',
      'x[^a]\n\n[^a]: See[^b].\n\n[^b]: Bee.',
      `<p>x${ref('a', 1)}</p>\n` +
        section(
          item('a', `<p>See${ref('b', 2)}.${backLink('a')}</p>\n`),
          item('b', `<p>Bee.${backLink('b')}</p>\n`),
        ),
    ],
  ];
  for (const [name, markdown, html] of cases) assert.equal(renderMarkdown(markdown), html, name);
});

test('definition bodies: blanks, indented lines, several blocks', () => {
  const cases = [
    ['no blank after the colon', 'x[^a]\n\n[^a]:Tight.', `<p>x${ref('a', 1)}</p>\n` + section(item('a', `<p>Tight.${backLink('a')}</p>\n`))],
    [
      'two paragraphs, the second indented by four spaces',
      'x[^a]\n\n[^a]: First.\n\n    Second.\n\nAfter.',
      `<p>x${ref('a', 1)}</p>\n<p>After.</p>\n` +
        section(item('a', `<p>First.</p>\n<p>Second.${backLink('a')}</p>\n`)),
    ],
    [
      'an empty first line, the body on tab-indented lines',
      'x[^t]\n\n[^t]:\n\tTabbed.\n\n\tMore.',
      `<p>x${ref('t', 1)}</p>\n` + section(item('t', `<p>Tabbed.</p>\n<p>More.${backLink('t')}</p>\n`)),
    ],
    [
      'a body ending in a list: the back-link follows the list',
      'x[^l]\n\n[^l]: Items:\n\n    - one\n    - two',
      `<p>x${ref('l', 1)}</p>\n` +
        section(item('l', `<p>Items:</p>\n<ul>\n<li>one</li>\n<li>two</li>\n</ul>${backLink('l')}\n`)),
    ],
    [
      'a body holding code',
      'x[^c]\n\n[^c]: Code:\n\n    ```\n    a < b\n    ```',
      `<p>x${ref('c', 1)}</p>\n` +
        section(item('c', `<p>Code:</p>\n<pre><code>a &lt; b\n</code></pre>${backLink('c')}\n`)),
    ],
    [
      'a body ending in a table',
      'x[^t]\n\n[^t]:\n    | a |\n    |---|\n    | 1 |',
      `<p>x${ref('t', 1)}</p>\n` +
        section(
          item(
            't',
            '<table>\n<thead>\n<tr>\n<th>a</th>\n</tr>\n</thead>\n<tbody><tr>\n<td>1</td>\n</tr>\n</tbody></table>' +
              `${backLink('t')}\n`,
          ),
        ),
    ],
    [
      'a definition inside a list item',
      '- item\n\n  [^a]: In a list.\n\n  more\n\nref[^a]',
      `<ul>\n<li><p>item</p>\n<p>more</p>\n</li>\n</ul>\n<p>ref${ref('a', 1)}</p>\n` +
        section(item('a', `<p>In a list.${backLink('a')}</p>\n`)),
    ],
    ['an empty body', 'x[^e]\n\n[^e]:', `<p>x${ref('e', 1)}</p>\n` + section(item('e', `${backLink('e')}\n`))],
    [
      'a line that is not indented ends the body',
      'x[^a]\n\n[^a]: Body.\nNot body.',
      `<p>x${ref('a', 1)}</p>\n<p>Not body.</p>\n` + section(item('a', `<p>Body.${backLink('a')}</p>\n`)),
    ],
  ];
  for (const [name, markdown, html] of cases) assert.equal(renderMarkdown(markdown), html, name);
});

test('a definition line directly under a paragraph line is part of the paragraph', () => {
  const cases = [
    ['Para\n[^a]: x\n\nref [^a]', '<p>Para<br>[^a]: x</p>\n<p>ref [^a]</p>\n'],
    ['- item\n  [^a]: x\n\nref [^a]', '<ul>\n<li>item<br>[^a]: x</li>\n</ul>\n<p>ref [^a]</p>\n'],
    ['> quoted\n[^a]: x\n\nref [^a]', '<blockquote>\n<p>quoted<br>[^a]: x</p>\n</blockquote>\n<p>ref [^a]</p>\n'],
  ];
  for (const [markdown, html] of cases) assert.equal(renderMarkdown(markdown), html, markdown);
});

test('labels go into ids encoded and into the back-link label escaped', () => {
  const label = 'a "b" <c> & d';
  const encoded = encodeURIComponent(label);
  const html = renderMarkdown(`x[^${label}]\n\n[^${label}]: Odd.`);
  assert.ok(html.includes(`<a id="footnote-ref-${encoded}" href="#footnote-${encoded}" data-footnote-ref`), html);
  assert.ok(html.includes(`<li id="footnote-${encoded}">`), html);
  assert.ok(
    html.includes(
      `<a href="#footnote-ref-${encoded}" data-footnote-backref aria-label="Back to reference a &quot;b&quot; &lt;c&gt; &amp; d">↩</a>`,
    ),
    html,
  );
});

test('numbers start at 1 in every conversion', () => {
  const onlyInUnreferenced = '[^a]: See[^b] and[^c].\n\n[^b]: Bee.\n\n[^c]: Sea.';
  const plain = 'x[^q]\n\n[^q]: Q.';
  const expected = `<p>x${ref('q', 1)}</p>\n` + section(item('q', `<p>Q.${backLink('q')}</p>\n`));
  assert.equal(renderMarkdown(plain), expected);
  renderMarkdown(onlyInUnreferenced);
  assert.equal(renderMarkdown(plain), expected, 'after references that stood only in an unreferenced definition');
  assert.equal(renderMarkdown('no footnotes'), '<p>no footnotes</p>\n', 'nothing carried over from earlier conversions');
});

test('a document beginning with a definition list still gets its footnotes, last', () => {
  const markdown = 'Term[^t]\n: Definition[^d]\n\nText[^t].\n\n[^t]: Tee.\n\n[^d]: Dee.';
  assert.equal(
    renderMarkdown(markdown),
    `<dl>\n  <dt>Term${ref('t', 1)}</dt>\n  <dd>Definition${ref('d', 2)}</dd>\n</dl>\n` +
      `<p>Text${ref('t', 1, 1)}.</p>\n` +
      section(
        item('t', `<p>Tee.${backLink('t')}${backLink('t', 1)}</p>\n`),
        item('d', `<p>Dee.${backLink('d')}</p>\n`),
      ),
  );
});

test('references in headings give their markup to the id text', () => {
  const html = renderMarkdown('## Title[^a]\n\n[^a]: Note.');
  assert.ok(html.startsWith(`<h2 id="title1">Title${ref('a', 1)}</h2>\n`), html);
});

test('headings named like a footnote id take the next free suffix', () => {
  // [Markdown, heading ids in order]
  const cases = [
    ['# Footnote label\n\nx[^a]\n\n[^a]: A.', ['footnote-label-1', 'footnote-label']],
    ['# Footnote a\n# Footnote a\n\nx[^a]\n\n[^a]: A.', ['footnote-a-1', 'footnote-a-2', 'footnote-label']],
    ['# Footnote ref a\n# Footnote ref a 2\n\nx[^a] y[^a]\n\n[^a]: A.', ['footnote-ref-a-1', 'footnote-ref-a-2-1', 'footnote-label']],
    ['# Footnote b\n\nx[^a]\n\n[^a]: A.\n\n[^b]: Never referenced.', ['footnote-b', 'footnote-label']],
    ['# Footnote label\n\nNo footnotes.', ['footnote-label']],
  ];
  for (const [markdown, ids] of cases) {
    const html = renderMarkdown(markdown);
    assert.deepEqual([...html.matchAll(/<h[1-6] id="([^"]*)"/g)].map((m) => m[1]), ids, markdown);
    const all = [...html.matchAll(/ id="([^"]*)"/g)].map((m) => m[1]);
    assert.equal(new Set(all).size, all.length, `every id once: ${all}`);
  }
});
