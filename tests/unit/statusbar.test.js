import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { STRING_TABLES, translateWith } from '../../ui/core/i18n.js';
import { fileLabel, pageTitle, statusTexts } from '../../ui/shell/status-text.js';

const inLocale = (locale) => (key, params) => translateWith(STRING_TABLES, locale, key, params);
const es = inLocale('es');
const en = inLocale('en');
const commas = (n) => n.toLocaleString('en-US');

const COUNTS = { wordCount: 0, charCount: 0, lineCount: 0, readingTime: 0, cursorLine: 1, cursorCol: 1 };

describe('file name and page title', () => {
  const cases = [
    // [state, translate, shown label]
    [{ filePath: null, fileName: 'Sin título', isDirty: false }, en, 'Untitled'],
    [{ filePath: null, fileName: 'Untitled', isDirty: true }, es, '● Sin título'],
    [{ filePath: null, fileName: 'Untitled', isDirty: true }, en, '● Untitled'],
    [{ filePath: '/docs/Untitled', fileName: 'Untitled', isDirty: false }, es, 'Untitled'],
    [{ filePath: null, fileName: 'notes.md', isDirty: false }, en, 'notes.md'],
    [{ filePath: '/docs/notes.md', fileName: 'notes.md', isDirty: true }, es, '● notes.md'],
    [{ filePath: null, fileName: 'untitled', isDirty: false }, en, 'untitled'],
  ];
  for (const [state, translate, label] of cases) {
    test(`${JSON.stringify(state)} reads ${label}`, () => {
      assert.equal(fileLabel(state, translate), label);
    });
  }

  test('the page title follows the label with an em dash and the program name', () => {
    assert.equal(pageTitle('● Untitled'), '● Untitled — Scrivlet');
  });
});

describe('status items', () => {
  test('an empty document in Spanish takes the plural for zero', () => {
    assert.deepEqual(statusTexts(COUNTS, es, commas), {
      words: '0 palabras',
      chars: '0 caracteres',
      lines: '0 líneas',
      reading: '~0 min lectura',
      cursor: 'Ln 1, Col 1',
    });
  });

  const cases = [
    // [counts, translate, item, text]
    [{ wordCount: 1 }, en, 'words', '1 word'],
    [{ wordCount: 2 }, en, 'words', '2 words'],
    [{ wordCount: 1 }, es, 'words', '1 palabra'],
    [{ charCount: 1 }, es, 'chars', '1 caracter'],
    [{ charCount: 12345 }, en, 'chars', '12,345 chars'],
    [{ charCount: 12345 }, es, 'chars', '12,345 caracteres'],
    [{ lineCount: 1 }, en, 'lines', '1 line'],
    [{ lineCount: 3 }, es, 'lines', '3 líneas'],
    [{ readingTime: 2 }, en, 'reading', '~2 min read'],
    [{ cursorLine: 12, cursorCol: 5 }, en, 'cursor', 'Ln 12, Col 5'],
  ];
  for (const [counts, translate, item, text] of cases) {
    test(`${JSON.stringify(counts)} gives ${text}`, () => {
      assert.equal(statusTexts({ ...COUNTS, ...counts }, translate, commas)[item], text);
    });
  }

  test('digit grouping uses the default number format, not the interface language', () => {
    const grouped = (12345).toLocaleString();
    assert.equal(statusTexts({ ...COUNTS, charCount: 12345 }, es).chars, `${grouped} caracteres`);
  });
});
