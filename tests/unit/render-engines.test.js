// The converter's rule tables are rewritten for speed in JavaScriptCore (see
// ui/render/linear-rules.js). Here the output is held byte for byte to the same
// converter on the plain tables, in Node and in the `jsc` shell (the engine of
// the program's web view), and the unit tables run in that shell too.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Tokenizer } from 'marked';
import { markdownConverter, renderMarkdown } from '../../ui/render/markdown.js';
import { BlockConversion } from '../../ui/render/block-conversion.js';
import { isAnchoredAtStart } from '../../ui/render/linear-rules.js';
import { mixedDocument } from '../../bench/corpus.mjs';
import { runInJsc } from '../jsc/jsc.mjs';

const plainRender = (text) => markdownConverter.parse(text, { tokenizer: new Tokenizer() });

// Texts where the rewritten rules take a shortcut: underlined headings after
// lines that may or may not end a paragraph, links of every destination form,
// and emphasis around code spans, tags and links.
const SHORTCUT_CASES = [
  'Title\n===',
  'a\nb\n---\n',
  '#tag\n===',
  'a\n# h\n===',
  'a\n#tag\n===',
  'a\n- item\n---',
  'a\n-item\n---',
  'a\n1) one\n===',
  'a\n2. two\n===',
  'a\n> q\n===',
  'a\n```\n===',
  'a\n<div>\n===',
  'a\n| x |\n===',
  'a\n:-|-:\n===',
  'a\n  \n===',
  'a\n\t\n===',
  'a\n    ===',
  'a\n   ===   \t',
  'a\n= =',
  '- a\n  b\n  ---',
  '> a\n> ===',
  '[x]: /u\nTitle\n===',
  'a\u2028b\n===',
  '[a](b)',
  '[a]()',
  '[a]( b )',
  '[a](<b c>)',
  '[a](b "t")',
  "[a](b 't')",
  '[a](b (t))',
  '[a](b(c))',
  '[a](b\\(c)',
  '[a](b\nc)',
  '[a](b c)',
  '[a](b)c](d)',
  '[`]`](x)',
  '[a [b] c](d)',
  '[a](b](c)',
  '![i :smile:](p.png)',
  '[a](\u0001)',
  '[a](<b)c>)',
  '[[a](b)](c)',
  '*[a](b*)',
  '*a `b*` c*',
  '**a ``b*`` c** `*`',
  '*a ``b*` c*',
  '``*a`*` *x*',
  '*a <b title="*">c</b>*',
  '*a < b* and <c*',
  '*a [b*](c) d*',
  '*[a `]`](c)* *[x](y) [z](w*)*',
  '_a_ \\`*b*` <x\n>*c*',
  '*a*`',
];

function conformanceTexts() {
  return ['commonmark.0.31.2.json', 'gfm-extensions.0.29.json'].flatMap((name) =>
    JSON.parse(readFileSync(new URL(`../fixtures/conformance/${name}`, import.meta.url), 'utf8')).map((e) => e.markdown),
  );
}

function corpusTexts() {
  return Array.from({ length: 24 }, (_, i) => mixedDocument(4096, { seed: i + 1, rich: true }));
}

const TEXTS = [...conformanceTexts(), ...SHORTCUT_CASES, ...corpusTexts()];

function attempt(convert, text) {
  try {
    return convert(text);
  } catch (error) {
    return `threw: ${error.message}`;
  }
}

function differences(pairs) {
  return pairs.flatMap(([a, b], i) => (a === b ? [] : [JSON.stringify(TEXTS[i]).slice(0, 120)]));
}

test('the converter reads with the sticky rule tables', () => {
  renderMarkdown('x');
  const { rules } = markdownConverter.defaults.tokenizer;
  for (const name of ['hr', 'heading', 'table', 'lheading', 'list', 'paragraph']) assert.ok(rules.block[name].sticky, name);
  for (const name of ['link', 'text', 'emStrongLDelim']) assert.ok(rules.inline[name].sticky, name);
});

