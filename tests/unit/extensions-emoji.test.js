import { test } from 'node:test';
import assert from 'node:assert/strict';
import { renderMarkdown } from '../../ui/render/markdown.js';
import { EMOJI_SHORTCODES } from '../../ui/render/emoji-shortcodes.js';

const span = (name, emoji) => `<span class="emoji" role="img" aria-label="${name}">${emoji}</span>`;
const smile = span('smile', '😄');

test('the shortcode table: 184 entries in order, variation selectors where listed', () => {
  const names = [...EMOJI_SHORTCODES.keys()];
  assert.equal(names.length, 184);
  assert.deepEqual(names.slice(0, 4), ['smile', 'grinning', 'laughing', 'joy']);
  assert.deepEqual(names.slice(-4), ['shrug', 'facepalm', 'cry_face', 'smiley']);
  const withSelector = names.filter((name) => EMOJI_SHORTCODES.get(name).endsWith('\uFE0F'));
  assert.deepEqual(withSelector, [
    'writing_hand', 'heart', 'heavy_check_mark', 'heavy_multiplication_x', 'warning', 'bangbang', 'info',
    'arrow_right', 'arrow_left', 'arrow_up', 'arrow_down', 'arrow_forward', 'arrow_backward',
    'desktop_computer', 'keyboard', 'telephone', 'envelope', 'pencil', 'gear', 'airplane', 'sun', 'cloud',
    'umbrella', 'snowflake', 'stopwatch', 'recycle', 'copyright', 'tm', 'registered',
  ]);
  for (const [name, emoji] of EMOJI_SHORTCODES) {
    const codePoints = [...emoji].length;
    assert.equal(codePoints, withSelector.includes(name) ? 2 : 1, name);
  }
  const shared = [
    ['cry', 'cry_face'], ['cool', 'sunglasses'], ['+1', 'thumbsup'], ['-1', 'thumbsdown'],
    ['sparkles', 'sparkle'], ['check', 'white_check_mark'], ['rocket', 'rocket_ship'],
  ];
  for (const [a, b] of shared) assert.equal(EMOJI_SHORTCODES.get(a), EMOJI_SHORTCODES.get(b), `${a} and ${b}`);
  assert.equal(new Set(EMOJI_SHORTCODES.values()).size, 184 - shared.length);
  assert.equal(EMOJI_SHORTCODES.get('heart'), '\u2764\uFE0F');
  assert.equal(EMOJI_SHORTCODES.get('desktop_computer'), '\u{1F5A5}\uFE0F');
});

test('every listed shortcode renders its emoji', () => {
  for (const [name, emoji] of EMOJI_SHORTCODES) {
    assert.equal(renderMarkdown(`:${name}:`), `<p>${span(name, emoji)}</p>\n`, name);
  }
});

test('shortcodes in running text', () => {
  const cases = [
    ['letters in any case; the label is lower case', ':smile: :SMILE: :Smile:', `<p>${smile} ${smile} ${smile}</p>\n`],
    ['an unlisted name stays as typed', ':nosuchname:', '<p>:nosuchname:</p>\n'],
    ['the colon closing an unlisted name opens a listed one', ':nosuch:smile:', `<p>:nosuch${smile}</p>\n`],
    ['stray colons around a shortcode', '::smile::', `<p>:${smile}:</p>\n`],
    ['back to back, with + and - in names', ':+1::-1:', `<p>${span('+1', '👍')}${span('-1', '👎')}</p>\n`],
    ['inside words', 'a:smile:b:wave:c', `<p>a${smile}b${span('wave', '👋')}c</p>\n`],
    ['no closing colon', ':smile and smile:', '<p>:smile and smile:</p>\n'],
    ['a blank inside the name', ':smi le:', '<p>:smi le:</p>\n'],
    ['inside emphasis', '**:smile: bold**', `<p><strong>${smile} bold</strong></p>\n`],
    ['inside link text', '[go :fire:](http://a.b)', `<p><a href="http://a.b">go ${span('fire', '🔥')}</a></p>\n`],
    ['a backslash escapes the colon', '\\:smile:', '<p>:smile:</p>\n'],
    ['code spans are read whole', '`:smile:` and `a:smile:b`', '<p><code>:smile:</code> and <code>a:smile:b</code></p>\n'],
    [
      'code blocks are read whole',
      '```\n:smile:\n```',
      '<pre><code>:smile:\n</code></pre>',
    ],
    [
      'bare URLs are read whole, also right after text',
      'see https://x.org/:smile:/a and :smile:',
      `<p>see <a href="https://x.org/:smile:/a">https://x.org/:smile:/a</a> and ${smile}</p>\n`,
    ],
    [
      'mail addresses are read whole',
      'mailto:me@x.org :smile:',
      `<p><a href="mailto:me@x.org">mailto:me@x.org</a> ${smile}</p>\n`,
    ],
    [
      'table cells',
      '| a | :x: |\n|---|---|',
      `<table>\n<thead>\n<tr>\n<th>a</th>\n<th>${span('x', '❌')}</th>\n</tr>\n</thead>\n</table>\n`,
    ],
    [
      'task items',
      '- [ ] task :check:',
      `<ul>\n<li><input disabled="" type="checkbox"> task ${span('check', '✅')}</li>\n</ul>\n`,
    ],
  ];
  for (const [name, markdown, html] of cases) assert.equal(renderMarkdown(markdown), html, name);
});

test('shortcodes in headings give their markup to the id text', () => {
  assert.equal(renderMarkdown('## Hello :smile:'), `<h2 id="hello-">Hello ${smile}</h2>\n`);
  assert.equal(
    renderMarkdown('# :tada:\n\n# :tada:'),
    `<h1 id="">${span('tada', '🎉')}</h1>\n<h1 id="-1">${span('tada', '🎉')}</h1>\n`,
  );
});

test("an image's alternative text is plain text", () => {
  const cases = [
    ['![:smile:](x.png)', '<p><img src="x.png" alt="😄"></p>\n'],
    ['![a :fire: *b* `c`](x.png)', '<p><img src="x.png" alt="a 🔥 b c"></p>\n'],
    ['![n[^a]](x.png)\n\n[^a]: A.', '<p><img src="x.png" alt="n1">'],
    ['[![:tada:](x.png)](u)', '<p><a href="u"><img src="x.png" alt="🎉"></a></p>\n'],
  ];
  for (const [markdown, html] of cases) assert.ok(renderMarkdown(markdown).startsWith(html), `${markdown}: ${renderMarkdown(markdown)}`);
});
