// The exports reuse the preview's conversion of the same text instead of converting again.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { convertForPreview, lastConversionOf } from '../../ui/render/render-service.js';
import { renderMarkdown } from '../../ui/render/markdown.js';
import { htmlExportPage } from '../../ui/export/html-page.js';
import { wordExportHtml } from '../../ui/export/word-html.js';
import { wrapTables } from '../../ui/render/table-wrappers.js';

const DOCUMENT = '# Notes\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nA note.[^n]\n\n[^n]: Here.\n';

test('the last conversion is kept bare for the exports while the preview gets wrapped tables', async () => {
  const preview = await convertForPreview(DOCUMENT);
  assert.match(preview.html, /<div class="table-wrapper"><table>/);
  const bare = lastConversionOf(DOCUMENT);
  assert.equal(bare, renderMarkdown(DOCUMENT));
  assert.doesNotMatch(bare, /table-wrapper/);
  assert.equal(htmlExportPage(DOCUMENT, bare), htmlExportPage(DOCUMENT));
  assert.equal(wordExportHtml(DOCUMENT, bare), wordExportHtml(DOCUMENT));
});

test('no conversion is offered for another text, nor after a conversion that failed', async () => {
  await convertForPreview(DOCUMENT);
  assert.equal(lastConversionOf(`${DOCUMENT}more`), null);

  // The same text again is not converted anew, and its conversion stays on offer.
  assert.deepEqual(await convertForPreview(DOCUMENT), { unchanged: true });
  assert.equal(lastConversionOf(DOCUMENT), renderMarkdown(DOCUMENT));

  const tooDeep = '>'.repeat(20000);
  const failed = await convertForPreview(tooDeep);
  assert.ok(failed.error, 'a 20,000-deep quotation overflows the converter');
  assert.equal(lastConversionOf(tooDeep), null);
  assert.equal(lastConversionOf(DOCUMENT), null);
});

test("going back to another document offers that document's conversion, not the one left", async () => {
  const other = '# Other\n\nText.';
  await convertForPreview(DOCUMENT, null);
  await convertForPreview(other, null);
  const back = await convertForPreview(DOCUMENT, null);
  assert.equal(back.html, wrapTables(renderMarkdown(DOCUMENT)));
  assert.equal(lastConversionOf(DOCUMENT), renderMarkdown(DOCUMENT));
  assert.equal(lastConversionOf(other), null);
  // And the document left is offered again once it is back.
  assert.equal((await convertForPreview(other, null)).html, renderMarkdown(other));
  assert.equal(lastConversionOf(other), renderMarkdown(other));
});
