import { test } from 'node:test';
import assert from 'node:assert/strict';
import hljs from 'highlight.js/lib/core';
import { renderMarkdown } from '../../ui/render/markdown.js';
import { highlightCode, isKnownLanguage } from '../../ui/render/highlight.js';

const JS_LET = '<span class="hljs-keyword">let</span> x = <span class="hljs-number">1</span>;\n';

// [what, Markdown, exact HTML]
const CASES = [
  ['empty text', '', ''],
  ['heading', '# Hello World', '<h1 id="hello-world">Hello World</h1>\n'],
  ['ampersand between spaces leaves both spaces', '## A & B', '<h2 id="a--b">A &amp; B</h2>\n'],
  ['ampersand inside a word', '## R&D', '<h2 id="rd">R&amp;D</h2>\n'],
  ['code span with a less-than sign', '## `x<y`', '<h2 id="xy"><code>x&lt;y</code></h2>\n'],
  ['text removed at the end keeps its space', '## Hello 😄', '<h2 id="hello-">Hello 😄</h2>\n'],
  ['emoji-only headings', '## 😄\n## 🎉', '<h2 id="">😄</h2>\n<h2 id="-1">🎉</h2>\n'],
  ['same text in another case', '## Intro\n## intro\n## Intro', '<h2 id="intro">Intro</h2>\n<h2 id="intro-1">intro</h2>\n<h2 id="intro-2">Intro</h2>\n'],
  ['suffix taken by an earlier heading', '# A\n# A-1\n# A', '<h1 id="a">A</h1>\n<h1 id="a-1">A-1</h1>\n<h1 id="a-2">A</h1>\n'],
  ['suffix that becomes a base', '# A\n# A\n# A-1', '<h1 id="a">A</h1>\n<h1 id="a-1">A</h1>\n<h1 id="a-1-1">A-1</h1>\n'],
  [
    'ids named like object members',
    '## \\_\\_proto\\_\\_\n## constructor\n## hasOwnProperty\n## \\_\\_proto\\_\\_',
    '<h2 id="__proto__">__proto__</h2>\n<h2 id="constructor">constructor</h2>\n<h2 id="hasownproperty">hasOwnProperty</h2>\n<h2 id="__proto__-1">__proto__</h2>\n',
  ],
  [
    'inline markup gives its text',
    '## *Emph* **strong** ~~del~~ [link](u) ![alt *x*](i)',
    '<h2 id="emph-strong-del-link-alt-x"><em>Emph</em> <strong>strong</strong> <del>del</del> <a href="u">link</a> <img src="i" alt="alt x"></h2>\n',
  ],
  ['raw inline HTML: tags leave the id', '## a <kbd>Ctrl</kbd> b', '<h2 id="a-ctrl-b">a <kbd>Ctrl</kbd> b</h2>\n'],
  ['escaped angle brackets are no tag', '## x<y, z>w', '<h2 id="xy-zw">x&lt;y, z&gt;w</h2>\n'],
  ['character references', '## &copy; 2024 &#65;&#x42;', '<h2 id="2024-ab">&copy; 2024 AB</h2>\n'],
  ['colon reference, other named ones with or without semicolon', '## &colon;a&Colon;b&amp', '<h2 id="abamp">&colon;a&Colon;b&amp;amp</h2>\n'],
  ['quotes and apostrophes', '## 1 < 2 "q" \'s\'', '<h2 id="1--2-q-s">1 &lt; 2 &quot;q&quot; &#39;s&#39;</h2>\n'],
  ['letters of other scripts, circled letters, superscripts', '## Über Straße ⓐ x² ½', '<h2 id="über-straße-ⓐ-x-">Über Straße ⓐ x² ½</h2>\n'],
  ['tab, no-break space and zero-width space go', '## a\tb\u00a0c\u200bd', '<h2 id="abcd">a\tb\u00a0c\u200bd</h2>\n'],
  ['closing hashes', '## Title ##', '<h2 id="title">Title</h2>\n'],
  ['underlined heading over two lines', 'Two\nlines\n===', '<h1 id="twolines">Two<br>lines</h1>\n'],
  [
    'headings in quotations and list items',
    '> ## Quoted\n\n- ### Listed',
    '<blockquote>\n<h2 id="quoted">Quoted</h2>\n</blockquote>\n<ul>\n<li><h3 id="listed">Listed</h3>\n</li>\n</ul>\n',
  ],
  ['language word in upper case', '```JS\nlet x = 1;\n```', `<pre><code class="hljs language-JS">${JS_LET}</code></pre>`],
  ['language word in mixed case', '```Js\nlet x = 1;\n```', `<pre><code class="hljs language-Js">${JS_LET}</code></pre>`],
  ['language word in lower case', '```js\nlet x = 1;\n```', `<pre><code class="hljs language-js">${JS_LET}</code></pre>`],
  [
    'only the first word of the info string',
    '```c++ more words\nint x;\n```',
    '<pre><code class="hljs language-c++"><span class="hljs-type">int</span> x;\n</code></pre>',
  ],
  ['unknown language: plain escaped text', '```foo\n<b>&amp;\n```', '<pre><code class="hljs language-foo">&lt;b&gt;&amp;amp;\n</code></pre>'],
  ['indented block: no class', '    indented <\n', '<pre><code>indented &lt;\n</code></pre>'],
  ['fence without info string', '```\na\'b\n```', '<pre><code>a&#x27;b\n</code></pre>'],
  ['empty fence', '```\n```', '<pre><code>\n</code></pre>'],
  ['one trailing newline removed, one kept', '```\ncode\n\n```', '<pre><code>code\n\n</code></pre>'],
  ['no newline after the block', '```py\nx\n```\ntext', '<pre><code class="hljs language-py">x\n</code></pre><p>text</p>\n'],
  [
    'HTML in a code block is shown, not interpreted',
    '```\n<script>alert(1)</script>\n```',
    '<pre><code>&lt;script&gt;alert(1)&lt;/script&gt;\n</code></pre>',
  ],
  ['HTML in a code span', '`<b>`', '<p><code>&lt;b&gt;</code></p>\n'],
  ['raw inline HTML', 'Press <kbd>Ctrl</kbd>', '<p>Press <kbd>Ctrl</kbd></p>\n'],
  ['raw HTML block', '<div class="x">\n*hi*\n</div>', '<div class="x">\n*hi*\n</div>'],
  ['CR LF and lone CR', 'a\r\nb\rc\r\n\r\n# H\r\n', '<p>a<br>b<br>c</p>\n<h1 id="h">H</h1>\n'],
  ['single newline is a line break', 'line one\nline two', '<p>line one<br>line two</p>\n'],
  [
    'table with aligned columns',
    '| a | b | c |\n|:-|:-:|-:|\n| 1 | 2 | 3 |',
    '<table>\n<thead>\n<tr>\n<th align="left">a</th>\n<th align="center">b</th>\n<th align="right">c</th>\n</tr>\n</thead>\n' +
      '<tbody><tr>\n<td align="left">1</td>\n<td align="center">2</td>\n<td align="right">3</td>\n</tr>\n</tbody></table>\n',
  ],
  [
    'task list',
    '- [x] done\n- [ ] open',
    '<ul>\n<li><input checked="" disabled="" type="checkbox"> done</li>\n<li><input disabled="" type="checkbox"> open</li>\n</ul>\n',
  ],
  [
    'bare URL, titled link and image, strikethrough',
    'www.example.com [t](/u "T") ![i](/p.png "P") ~~gone~~',
    '<p><a href="http://www.example.com">www.example.com</a> <a href="/u" title="T">t</a> <img src="/p.png" alt="i" title="P"> <del>gone</del></p>\n',
  ],
];

