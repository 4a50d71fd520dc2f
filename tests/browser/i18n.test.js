// Page translation from the marker attributes, in a real engine.
import { after, before, beforeEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openModulePage } from './module-page.js';

const MARKUP = `
  <div id="app">
    <button id="new" data-i18n-title="toolbar.new"></button>
    <button id="both" data-i18n-title="toolbar.save" data-i18n-aria-label="shortcuts.actions.save"></button>
    <button id="label-only" title="fixed" data-i18n-aria-label="shortcuts.close">×</button>
    <span id="export" data-i18n="export.title">Exportar <b>old</b></span>
    <input id="find" data-i18n-placeholder="search.placeholder">
    <textarea id="editor" data-i18n-placeholder="editor.placeholder"></textarea>
    <span id="unmarked" data-i18n="">keep me</span>
    <span id="missing" data-i18n="no.such.key"></span>
    <div id="part" data-i18n-title="toc.close"><span id="inside" data-i18n="toc.title"></span></div>
    <span id="outside" data-i18n="dragdrop.hint"></span>
  </div>`;

let page;
let close;
let errors;
before(async () => {
  ({ page, close, errors } = await openModulePage(MARKUP));
  await page.evaluate(async () => {
    window.i18n = await import('/core/i18n.js');
    window.events = [];
    window.addEventListener('i18n-updated', (event) => {
      // What the page looks like when listeners hear of the translation.
      window.events.push({ detail: event.detail, exportText: document.getElementById('export').textContent });
    });
  });
});
after(async () => {
  assert.deepEqual(errors, []);
  await close?.();
});
beforeEach(() => page.evaluate(() => (window.events = [])));

/** Text, title, aria-label and placeholder of every element with an id under #app. */
const snapshot = () =>
  page.$$eval('#app [id]', (nodes) =>
    Object.fromEntries(
      nodes.map((n) => [
        n.id,
        Object.fromEntries(
          [
            ['text', n.children.length ? null : n.textContent],
            ['title', n.getAttribute('title')],
            ['aria', n.getAttribute('aria-label')],
            ['placeholder', n.getAttribute('placeholder')],
          ].filter(([, value]) => value !== null),
        ),
      ]),
    ),
  );
const events = () => page.evaluate(() => window.events);
const lang = () => page.evaluate(() => document.documentElement.lang);

describe('applyTranslations', () => {
  test('fills every marker in the active language and ends with "i18n-updated"', async () => {
    await page.evaluate(() => {
      document.documentElement.lang = 'xx';
      window.i18n.applyTranslations();
    });
    assert.deepEqual(await snapshot(), {
      new: { text: '', title: 'Nuevo (Ctrl+N)', aria: 'Nuevo (Ctrl+N)' },
      both: { text: '', title: 'Guardar (Ctrl+S)', aria: 'Guardar' },
      'label-only': { text: '×', title: 'fixed', aria: 'Cerrar' },
      export: { text: 'Exportar' },
      find: { text: '', placeholder: 'Buscar...' },
      editor: { text: '', placeholder: 'Escribe Markdown aquí...' },
      unmarked: { text: 'keep me' },
      missing: { text: 'no.such.key' },
      part: { title: 'Cerrar TOC', aria: 'Cerrar TOC' },
      inside: { text: 'Contenidos' },
      outside: { text: 'Soltar archivo .md aquí' },
    });
    assert.equal(await lang(), 'es');
    assert.deepEqual(await events(), [{ detail: { locale: 'es' }, exportText: 'Exportar' }]);
  });

  test('a root fills only its own subtree, itself included, but still sets lang and fires', async () => {
    await page.evaluate(() => {
      for (const id of ['inside', 'outside']) document.getElementById(id).textContent = 'stale';
      document.getElementById('part').title = 'stale';
      document.documentElement.lang = 'xx';
      window.i18n.applyTranslations(document.getElementById('part'));
    });
    const shown = await snapshot();
    assert.deepEqual(
      [shown.part.title, shown.inside.text, shown.outside.text],
      ['Cerrar TOC', 'Contenidos', 'stale'],
    );
    assert.equal(await lang(), 'es');
    assert.equal((await events()).length, 1);
  });

  test('text markers give plain text, never markup', async () => {
    await page.evaluate(() => {
      document.getElementById('missing').setAttribute('data-i18n', '<img src=x onerror=alert(1)>');
      window.i18n.applyTranslations();
    });
    const missing = await page.$eval('#missing', (n) => [n.textContent, n.children.length]);
    assert.deepEqual(missing, ['<img src=x onerror=alert(1)>', 0]);
  });
});

describe('setLocale in the page', () => {
  test('English: stored, lang set, every marker retranslated, one event', async () => {
    await page.evaluate(() => window.i18n.setLocale('en'));
    const shown = await snapshot();
    assert.deepEqual(
      [shown.new.title, shown.new.aria, shown.both.aria, shown.find.placeholder, shown.editor.placeholder],
      ['New (Ctrl+N)', 'New (Ctrl+N)', 'Save', 'Search...', 'Write Markdown here...'],
    );
    assert.deepEqual([shown.export.text, shown.outside.text], ['Export', 'Drop .md file here']);
    assert.equal(await lang(), 'en');
    assert.deepEqual(await events(), [{ detail: { locale: 'en' }, exportText: 'Export' }]);
    assert.equal(await page.evaluate(() => localStorage.getItem('scrivlet-locale')), 'en');
  });

  test('an unknown code or the active one changes nothing and fires nothing', async () => {
    await page.evaluate(() => {
      localStorage.setItem('scrivlet-locale', 'marker');
      for (const code of ['fr', 'en', 'EN']) window.i18n.setLocale(code);
    });
    assert.deepEqual(await events(), []);
    assert.equal(await page.evaluate(() => localStorage.getItem('scrivlet-locale')), 'marker');
    assert.equal(await page.evaluate(() => window.i18n.getLocale()), 'en');
  });

  test('a page started with "en" stored starts in English', async () => {
    const locale = await page.evaluate(async () => {
      localStorage.setItem('scrivlet-locale', 'en');
      const fresh = await import('/core/i18n.js?started-in-english');
      return [fresh.getLocale(), fresh.translate('file.untitled')];
    });
    assert.deepEqual(locale, ['en', 'Untitled']);
  });
});
