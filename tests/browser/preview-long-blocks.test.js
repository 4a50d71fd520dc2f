// Blocks too long to show whole at once, on the built page in headless Chromium.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openApp } from './harness.js';
import { loadEditorText } from './editor-cases.js';
import { previewMarkup, wholeRenderMarkup } from './preview-markup.js';

let app;
let page;
before(async () => {
  app = await openApp();
  page = app.page;
});
after(async () => app?.close());

const load = (text) => page.evaluate(loadEditorText, text);
const around = (block) => `# Before\n\n${block}\n\nAfter\n`;

// [what, a long block alone]
const LONG_BLOCKS = [
  ['a line a megabyte long', 'word *em* '.repeat(100_000)],
  ['a code block of 20,000 lines', `\`\`\`js\n${'let x = "a<b>" + f(1);\n'.repeat(20_000)}\`\`\``],
  ['a table of 5,000 rows', `| a | b |\n|---|---|\n${'| cell | more |\n'.repeat(5_000)}`],
  ['a heading of 200,000 "<a"', `# ${'<a'.repeat(200_000)}`],
];

/** Per top-level block of the preview: its tag, or the bar's text. */
const blockSummary = () =>
  page.evaluate(() =>
    [...document.getElementById('preview').shadowRoot.firstElementChild.querySelectorAll(
      ':scope > .preview-chunk > *, :scope > :not(.preview-chunk)',
    )].map((block) => (block.matches('.preview-cut') ? `bar: ${block.textContent}` : block.tagName)),
  );

/** Waits for the next "preview-updated" after `act` runs in the page. */
const updatedAfter = (act) =>
  page.evaluate(
    (body) =>
      new Promise((done) => {
        window.addEventListener('preview-updated', ({ detail }) => done(detail && detail.inserted.length), { once: true });
        new Function(body)();
      }),
    `(${act})()`,
  );

/** Clicks the first bar's button, which goes grey at once; waits for the block to show whole. */
const clickShowWhole = () =>
  updatedAfter(() => {
    const button = document.getElementById('preview').shadowRoot.querySelector('.preview-cut button');
    button.click();
    if (!button.disabled) throw new Error('the button stayed as it was');
  });

describe('long blocks', () => {
  test('each shows its beginning and a bar; its button shows it whole, as a whole render', async () => {
    for (const [what, block] of LONG_BLOCKS) {
      await load(around(block));
      const summary = await blockSummary();
      assert.equal(summary.length, 4, `${what}: ${summary}`);
      assert.deepEqual(
        [summary[0], summary[2], summary[3]],
        ['H1', 'bar: Bloque demasiado largo para mostrarlo entero sin hacer esperar: se muestra su principio. Mostrar entero', 'P'],
        what,
      );
      const cutText = await page.evaluate(
        () => document.getElementById('preview').shadowRoot.querySelector('.preview-cut').previousElementSibling.textContent,
      );
      const wholeText = await page.evaluate((whole) => {
        const holder = document.createElement('div');
        holder.innerHTML = whole;
        return holder.children[1].textContent;
      }, await wholeRenderMarkup(page, around(block)));
      assert.ok(cutText.length > 1_000 && cutText.length < 45_000, `${what}: ${cutText.length} characters shown`);
      assert.ok(wholeText.startsWith(cutText), `${what}: the beginning of the block`);

      assert.ok((await clickShowWhole()) > 0, `${what}: told as a change`);
      assert.equal(await page.evaluate(previewMarkup), await wholeRenderMarkup(page, around(block)), what);
    }
  });
});

describe('a long block shown whole', () => {
  const text = around('word *em* '.repeat(20_000));
  const bars = () => page.evaluate(() => document.getElementById('preview').shadowRoot.querySelectorAll('.preview-cut').length);

  test('stays whole while it is edited, and is cut again in a newly loaded document', async () => {
    await load(text);
    await clickShowWhole();
    await page.evaluate(() => {
      const editor = document.getElementById('editor');
      editor.focus();
      editor.setSelectionRange(20, 20);
    });
    const typed = await page.evaluate(
      () =>
        new Promise((done) => {
          window.addEventListener('preview-updated', () => done(document.getElementById('editor').value), { once: true });
          document.getElementById('editor').view.dispatch({ changes: { from: 20, insert: 'TYPED' } });
        }),
    );
    assert.equal(await bars(), 0);
    assert.equal(await page.evaluate(previewMarkup), await wholeRenderMarkup(page, typed));
    await load(text);
    assert.equal(await bars(), 1);
  });

  test('every long block shows whole on paper', async () => {
    await load(`${text}\n\n${'```\n' + 'line\n'.repeat(50_000) + '```'}`);
    assert.equal(await bars(), 2);
    await updatedAfter(() => window.dispatchEvent(new Event('beforeprint')));
    assert.equal(await bars(), 0);
  });

  test('the bar speaks the active language', async () => {
    await load(text);
    const switchLanguage = () => page.click('[data-action="language"]');
    await switchLanguage();
    const bar = () => page.evaluate(() => document.getElementById('preview').shadowRoot.querySelector('.preview-cut').textContent);
    assert.equal(await bar(), 'This block is too long to show whole without a wait: its beginning is shown. Show whole');
    await switchLanguage();
    assert.match(await bar(), /^Bloque demasiado largo/);
  });

  test("a document's own look-alike bar shows nothing whole", async () => {
    await load(`${text}\n\n<p class="preview-cut"><span>mine</span> <button type="button">mine</button></p>\n`);
    const told = await page.evaluate(() => {
      let count = 0;
      window.addEventListener('preview-updated', () => count++);
      const button = document.getElementById('preview').shadowRoot.querySelectorAll('.preview-cut button')[1];
      button.click();
      return new Promise((done) => setTimeout(() => done({ count, disabled: button.disabled }), 300));
    });
    assert.deepEqual(told, { count: 0, disabled: false });
    assert.equal(await bars(), 2);
  });
});
