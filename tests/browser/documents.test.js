// The page on its own (no host) in headless Chromium: files open through the page's file chooser
// or a drop, Save downloads, recent entries are greyed out, tabs keep their own documents.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openApp } from './harness.js';

describe('documents without the host', () => {
  let app;
  before(async () => {
    app = await openApp();
  });
  after(() => app?.close());

  const tabNames = () => app.page.$$eval('#tab-bar .tab-name', (names) => names.map((n) => n.textContent));

  test('starts with one untitled tab and reports no host', async () => {
    assert.deepEqual(await tabNames(), ['Sin título']);
    assert.equal(await app.page.evaluate(() => typeof window.scrivletHost), 'undefined');
  });

  test('Open uses the page file chooser; the file opens in a tab of its own, without a path', async () => {
    const chooser = app.page.waitForEvent('filechooser');
    await app.page.click('[data-action="open"]');
    await (await chooser).setFiles({ name: 'notas.md', mimeType: 'text/markdown', buffer: Buffer.from('\ufeff# Hola\r\nmundo') });
    await app.page.waitForFunction(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === 'notas.md');
    assert.deepEqual(await tabNames(), ['Sin título', 'notas.md']);
    assert.equal(await app.page.evaluate(() => document.getElementById('editor').value), '# Hola\nmundo');
    assert.equal(await app.page.$eval('#tab-bar .tab.active', (tab) => tab.title), 'notas.md');
  });

  test('Save on an untitled document downloads "Sin título.md" and names the tab so', async () => {
    await app.page.click('[data-action="new"]');
    await app.page.click('#editor');
    await app.page.keyboard.type('texto nuevo');
    assert.equal(await app.page.$eval('#tab-bar .tab.active', (tab) => tab.classList.contains('dirty')), true);
    const download = app.page.waitForEvent('download');
    await app.page.click('[data-action="save"]');
    const file = await download;
    assert.equal(file.suggestedFilename(), 'Sin título.md');
    const chunks = [];
    for await (const chunk of await file.createReadStream()) chunks.push(chunk);
    assert.equal(Buffer.concat(chunks).toString('utf8'), 'texto nuevo');
    await app.page.waitForFunction(() => !document.querySelector('#tab-bar .tab.active').classList.contains('dirty'));
    assert.equal(await app.page.$eval('#tab-bar .tab.active .tab-name', (n) => n.textContent), 'Sin título.md');
    assert.equal(await app.page.evaluate(() => localStorage.getItem('scrivlet-recents')), null);
  });

  test('recent entries are greyed out and do nothing', async () => {
    await app.page.evaluate(() =>
      localStorage.setItem('scrivlet-recents', JSON.stringify([{ path: '/home/a/<b>.md', name: '<b>.md', timestamp: 1 }])),
    );
    await app.page.click('#recents-toggle');
    const item = await app.page.$eval('.recents-item', (button) => ({
      disabled: button.classList.contains('disabled'),
      aria: button.getAttribute('aria-disabled'),
      name: button.querySelector('.recents-item-name').textContent,
    }));
    assert.deepEqual(item, { disabled: true, aria: 'true', name: '<b>.md' });
    const before = await tabNames();
    await app.page.click('.recents-item', { force: true });
    assert.deepEqual(await tabNames(), before);
    await app.page.keyboard.press('Escape');
    assert.equal(await app.page.$eval('#recents-dropdown', (menu) => menu.classList.contains('hidden')), true);
  });

  test('a dropped file opens in a tab; a text drag shows no overlay', async () => {
    const count = (await tabNames()).length;
    await app.page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['# Soltado'], 'soltado.md', { type: 'text/markdown' }));
      transfer.items.add(new File(['# Segundo'], 'segundo.md', { type: 'text/markdown' }));
      const fire = (type) => document.body.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
      fire('dragenter');
      window.overlayShown = document.getElementById('drag-overlay').classList.contains('visible');
      fire('drop');
      const text = new DataTransfer();
      text.setData('text/plain', 'x');
      document.body.dispatchEvent(new DragEvent('dragenter', { bubbles: true, dataTransfer: text }));
      window.textOverlay = document.getElementById('drag-overlay').classList.contains('visible');
    });
    await app.page.waitForFunction((n) => document.querySelectorAll('#tab-bar .tab').length === n + 1, count);
    assert.deepEqual(await app.page.evaluate(() => [window.overlayShown, window.textOverlay]), [true, false]);
    assert.equal((await tabNames()).at(-1), 'soltado.md');
  });

  test('Ctrl+Tab cycles the tabs; Ctrl+W closes a clean one at once', async () => {
    const names = await tabNames();
    const active = () => app.page.$eval('#tab-bar .tab.active .tab-name', (n) => n.textContent);
    await app.page.click('#editor');
    await app.page.keyboard.press('Control+Tab');
    assert.equal(await active(), names[0]);
    await app.page.keyboard.press('Control+Shift+Tab');
    assert.equal(await active(), names.at(-1));
    await app.page.keyboard.press('Control+w');
    assert.deepEqual(await tabNames(), names.slice(0, -1));
  });
});
