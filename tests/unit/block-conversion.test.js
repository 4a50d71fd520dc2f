// A document converted edit after edit, each from the conversion before it,
// must give exactly what a whole conversion of the same text gives.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';
import { BlockConversion } from '../../ui/render/block-conversion.js';
import { renderMarkdown, renderMarkdownBlocks } from '../../ui/render/markdown.js';
import { mixedDocument } from '../../bench/corpus.mjs';

function randomSource(seed) {
  let state = seed;
  return (n) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return Math.floor((state / 2147483648) * n);
  };
}

// What users type, and what changes how the blocks around it are read.
const INSERTS = ['x', ' ', '\n', '\n\n', '# ', '- ', '1. ', '> ', '*', '**', '`', '```', '```\n', '~~~', '    ', '\t',
  '|', '| a |\n|---|\n', ':', ': ', '[', ']', '[^n1]', '<div>', '</div>', '<!--', '-->', '===', '---', '\\', '[x]: /u\n', '[!NOTE]'];

function lineStart(text, at) {
  return text.lastIndexOf('\n', at - 1) + 1;
}

/**
 * One edit: an insertion, a deletion, or a replacement, half of them at a line's
 * start. Gives the new text, and the edit as the page sends it.
 */
function randomEdit(text, random) {
  let at = random(text.length + 1);
  if (random(2) === 0) at = lineStart(text, at);
  const kind = random(3);
  const removed = kind === 0 ? 0 : Math.min(text.length - at, 1 + random(random(4) === 0 ? 200 : 8));
  const inserted = kind === 1 ? '' : INSERTS[random(INSERTS.length)];
  const edited = text.slice(0, at) + inserted + text.slice(at + removed);
  return { text: edited, edit: { from: at, to: at + removed, insert: inserted } };
}

/** Texts after random edits; every other one comes as its edit. */
function editChain(start, steps, seed) {
  const random = randomSource(seed);
  const chain = [{ text: start, edit: null }];
  for (let i = 0; i < steps; i++) {
    const { text, edit } = randomEdit(chain.at(-1).text, random);
    chain.push({ text, edit: i % 2 ? edit : null });
  }
  return chain;
}

function typedChain(start, typed, at) {
  return Array.from({ length: typed.length + 1 }, (_, i) => ({
    text: start.slice(0, at) + typed.slice(0, i) + start.slice(at),
    edit: i > 0 && i % 2 === 0 ? { from: at + i - 1, to: at + i - 1, insert: typed[i - 1] } : null,
  }));
}

/** Converts the texts in order; returns the steps that differ from a whole conversion, and how many were partial. */
function runChain(chain) {
  const texts = chain.map(({ text }) => text);
  // Whole conversions first: each one replaces the converter's per-document state.
  const expected = texts.map((text) => ({ html: renderMarkdown(text), openHtml: new BlockConversion().convert(text).openHtml }));
  const conversion = new BlockConversion();
  const differing = [];
  let partial = 0;
  texts.forEach((text, i) => {
    const { edit } = chain[i];
    const { blocks, openHtml } = edit ? conversion.convertEdit(edit) : conversion.convert(text);
    if (conversion.lastWasPartial) partial++;
    if (blocks.join('') !== expected[i].html || openHtml !== expected[i].openHtml) {
      differing.push({ step: i, before: texts[i - 1]?.slice(0, 300), after: text.slice(0, 300) });
    }
  });
  return { differing, partial };
}

test('random edits of mixed documents convert as whole conversions do, most of them partially', () => {
  for (const seed of [1, 2, 3, 4]) {
    const start = mixedDocument(6000, { seed, rich: seed % 2 === 0 });
    const { differing, partial } = runChain(editChain(start, 150, seed));
    assert.deepEqual(differing.slice(0, 1), [], `seed ${seed}`);
    assert.ok(partial > 75, `seed ${seed}: only ${partial} of 150 edits converted partially`);
  }
});

test('random edits of the conformance examples, joined into one document, convert as whole conversions do', () => {
  const examples = JSON.parse(readFileSync(new URL('../fixtures/conformance/commonmark.0.31.2.json', import.meta.url), 'utf8'));
  // Every example is kept apart by blank lines and a rule, so most edits stay in one example.
  const start = examples.map((e) => e.markdown).slice(0, 300).join('\n\n***\n\n');
  for (const seed of [5, 6]) {
    const { differing } = runChain(editChain(start, 120, seed));
    assert.deepEqual(differing.slice(0, 1), [], `seed ${seed}`);
  }
});

