import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { PLAIN_TEXT_RULE, isTableSeparatorRow, markdownToPlainText } from '../../ui/export/plain-text.js';

const RULE = '─'.repeat(40);

describe('markdownToPlainText', () => {
  const cases = [
    // headings and quotes
    ['# Title', 'Title'],
    ['###### Six', 'Six'],
    ['####### Seven', '####### Seven'],
    ['#Tag', '#Tag'],
    ['> quote', 'quote'],
    ['> > nested', '> nested'],
    ['>quote', 'quote'],
    ['> # Heading', '# Heading'],
    ['# > both', 'both'],
    // lists and boxes
    ['- item\n* star\n+ plus', '• item\n• star\n• plus'],
    ['1. first\n22. second', '• first\n• second'],
    ['  - sub', '  • sub'],
    ['- [x] done\n* [ ] todo\n+ [X] shout', '• done\n• todo\n• shout'],
    ['-item', '-item'],
    ['1.item', '1.item'],
    // inline
    ['**bold** and *it* and ~~gone~~', 'bold and it and gone'],
    ['2 * 3 * 4', '2  3  4'],
    ['_em_ and __strong__', '_em_ and __strong__'],
    ['*a\nb*', '*a\nb*'],
    ['[site](page.md)', 'site'],
    ['![logo](logo.png) text', ' text'],
    ['[](x)', '[](x)'],
    ['see [a](x) and ![b](y)', 'see a and '],
    ['`code`', 'code'],
    ['`a` and ``', 'a and ``'],
    // rules
    ['---', RULE],
    ['***', RULE],
    ['___', RULE],
    ['-*_', RULE],
    ['  ----  ', RULE],
    ['* * *', '•  '],
    ['Heading\n---', `Heading\n${RULE}`],
    // tables
    ['| A | B |\n|---|:---:|\n| 1 | 2 |', 'A   B\n1   2'],
    ['|---|', '---'],
    ['| a |  | c |', 'a      c'],
    ['  | x |y|  ', 'x   y'],
    ['a | b', 'a | b'],
    // code fences
    ['```js\nlet a = 1;\n```', 'let a = 1;'],
    ['```\n# note\n```\nafter', 'note\nafter'],
    ['```c++\n*x*\n```', 'x'],
    ['~~~\n# kept fence\n~~~', '~~~\nkept fence\n~~~'],
    ['``` js\n# odd info\n```', '``` js\nodd info\n```'],
    // untouched
    ['', ''],
    ['a  \nb\\*c\\*  ', 'a  \nb\\c\\  '],
    ['<b>raw</b> [^1] :smile:', '<b>raw</b> [^1] :smile:'],
    ['\n\n', '\n\n'],
  ];
  for (const [markdown, plain] of cases) {
    test(JSON.stringify(markdown), () => assert.equal(markdownToPlainText(markdown), plain));
  }

  test('the rule is forty box-drawing characters', () => {
    assert.equal(PLAIN_TEXT_RULE, RULE);
    assert.equal([...PLAIN_TEXT_RULE].length, 40);
  });

  test('a megabyte of text is converted in one pass', () => {
    const text = '# H\n- **a** [b](c) `d`\n| x | y |\n|---|---|\n'.repeat(25000);
    const plain = markdownToPlainText(text);
    assert.equal(plain.split('\n').length, 3 * 25000 + 1);
    assert.ok(plain.startsWith('H\n• a b d\nx   y\nH\n'));
  });
});

describe('isTableSeparatorRow', () => {
  const rows = [
    ['|---|---|', true],
    ['---|---', true],
    ['| :--- | ---: | :---: |', true],
    ['  |---|:---:|  ', true],
    ['|---|', false],
    ['---', false],
    ['|--|---|', false],
    ['|---|-x-|', false],
    ['| a | b |', false],
    ['|---||---|', false],
    ['', false],
  ];
  for (const [line, expected] of rows) {
    test(`${JSON.stringify(line)} -> ${expected}`, () => assert.equal(isTableSeparatorRow(line), expected));
  }
});
