// Laying the preview's text faces out once after start-up, in a real engine.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { openModulePage } from './module-page.js';

let page;
let close;
let errors;
before(async () => {
  ({ page, close, errors } = await openModulePage('<div id="preview" style="font-size: 20px"></div>'));
});
after(async () => {
  assert.deepEqual(errors, []);
  await close?.();
});

test('each sample is laid out styled as the preview, in a task of its own, and nothing stays behind', async () => {
  const seen = await page.evaluate(async () => {
    const { warmTextFaces } = await import('/preview/text-faces-warm-up.js');
    const preview = document.getElementById('preview');
    const root = preview.attachShadow({ mode: 'open' });
    const sheet = new CSSStyleSheet();
    sheet.replaceSync('.markdown-preview h1 { font-size: 2em; }');
    root.adoptedStyleSheets = [sheet];
    const content = Object.assign(document.createElement('div'), { className: 'markdown-preview' });
    root.append(content);
    // The page's children between tasks, and the sample headings' sizes meanwhile.
    const between = [];
    const headings = [];
    const measure = HTMLElement.prototype.getBoundingClientRect;
    HTMLElement.prototype.getBoundingClientRect = function () {
      const box = measure.call(this);
      if (this.tagName === 'H1') headings.push(box.height);
      return box;
    };
    const batches = [];
    const record = (records) => batches.push(records.map((r) => (r.addedNodes.length ? '+' : '-')).join(''));
    new MutationObserver(record).observe(document.body, { childList: true });
    const previewTree = [];
    new MutationObserver(() => previewTree.push('changed')).observe(root, { childList: true, subtree: true });
    warmTextFaces(preview, content);
    for (let i = 0; i < 12; i++) {
      await new Promise((done) => setTimeout(done, 0));
      between.push(document.body.children.length);
    }
    HTMLElement.prototype.getBoundingClientRect = measure;
    return { batches, between: [...new Set(between)], headings, previewTree };
  });
  assert.ok(seen.batches.length >= 5, `${seen.batches.length} tasks`);
  assert.ok(seen.batches.every((batch) => batch === '+-'), `each task put a sample in and took it out: ${seen.batches}`);
  assert.deepEqual(seen.between, [1], 'only the preview between tasks');
  assert.deepEqual(seen.previewTree, [], 'the preview\'s own tree untouched');
  // 2em of the preview's 20px: the sample takes the preview's styles and its text size.
  assert.ok(seen.headings.length > 0 && seen.headings.every((h) => h >= 40), `the heading laid out as the preview's: ${seen.headings}`);
});
