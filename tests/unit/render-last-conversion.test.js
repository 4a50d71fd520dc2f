// The preview's last conversion, kept with bare tables for the exports. Node has no
// Worker, so the service converts on the page's thread here: the same bookkeeping.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { convertForPreview, lastConversionOf } from '../../ui/render/render-service.js';
import { renderMarkdown } from '../../ui/render/markdown.js';

const TABLE = '# T\n\n| a | b |\n|---|---|\n| 1 | 2 |\n';

test('the preview gets wrapped tables, the exports the bare conversion of the same text', async () => {
  assert.equal(lastConversionOf(TABLE), null, 'nothing converted yet');
  const { html } = await convertForPreview(TABLE);
  assert.match(html, /<div class="table-wrapper"><table>/);
  assert.equal(lastConversionOf(TABLE), renderMarkdown(TABLE));
  assert.doesNotMatch(lastConversionOf(TABLE), /table-wrapper/);
  assert.equal(lastConversionOf(`${TABLE}x`), null, 'another text has no conversion to reuse');
});

test('an unchanged text keeps its conversion; a new text replaces it', async () => {
  await convertForPreview(TABLE);
  assert.deepEqual(await convertForPreview(TABLE), { unchanged: true });
  assert.equal(lastConversionOf(TABLE), renderMarkdown(TABLE));
  await convertForPreview('*new*');
  assert.equal(lastConversionOf(TABLE), null);
  assert.equal(lastConversionOf('*new*'), '<p><em>new</em></p>\n');
});