for (const [what, markdown, html] of CASES) {
  test(`renders ${what}`, () => {
    assert.equal(renderMarkdown(markdown), html);
  });
}

// Headings that hold other rules' markup: [what, Markdown, ids in order]
const HEADING_IDS = [
  ['a shortcode removed at the end leaves its space', '## Hello :smile:', ['hello-']],
  ['shortcode-only headings', '## :tada:\n## :smile:', ['', '-1']],
  ['a footnote reference gives its number', '## Title[^a]\n\nText.\n\n[^a]: Note.', ['title1', 'footnote-label']],
  ['headings inside alert boxes and footnotes', '> [!NOTE]\n> ## Inside\n\nX[^n]\n\n[^n]: ## Inside', ['inside', 'footnote-label', 'inside-1']],
];

for (const [what, markdown, ids] of HEADING_IDS) {
  test(`heading ids: ${what}`, () => {
    assert.deepEqual([...renderMarkdown(markdown).matchAll(/<h[1-6] id="([^"]*)"/g)].map((m) => m[1]), ids);
  });
}

test('converting the same text twice gives the same ids', () => {
  const text = '# A\n## A\n### B\n## A';
  const first = renderMarkdown(text);
  assert.equal(renderMarkdown(text), first);
  assert.deepEqual([...first.matchAll(/id="([^"]*)"/g)].map((m) => m[1]), ['a', 'a-1', 'b', 'a-2']);
});

test('a converter failure is thrown with the converter message', () => {
  assert.throws(() => renderMarkdown(undefined), /input parameter is undefined or null/);
});

test('HTML grammar highlights embedded style and script', () => {
  const html = renderMarkdown('```html\n<style>a{color:red}</style><script>let x</script>\n```');
  assert.match(html, /<span class="language-css"><span class="hljs-selector-tag">a<\/span>/);
  assert.match(html, /<span class="language-javascript"><span class="hljs-keyword">let<\/span>/);
});

test('Dockerfile grammar highlights its run instructions as shell', () => {
  const html = renderMarkdown('```dockerfile\nRUN echo hi\n```');
  assert.match(html, /<span class="language-bash"> <span class="hljs-built_in">echo<\/span> hi<\/span>/);
});

// Registered names, then the further names each grammar declares for itself.
const GRAMMAR_NAMES = [
  ['javascript', 'js', 'jsx', 'mjs', 'cjs'],
  ['typescript', 'ts', 'tsx', 'mts', 'cts'],
  ['python', 'py', 'gyp', 'ipython'],
  ['css'],
  ['html', 'xml', 'xhtml', 'rss', 'atom', 'xjb', 'xsd', 'xsl', 'plist', 'wsf', 'svg'],
  ['json', 'jsonc'],
  ['bash', 'shell', 'sh', 'zsh'],
  ['sql'],
  ['java', 'jsp'],
  ['csharp', 'cs', 'c#'],
  ['cpp', 'c', 'cc', 'c++', 'h++', 'hpp', 'hh', 'hxx', 'cxx'],
  ['go', 'golang'],
  ['rust', 'rs'],
  ['php'],
  ['ruby', 'rb', 'gemspec', 'podspec', 'thor', 'irb'],
  ['yaml', 'yml'],
  ['markdown', 'md', 'mkdown', 'mkd'],
  ['diff', 'patch'],
  ['dockerfile', 'docker'],
  ['plaintext', 'text', 'txt'],
];

test('every name of a grammar finds that grammar, in any case', () => {
  const grammarNames = new Set();
  for (const names of GRAMMAR_NAMES) {
    const grammar = hljs.getLanguage(names[0]);
    assert.ok(grammar, names[0]);
    grammarNames.add(grammar.name);
    for (const name of names) {
      for (const spelling of [name, name.toUpperCase()]) {
        assert.ok(isKnownLanguage(spelling), spelling);
        assert.equal(hljs.getLanguage(spelling).name, grammar.name, spelling);
      }
    }
  }
  assert.equal(grammarNames.size, 20);
});

test('blocks without a known language are plain text, never guessed', () => {
  const code = 'function f() { return "<x>" && \'y\'; }';
  const plain = 'function f() { return &quot;&lt;x&gt;&quot; &amp;&amp; &#x27;y&#x27;; }';
  for (const word of ['', 'foo', 'unknown-lang']) {
    assert.equal(isKnownLanguage(word), false, word);
    assert.equal(highlightCode(code, word), plain, word);
  }
});

test('a highlighter failure gives the raw text with & < > " escaped, not the apostrophe', () => {
  hljs.registerLanguage('exploding', () => ({
    contains: [{ begin: /x/, 'on:begin': () => { throw new Error('boom'); } }],
  }));
  hljs.debugMode(); // rethrow instead of the highlighter's own recovery
  try {
    assert.equal(highlightCode('x <a href="q">&\'', 'exploding'), 'x &lt;a href=&quot;q&quot;&gt;&amp;\'');
  } finally {
    hljs.safeMode();
    hljs.unregisterLanguage('exploding');
  }
});
