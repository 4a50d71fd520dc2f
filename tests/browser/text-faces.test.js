// Laying the preview's text faces out once after start-up, in a real engine.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { openModulePage } from './module-page.js';

let page;
let close;
let errors;
before(async () => {
  ({ page, close, errors } = await openModulePage('<div id="preview"></div>'));
});
after(async () => {
  assert.deepEqual(errors, []);
  await close?.();
});

test('each sample is laid out styled as the preview, in a task of its own, and nothing stays behind', async () => {
  const seen = await page.evaluate(async () => {
    const { warmTextFaces } = await import('/preview/text-faces-warm-up.js');
    const root = document.getElementById('preview').attachShadow({ mode: 'open' });
    const sheet = new CSSStyleSheet();
    sheet.replaceSync('.markdown-preview h1 { font-size: 40px; }');
    root.adoptedStyleSheets = [sheet];
    root.append(Object.assign(document.createElement('div'), { className: 'markdown-preview' }));
    // What each task left: the root's children between tasks, and the samples' sizes meanwhile.
    const between = [];
    const heights = [];
    const measure = HTMLElement.prototype.getBoundingClientRect;
    HTMLElement.prototype.getBoundingClientRect = function () {
      const box = measure.call(this);
      if (this.tagName === 'H1') heights.push(box.height);
      return box;
    };
    const batches = [];
    new MutationObserver((records) => batches.push(records.map((r) => (r.addedNodes.length ? '+' : '-')).join(''))).observe(root, { childList: true });
    warmTextFaces(root, 'markdown-preview');
    for (let i = 0; i < 12; i++) {
      await new Promise((done) => setTimeout(done, 0));
      between.push(root.children.length);
    }
    HTMLElement.prototype.getBoundingClientRect = measure;
    return { batches, between: [...new Set(between)], heights };
  });
  assert.ok(seen.batches.length >= 5, `${seen.batches.length} tasks`);
  assert.ok(seen.batches.every((batch) => batch === '+-'), `each task put a sample in and took it out: ${seen.batches}`);
  assert.deepEqual(seen.between, [1], 'only the document between tasks');
  assert.ok(seen.heights.length > 0 && seen.heights.every((h) => h >= 40), `the heading laid out with the preview's styles: ${seen.heights}`);
});