test('the span-skipping rule, read by hand, finds what its pattern finds, groups included', () => {
  renderMarkdown('x');
  const { blockSkip } = markdownConverter.defaults.tokenizer.rules.inline;
  assert.notEqual(blockSkip.constructor, RegExp);
  const pattern = new RegExp(blockSkip.source, blockSkip.flags);
  const matchesOf = (rule, text) => {
    const found = [];
    rule.lastIndex = 0;
    for (let match; (match = rule.exec(text)); ) found.push([match.index, rule.lastIndex, ...match, match.groups.a, match.groups.b]);
    found.push(rule.lastIndex);
    found.push([...text.matchAll(rule)].map((match) => [match.index, ...match]));
    found.push(text.split(rule), text.replace(rule, '<$&>'), text.search(rule));
    return found;
  };
  // Short texts of the characters the spans are made of, drawn with a fixed seed.
  const alphabet = ['[', ']', '(', ')', '`', '``', '<', '>', ' ', '\\', 'a', '\n', '!'];
  let seed = 7;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const texts = Array.from({ length: 20_000 }, () =>
    Array.from({ length: Math.floor(next() * 24) }, () => alphabet[Math.floor(next() * alphabet.length)]).join(''),
  );
  texts.push('[a `]` b](c (d) e) x', '[a](b\\) c)', '[a](b(c)d(e)f)', '[a](b((c)))', '[a](b\\', '``a` b``', '<a\n>', '< a>');
  for (const text of texts) assert.deepEqual(matchesOf(blockSkip, text), matchesOf(pattern, text), JSON.stringify(text));
});

test('which patterns are anchored at the start of the text', () => {
  const cases = [
    ['^a', true],
    ['^a|^b', true],
    ['^(?:a|b)', true],
    ['^[|]a', true],
    ['^\\|a', true],
    ['a', false],
    ['^a|b', false],
    ['^a|', false],
    ['(?:^a)', false],
    ['^(a)|(^b)', false],
  ];
  for (const [source, anchored] of cases) assert.equal(isAnchoredAtStart(source), anchored, source);
});

test('Node: the same HTML as the converter on its plain tables', () => {
  assert.ok(TEXTS.length > 700);
  const pairs = TEXTS.map((text) => [attempt(renderMarkdown, text), attempt(plainRender, text)]);
  assert.deepEqual(differences(pairs), []);
});

test('the blocks apart join to the whole HTML; raw HTML that leaves an element open is flagged', () => {
  const blocksOf = (text) => new BlockConversion().convert(text);
  const joined = TEXTS.map((text) => [attempt((t) => blocksOf(t).blocks.join(''), text), attempt(renderMarkdown, text)]);
  assert.deepEqual(differences(joined), []);
  const cases = [
    // Markup shown as text, and raw HTML that closes what it opens, in every kind of block.
    ['# a\n\npara *em* `<b>`\n\n```html\n<b>\n```', false],
    ['<div>\nx\n</div>', false],
    ['Term\n: <i>definition</i>', false],
    ['x[^1]\n\n[^1]: <!-- note -->', false],
    ['> [!NOTE]\n> a <br> b', false],
    ['| a |\n|---|\n| <u>b</u> |', false],
    ['a <kbd>x</kbd> <svg><path d="M0"/></svg> <script>if (a<b) x()</script>', false],
    // An element, comment or text element left open, or tags closed out of order.
    ['a <b>x\n\nb', true],
    ['<div>\nx', true],
    ['Term\n: <i>definition', true],
    ['<!-- open\n\nmore', true],
    ['| a |\n|---|\n| <u>b |', true],
    ['a <b><i>x</b></i>', true],
    ['a <script>x', true],
    ['a <div/> b', true],
    ['</div>', true],
  ];
  for (const [text, openHtml] of cases) assert.equal(blocksOf(text).openHtml, openHtml, text);
});

test('JavaScriptCore: the same HTML as on the plain tables, and as in Node', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'scrivlet-identity-'));
  try {
    const input = join(folder, 'texts.json');
    writeFileSync(input, JSON.stringify(TEXTS));
    const output = await runInJsc(new URL('../jsc/render-identity.entry.js', import.meta.url), [input]);
    const pairs = JSON.parse(output);
    assert.equal(pairs.length, TEXTS.length);
    assert.deepEqual(differences(pairs), []);
    const node = TEXTS.map((text) => attempt(renderMarkdown, text));
    assert.deepEqual(differences(pairs.map(([jsc], i) => [jsc, node[i]])), []);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('JavaScriptCore: the converter unit tables pass', async () => {
  const { passed, failed } = JSON.parse(await runInJsc(new URL('../jsc/render-tests.entry.js', import.meta.url)));
  assert.deepEqual(failed, []);
  assert.ok(passed.length > 60, `only ${passed.length} tests ran`);
});
