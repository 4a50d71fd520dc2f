import { test } from 'node:test';
import assert from 'node:assert/strict';
import { renderMarkdown } from '../../ui/render/markdown.js';

// Each item is [term, ...definitions], all as HTML.
function dl(...items) {
  const body = items
    .map(([term, ...defs]) => `  <dt>${term}</dt>\n${defs.map((def) => `  <dd>${def}</dd>\n`).join('')}`)
    .join('');
  return `<dl>\n${body}</dl>\n`;
}

test('definition lists', () => {
  const cases = [
    ['one term, one definition', 'Term\n: Definition', dl(['Term', 'Definition'])],
    ['written out', 'Term\n: Definition', '<dl>\n  <dt>Term</dt>\n  <dd>Definition</dd>\n</dl>\n'],
    [
      'several groups and definitions, tab after the colon',
      'Apple\n: A fruit.\n:\tA company.\nPear\n: Another fruit.',
      dl(['Apple', 'A fruit.', 'A company.'], ['Pear', 'Another fruit.']),
    ],
    [
      'inline markup in terms and definitions',
      '**Bold** term\n: With `code` and :smile:',
      dl([
        '<strong>Bold</strong> term',
        'With <code>code</code> and <span class="emoji" role="img" aria-label="smile">😄</span>',
      ]),
    ],
    ['lines that other rules would take become terms', '# Title\n: def', dl(['# Title', 'def'])],
    ['a list-item line becomes a term', '- item\n: def', dl(['- item', 'def'])],
    [
      'a term may begin with a colon when it is no definition line',
      ':smile: term\n: def',
      dl(['<span class="emoji" role="img" aria-label="smile">😄</span> term', 'def']),
    ],
    [
      'a block opening with definition lines is no list and shows as typed',
      ': a\n: b\nTerm\n: c',
      '<p>: a<br>: b<br>Term<br>: c</p>\n',
    ],
    [
      'the list ends before a line with no definition under it',
      'Term\n: def\nnot a term\n\nnext',
      `${dl(['Term', 'def'])}<p>not a term</p>\n<p>next</p>\n`,
    ],
    [
      'after a paragraph and a blank line',
      'Para\n\nTerm\n: def',
      `<p>Para</p>\n${dl(['Term', 'def'])}`,
    ],
    [
      'after a block that ends without a blank line',
      '# Head\nTerm\n: def',
      `<h1 id="head">Head</h1>\n${dl(['Term', 'def'])}`,
    ],
    [
      'inside a quotation and a list item',
      '> Term\n> : def\n\n1. x\n\n   Term\n   : def',
      `<blockquote>\n${dl(['Term', 'def'])}</blockquote>\n<ol>\n<li><p>x</p>\n${dl(['Term', 'def'])}</li>\n</ol>\n`,
    ],
  ];
  for (const [name, markdown, html] of cases) assert.equal(renderMarkdown(markdown), html, name);
});

test('text that is no definition list', () => {
  const cases = [
    ['definition lines under a paragraph line', 'Para\nTerm\n: Definition', '<p>Para<br>Term<br>: Definition</p>\n'],
    ['the same in a list item', '- a\n  Term\n  : def', '<ul>\n<li>a<br>Term<br>: def</li>\n</ul>\n'],
    ['the same on lazy quotation lines', '> Para\nTerm\n: def', '<blockquote>\n<p>Para<br>Term<br>: def</p>\n</blockquote>\n'],
    ['definition lines without a term', ': one\n: two', '<p>: one<br>: two</p>\n'],
    ['a term without a definition', 'Term\n\n: def', '<p>Term</p>\n<p>: def</p>\n'],
    ['no blank after the colon', 'Term\n:def', '<p>Term<br>:def</p>\n'],
    ['nothing after the blanks', 'Term\n:   ', '<p>Term<br>:   </p>\n'],
  ];
  for (const [name, markdown, html] of cases) assert.equal(renderMarkdown(markdown), html, name);
});
