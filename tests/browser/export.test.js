// The export menu and the page-alone exports (browser downloads) in headless Chromium.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { openApp } from './harness.js';
import { loadEditorText } from './editor-cases.js';
import { readZip } from '../unit/word-package.js';

const menuState = (page) =>
  page.evaluate(() => {
    const menu = document.getElementById('export-dropdown');
    const toggle = document.getElementById('export-toggle');
    return {
      open: !menu.classList.contains('hidden'),
      active: toggle.classList.contains('active'),
      expanded: toggle.getAttribute('aria-expanded'),
    };
  });

const OPEN = { open: true, active: true, expanded: 'true' };
const CLOSED = { open: false, active: false, expanded: 'false' };

const items = (page) =>
  page.$$eval('#export-dropdown .export-item', (buttons) =>
    buttons.map((b) => ({
      type: b.type,
      role: b.getAttribute('role'),
      format: b.dataset.format,
      label: b.querySelector('.export-item-label').textContent,
      ext: b.querySelector('.export-item-ext').textContent,
    })),
  );

/** The kind of the notification showing `text`, once one shows. */
const toastKind = (page, text) =>
  page
    .waitForFunction(
      (wanted) =>
        [...document.querySelectorAll('#toast-container .toast')]
          .filter((t) => t.textContent === wanted)
          .map((t) => ['success', 'error', 'info'].find((kind) => t.classList.contains(`toast-${kind}`)))[0],
      text,
    )
    .then((handle) => handle.jsonValue());

/** Clicks a format in the menu and returns the browser download it starts. */
async function exportAs(page, format) {
  await page.click('#export-toggle');
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click(`#export-dropdown .export-item[data-format="${format}"]`),
  ]);
  return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
}

/** The built interface in a fresh browser for the tests of one block; they may cause no page errors. */
function openForBlock() {
  const session = {};
  before(async () => {
    session.app = await openApp();
    session.page = session.app.page;
  });
  after(async () => {
    assert.deepEqual(session.app?.errors, []);
    await session.app?.close();
  });
  return session;
}

describe('export menu', () => {
  const session = openForBlock();

  test('the toggle opens the four formats in the current language and closes them again', async () => {
    assert.deepEqual(await menuState(session.page), CLOSED);
    assert.equal(await session.page.$eval('#export-dropdown', (m) => m.children.length), 0, 'empty until first opened');
    await session.page.click('#export-toggle');
    assert.deepEqual(await menuState(session.page), OPEN);
    assert.deepEqual(await items(session.page), [
      { type: 'button', role: 'menuitem', format: 'txt', label: 'Texto plano', ext: '.txt' },
      { type: 'button', role: 'menuitem', format: 'html', label: 'Página web', ext: '.html' },
      { type: 'button', role: 'menuitem', format: 'docx', label: 'Documento Word', ext: '.docx' },
      { type: 'button', role: 'menuitem', format: 'pdf', label: 'Documento PDF', ext: '.pdf' },
    ]);
    await session.page.click('#export-toggle');
    assert.deepEqual(await menuState(session.page), CLOSED);
  });

  test('after a language switch the menu opens in the new language', async () => {
    await session.page.click('#export-toggle');
    await session.page.click('#export-toggle');
    await session.page.click('[data-action="language"]');
    await session.page.click('#export-toggle');
    assert.deepEqual((await items(session.page)).map((i) => i.label), ['Plain text', 'Web page', 'Word document', 'PDF document']);
    assert.equal(await session.page.textContent('.export-toggle-label'), 'Export');
    await session.page.click('#export-toggle');
    await session.page.click('[data-action="language"]');
  });

  test('another toolbar button, a click elsewhere and Escape close it', async () => {
    await session.page.click('#export-toggle');
    await session.page.click('[data-action="toggle-word-wrap"]');
    assert.deepEqual(await menuState(session.page), CLOSED);
    await session.page.click('[data-action="toggle-word-wrap"]');

    await session.page.click('#export-toggle');
    await session.page.click('#preview-pane');
    assert.deepEqual(await menuState(session.page), CLOSED);

    await session.page.click('#export-toggle');
    await session.page.keyboard.press('Escape');
    assert.deepEqual(await menuState(session.page), CLOSED);
    await session.page.keyboard.press('Escape');
    assert.deepEqual(await menuState(session.page), CLOSED);
  });

  test('the Word packager and its ZIP library load in the background after start-up', async () => {
    await session.page.waitForFunction(() => typeof window.WordPackager?.asBlob === 'function', null, { timeout: 10000 });
    assert.deepEqual(
      await session.page.$$eval('script[src^="/vendor/"]', (scripts) => scripts.map((s) => s.getAttribute('src'))),
      ['/vendor/jszip.min.js', '/vendor/html-docx.js'],
    );
  });

  test('a click inside the menu but on no entry leaves it open', async () => {
    await session.page.click('#export-toggle');
    await session.page.$eval('#export-dropdown', (menu) => menu.click());
    assert.deepEqual(await menuState(session.page), OPEN);
    await session.page.keyboard.press('Escape');
  });
});

