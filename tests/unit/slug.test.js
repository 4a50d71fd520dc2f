import { test } from 'node:test';
import assert from 'node:assert/strict';
import { HeadingSlugger, slugText } from '../../ui/render/heading-slugger.js';
import { removeTags, resolveCharacterReferences } from '../../ui/render/heading-text.js';

// [what, character, kept]
const CHARACTERS = [
  ['ASCII letter', 'a', true],
  ['ASCII digit', '7', true],
  ['hyphen-minus', '-', true],
  ['low line (connector punctuation)', '_', true],
  ['letter with diaeresis', 'ü', true],
  ['combining acute accent', '\u0301', true],
  ['spacing combining mark (Devanagari vowel sign AA)', '\u093e', true],
  ['CJK ideograph', '中', true],
  ['Hiragana', 'あ', true],
  ['Arabic digit (Nd)', '\u0663', true],
  ['Roman numeral (Nl)', 'Ⅻ', true],
  ['circled Latin letter (So, Alphabetic)', 'ⓐ', true],
  ['squared Latin capital (So, Alphabetic)', '\u{1f130}', true],
  ['letter of a script new in 13.0 (Khitan small script)', '\u{18b00}', true],
  ['Yezidi letter, new in 13.0', '\u{10e80}', true],
  ['Arabic letter added in 14.0, a letter to the engine', '\u0870', false],
  ['Nag Mundari letter added in 15.0, a letter to the engine', '\u{1e4d0}', false],
  ['Cyrillic modifier letter added in 15.0', '\u{1e030}', false],
  ['superscript two', '²', false],
  ['vulgar fraction one half', '½', false],
  ['no-break space', '\u00a0', false],
  ['tab', '\t', false],
  ['ideographic space', '\u3000', false],
  ['zero-width space (format)', '\u200b', false],
  ['zero-width joiner', '\u200d', false],
  ['variation selector 16 (a mark)', '\ufe0f', true],
  ['private use', '\ue000', false],
  ['emoji', '😄', false],
  ['math symbol', '+', false],
  ['currency symbol', '€', false],
  ['other punctuation', '!', false],
  ['en dash', '–', false],
  ['control character', '\u0007', false],
];

test('characters are kept or removed by Unicode 13.0 data', () => {
  for (const [what, character, kept] of CHARACTERS) {
    assert.equal(slugText(`a${character}b`) !== 'ab', kept, `${what} U+${character.codePointAt(0).toString(16)}`);
  }
});

test('the engine calls the later letters letters, so the table is what removes them', () => {
  for (const [, character, kept] of CHARACTERS) {
    if (!kept && /\p{L}/u.test(character)) assert.equal(slugText(character), '');
  }
  assert.ok(/\p{L}/u.test('\u0870'));
});

// [text, slug]
const SLUGS = [
  ['Hello World', 'hello-world'],
  ['  two  spaces  ', '--two--spaces--'],
  ['a - b', 'a---b'],
  ['ÄÖÜ', 'äöü'],
  ['x² + ½', 'x--'],
  ['snake_case', 'snake_case'],
  ['', ''],
];

test('slug text', () => {
  for (const [text, slug] of SLUGS) assert.equal(slugText(text), slug, text);
});

// Each list of headings is slugged in order by one slugger.
const UNIQUENESS = [
  [['Intro', 'Intro', 'Intro'], ['intro', 'intro-1', 'intro-2']],
  [['Intro', 'intro'], ['intro', 'intro-1']],
  [['A', 'A-1', 'A'], ['a', 'a-1', 'a-2']],
  [['A', 'A', 'A-1'], ['a', 'a-1', 'a-1-1']],
  [['', '', ''], ['', '-1', '-2']],
  [['__proto__', 'constructor', 'toString', '__proto__', 'constructor'], ['__proto__', 'constructor', 'tostring', '__proto__-1', 'constructor-1']],
];

test('ids are unique within one conversion', () => {
  for (const [texts, ids] of UNIQUENESS) {
    const slugger = new HeadingSlugger();
    assert.deepEqual(texts.map((t) => slugger.slug(t)), ids, texts.join(' | '));
  }
});

test('reset starts the ids afresh', () => {
  const slugger = new HeadingSlugger();
  slugger.slug('A');
  slugger.slug('A');
  slugger.reset();
  assert.equal(slugger.occurrences.size, 0);
  assert.equal(slugger.slug('A'), 'a');
});

test('many equal headings take linear time', () => {
  // A quadratic probe would need about 10^10 steps here.
  const slugger = new HeadingSlugger();
  let last;
  for (let i = 0; i < 100_000; i++) last = slugger.slug('Same');
  assert.equal(last, 'same-99999');
});

// [text, without tags]
const TAGS = [
  ['a<b>c', 'ac'],
  ['a</b>c', 'ac'],
  ['<!-- note -->x', 'x'],
  ['a< b>c', 'a< b>c'],
  ['a<1>c', 'a<1>c'],
  ['x<y', 'x<y'],
  ['1<a\n2>3', '1<a\n2>3'],
  ['<<b>>', '<>'],
  ['<B CLASS="x">y', 'y'],
];

test('tags are removed up to the nearest ">" on the same line', () => {
  for (const [text, expected] of TAGS) assert.equal(removeTags(text), expected, text);
});

test('long runs of "<" are removed in linear time', () => {
  assert.equal(removeTags('<a'.repeat(200_000)), '<a'.repeat(200_000));
  assert.equal(removeTags(`${'< '.repeat(200_000)}>`), `${'< '.repeat(200_000)}>`);
  assert.equal(removeTags(`${'<a '.repeat(200_000)}>`), '');
});

// [text, resolved]
const REFERENCES = [
  ['&#65;&#x42;&#X43;', 'ABC'],
  ['a &amp; b', 'a  b'],
  ['&lt;b&gt;', 'b'],
  ['&colon;', ':'],
  ['&Colon;', ''],
  ['&copy 2024', ' 2024'],
  ['&#0;&#xD800;&#1114112;', ''],
  ['& alone', '& alone'],
];

test('character references', () => {
  for (const [text, expected] of REFERENCES) assert.equal(resolveCharacterReferences(text), expected, text);
});

test('the committed character table matches the Unicode 13.0 data', async () => {
  const { slugCharRangePairs } = await import('../../scripts/gen-unicode13.mjs');
  const { SLUG_CHAR_RANGES } = await import('../../ui/render/unicode13-slug-chars.js');
  assert.equal(SLUG_CHAR_RANGES, (await slugCharRangePairs()).join(','));
});
