// A document built from its text in parts, cut anywhere, is the document of the whole text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { EditorState } from '@codemirror/state';
import { EditorDocumentBuilder, createEditorDocument } from '../../ui/editor/editor-document.js';

const TEXTS = [
  '',
  'one line',
  '# Title\n\nA paragraph.\n',
  'windows\r\nline\r\nends\r\n',
  'old mac\rends\r',
  'mixed\r\n\n\r\r\nbreaks',
  '\r',
  '\n\n',
  'año 😀 €\r\nfin',
];

// Every way of cutting `text` into two or three parts, and one part per character.
function cuts(text) {
  const ways = [[...text]];
  for (let a = 0; a <= text.length; a++) {
    for (let b = a; b <= text.length; b++) ways.push([text.slice(0, a), text.slice(a, b), text.slice(b)]);
  }
  return ways;
}

function built(parts) {
  const builder = new EditorDocumentBuilder();
  for (const part of parts) builder.add(part);
  return builder.finish(parts.join(''));
}

test('parts cut anywhere give the lines the editor makes of the whole text', () => {
  for (const text of TEXTS) {
    const whole = EditorState.create({ doc: text }).doc;
    for (const parts of cuts(text)) {
      const { doc } = built(parts).state;
      assert.deepEqual(doc.toJSON(), whole.toJSON(), `${JSON.stringify(text)} as ${JSON.stringify(parts)}`);
      assert.equal(doc.length, whole.length);
    }
  }
});

test('the text is kept as given unless carriage returns make the editor read it back otherwise', () => {
  for (const text of TEXTS) {
    const expected = text.includes('\r') ? text.replace(/\r\n?/g, '\n') : text;
    for (const parts of [[text], [...text]]) {
      const document = built(parts);
      assert.equal(document.knownText, text.includes('\r') ? null : text);
      assert.equal(document.text, expected);
    }
    assert.equal(createEditorDocument(text).text, expected);
  }
});

test('a large text in parts of many lines is the same document', () => {
  const text = 'Some *words* in a line\r\n\n- item\n'.repeat(5000);
  const parts = [];
  for (let at = 0; at < text.length; at += 4093) parts.push(text.slice(at, at + 4093));
  const { doc } = built(parts).state;
  const whole = EditorState.create({ doc: text }).doc;
  assert.equal(doc.lines, whole.lines);
  assert.equal(doc.toString(), whole.toString());
  assert.equal(doc.line(7777).text, whole.line(7777).text);
});