describe('exports without the host', () => {
  const session = openForBlock();

  test('plain text downloads as the untitled name and reports the extension', async () => {
    await session.page.evaluate(loadEditorText, '# Title\n\n- **one**\n- [two](x.md)\n');
    const { name, bytes } = await exportAs(session.page, 'txt');
    assert.equal(name, 'Sin título.txt');
    assert.equal(bytes.toString('utf8'), 'Title\n\n• one\n• two\n');
    assert.equal(await toastKind(session.page, 'Exportado como .txt'), 'success');
  });

  test('a document opened as notes.md exports as notes.html', async () => {
    const chooser = session.page.waitForEvent('filechooser');
    await session.page.click('[data-action="open"]');
    await (await chooser).setFiles({ name: 'notes.md', mimeType: 'text/markdown', buffer: Buffer.from('# Notes\n\nBody.\n') });
    await session.page.waitForFunction(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === 'notes.md');
    const { name, bytes } = await exportAs(session.page, 'html');
    assert.equal(name, 'notes.html');
    assert.match(bytes.toString('utf8'), /<title>Notes<\/title>[\s\S]*<h1 id="notes">Notes<\/h1>/);
    assert.equal(await toastKind(session.page, 'Exportado como .html'), 'success');
    await session.page.click('#tab-bar .tab.active .tab-close');
  });

  test('the web page downloads whole and shows the document on a light page', async () => {
    await session.page.click('[data-action="theme"]');
    await session.page.evaluate(loadEditorText, '# Report\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n[site](https://example.org)');
    const { name, bytes } = await exportAs(session.page, 'html');
    assert.equal(name, 'Sin título.html');
    const html = bytes.toString('utf8');
    assert.match(html, /^<!DOCTYPE html>\n<html lang="en">\n/);
    assert.match(html, /<title>Report<\/title>/);
    assert.doesNotMatch(html, /table-wrapper|<script/);
    assert.equal(await toastKind(session.page, 'Exportado como .html'), 'success');

    const view = await session.app.browser.newPage();
    await view.setContent(html);
    const look = await view.evaluate(() => {
      const css = (el, p) => getComputedStyle(el).getPropertyValue(p);
      const body = document.body;
      const th = document.querySelector('th');
      return {
        background: css(body, 'background-color'),
        color: css(body, 'color'),
        maxWidth: css(body, 'max-width'),
        fontSize: css(body, 'font-size'),
        h1Border: css(document.querySelector('h1'), 'border-bottom'),
        h1Top: css(document.querySelector('h1'), 'margin-top'),
        thBackground: css(th, 'background-color'),
        tableParent: document.querySelector('table').parentElement.tagName,
        link: css(document.querySelector('a'), 'color'),
      };
    });
    await view.close();
    assert.deepEqual(look, {
      background: 'rgb(255, 255, 255)',
      color: 'rgb(26, 26, 26)',
      maxWidth: '780px',
      fontSize: '16px',
      h1Border: '2px solid rgb(208, 215, 222)',
      h1Top: '0px',
      thBackground: 'rgb(246, 248, 250)',
      tableParent: 'BODY',
      link: 'rgb(9, 105, 218)',
    });
  });

  test('the Word document downloads as a package of eight stored entries', async () => {
    await session.page.evaluate(loadEditorText, '# Word\n\ntext');
    const { name, bytes } = await exportAs(session.page, 'docx');
    assert.equal(name, 'Sin título.docx');
    const entries = await readZip(bytes);
    assert.equal(entries.length, 8);
    assert.ok(entries.every((e) => e.method === 0));
    const mht = entries.find((e) => e.name === 'word/afchunk.mht').bytes.toString('utf8');
    assert.match(mht, /<title>Word<\/title>/);
    assert.equal(await toastKind(session.page, 'Exportado como .docx'), 'success');
  });

  test('without the packager the Word export reports the failure and saves nothing', async () => {
    const consoleLines = [];
    const listen = (msg) => msg.type() === 'error' && consoleLines.push(msg.text());
    session.page.on('console', listen);
    const packager = await session.page.evaluateHandle(() => {
      const kept = window.WordPackager;
      delete window.WordPackager;
      return kept;
    });
    let downloads = 0;
    const count = () => downloads++;
    session.page.on('download', count);
    try {
      await session.page.click('#export-toggle');
      await session.page.click('#export-dropdown .export-item[data-format="docx"]');
      const toast = await session.page.waitForFunction(() =>
        [...document.querySelectorAll('#toast-container .toast-error')].map((t) => t.textContent).find(Boolean),
      );
      assert.match(await toast.jsonValue(), /^Error al exportar: El empaquetador de Word no está disponible/);
      assert.equal(downloads, 0);
      assert.ok(consoleLines.some((line) => line.startsWith('Export failed:')), consoleLines.join('\n'));
    } finally {
      session.page.off('download', count);
      session.page.off('console', listen);
      session.app.errors.length = 0;
      await session.page.evaluate((kept) => { window.WordPackager = kept; }, packager);
    }
  });

  test('PDF asks the page to print and leaves the split view as it is', async () => {
    await session.page.evaluate(() => {
      window.__printed = 0;
      window.print = () => { window.__printed += 1; };
    });
    await session.page.click('#export-toggle');
    await session.page.click('#export-dropdown .export-item[data-format="pdf"]');
    await session.page.waitForFunction(() => window.__printed === 1);
    assert.equal(await session.page.$eval('#export-dropdown', (m) => m.classList.contains('hidden')), true);
    assert.equal(await session.page.$eval('#workspace', (w) => w.className), 'view-split');
  });
});