test('typing converts partially, and edits that reach other blocks still convert as whole conversions do', () => {
  const document = '# Title\n\nIntro with [ref].\n\n## Part\n\nText\n\n- a\n- b\n\n```js\nlet a;\n```\n\nSee[^1].\n\n[ref]: /x\n[^1]: Note.\n\n# Title\n\nEnd\n';
  const at = (needle) => document.indexOf(needle);
  const cases = [
    // [what is typed, where, whether every step but the first is partial]
    ['plain words', at('Text') + 4, true],
    ['\n\n- c', at('- b') + 3, true],
    [' and more', at('End') + 3, true],
    ['\n\n```\nopen fence', at('Text') + 4, false],
    ['[^1] again', at('Text') + 4, false],
    ['\n[other]: /y', at('[ref]: /x') + 9, false],
    [' Renamed', at('## Part') + 7, true],
    ['\n# Title', at('Text') + 4, true],
    ['\n<div>', at('Text') + 4, false],
    // Lines that join the blocks around them: reading meets the last conversion a few blocks on.
    ['a new line', at('\n\n## Part') + 1, true],
    ['x', at('- a'), true],
    ['Before ', at('Intro'), true],
    // Next to a note's reference and the definitions: the same notes, numbered as before.
    ['plain words', at('See[^1]') + 3, true],
    ['\n\nA paragraph', at('[ref]: /x') - 2, true],
    // A note's definition or a link's address changed: the document's notes and links change.
    [' More.', at('Note.') + 5, false],
    ['/more', at('/x') + 2, false],
  ];
  for (const [typed, position, allPartial] of cases) {
    const texts = typedChain(document, typed, position);
    const { differing, partial } = runChain(texts);
    assert.deepEqual(differing, [], JSON.stringify(typed));
    if (allPartial) assert.equal(partial, typed.length, JSON.stringify(typed));
  }
});

test('a link tag left open in one block keeps bare addresses in later blocks plain, edit after edit', () => {
  const document = 'Open <a href="/x"> here\n\nwww.example.com and more\n\nEnd\n';
  for (const [typed, position] of [
    [' words', document.indexOf(' and more')],
    ['</a>', document.indexOf(' here')],
    ['\n\n<a href="/y">', document.indexOf('\n\nEnd')],
  ]) {
    const { differing } = runChain(typedChain(document, typed, position));
    assert.deepEqual(differing, [], JSON.stringify(typed));
  }
});

test('a document without blocks, a text with carriage returns, and a conversion that throws', () => {
  const conversion = new BlockConversion();
  for (const text of ['', 'a', '', 'a\r\nb\r\n\r\nc', 'a\nb\n\nc']) {
    assert.equal(conversion.convert(text).blocks.join(''), renderMarkdown(text), JSON.stringify(text));
  }
  assert.throws(() => conversion.convert(null));
  assert.equal(conversion.convert('# after\n').blocks.join(''), renderMarkdown('# after\n'));
});

test('a whole conversion elsewhere in between makes the next one whole', () => {
  const conversion = new BlockConversion();
  conversion.convert('a[^1]\n\n[^1]: one\n\nb\n');
  renderMarkdown('other[^1]\n\n[^1]: two\n');
  const text = 'a[^1]\n\n[^1]: one\n\nbc\n';
  assert.equal(conversion.convert(text).blocks.join(''), renderMarkdown(text));
  assert.equal(conversion.lastWasPartial, false);
});

test('edits convert as whole conversions of the edited text do, after a carriage return, another document or an open tag', () => {
  const conversion = new BlockConversion();
  const steps = [
    // [whole text or edit, the text it makes]
    ['a\r\nb\n\nc\n', 'a\r\nb\n\nc\n'],
    [{ from: 1, to: 2, insert: '' }, 'a\nb\n\nc\n'],
    [{ from: 8, to: 8, insert: 'd\n' }, 'a\nb\n\nc\nd\n'],
    [{ from: 0, to: 0, insert: '# T\r\n\r\n' }, '# T\r\n\r\na\nb\n\nc\nd\n'],
    ['# T\n\npara[^1]\n\n[^1]: n\n', '# T\n\npara[^1]\n\n[^1]: n\n'],
    ['other document', null],
    [{ from: 9, to: 9, insert: ' more' }, '# T\n\npara more[^1]\n\n[^1]: n\n'],
    [{ from: 0, to: 0, insert: '<div>\n\n' }, '<div>\n\n# T\n\npara more[^1]\n\n[^1]: n\n'],
    [{ from: 7, to: 7, insert: 'x' }, '<div>\n\nx# T\n\npara more[^1]\n\n[^1]: n\n'],
  ];
  // Whole conversions first: each one replaces the converter's per-document state.
  const expected = steps.map(([, text]) => text !== null && renderMarkdown(text));
  steps.forEach(([step, text], i) => {
    if (text === null) {
      renderMarkdown(step);
      return;
    }
    const { blocks } = typeof step === 'string' ? conversion.convert(step) : conversion.convertEdit(step);
    assert.equal(blocks.join(''), expected[i], JSON.stringify(step));
  });
});

test('a whole conversion leaves its tokens to the caller: the converter keeps none of them', async () => {
  setFlagsFromString('--expose-gc');
  const collectGarbage = runInNewContext('gc');
  const text = 'Some *words*[^n] and a [link][r].\n\n# Heading\n\n- item\n\n[^n]: A note.\n\n[r]: /u\n';
  const tokens = new WeakRef(renderMarkdownBlocks(text).tokens);
  // A weak reference holds its target until the task that made it ends.
  await new Promise((resolve) => setTimeout(resolve, 0));
  collectGarbage();
  assert.equal(tokens.deref(), undefined);
});
