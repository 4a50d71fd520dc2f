// The interface shell in the real program: theme and language buttons, stored preferences
// across a restart, the shortcuts overlay and the narrow-window rule.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { createDataHome, keys, launchScrivlet } from './harness/index.js';

const rgb = (hex) => {
  const n = parseInt(hex.slice(1), 16);
  return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
};

const THEME_COLOURS = {
  dark: { preview: '#1e1f23', text: '#e1e2e6', code: '#282c34', codeText: '#e1e2e6' },
  light: { preview: '#ffffff', text: '#212529', code: '#1e2227', codeText: '#abb2bf' },
  sepia: { preview: '#faf4e6', text: '#433422', code: '#1e2227', codeText: '#abb2bf' },
};

/** What the page shows of the shell: theme, language, panes and the stored preferences. */
const shellState = (app) =>
  app.execute(() => {
    const css = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
    return {
      theme: document.documentElement.dataset.theme,
      lang: document.documentElement.lang,
      language: document.getElementById('language-toggle').textContent,
      workspace: document.getElementById('workspace').className,
      toc: css('#toc-sidebar', 'display') !== 'none',
      wrap: !document.getElementById('editor').classList.contains('no-wrap'),
      newTooltip: document.querySelector('[data-action="new"]').title,
      placeholder: document.getElementById('editor').placeholder,
      prefs: JSON.parse(localStorage.getItem('scrivlet-prefs')),
      locale: localStorage.getItem('scrivlet-locale'),
    };
  });

const overlayTitle = (app) => app.execute(() => document.querySelector('#shortcuts-overlay #shortcuts-title')?.textContent ?? null);

describe('shell in the real window', () => {
  let app;
  let dataHome;
  before(async () => {
    dataHome = await createDataHome();
    app = await launchScrivlet({ dataHome });
    await app.waitFor(() => document.getElementById('language-toggle').textContent === 'ES');
  });
  after(() => app?.quit());

  test('the theme button cycles dark, light, sepia, dark; each step is stored and recolours the preview', async () => {
    await app.execute(() => {
      const editor = document.getElementById('editor');
      editor.value = '# Colours\n\n```js\nconst x = 1;\n```\n';
      editor.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('pre code'), { message: 'no code block rendered' });
    for (const theme of ['light', 'sepia', 'dark']) {
      await app.click('[data-action="theme"]');
      const seen = await app.execute(() => {
        const preview = document.getElementById('preview');
        const find = (selector) => document.querySelector(selector) ?? preview.shadowRoot.querySelector(selector.replace('#preview ', ''));
        const css = (selector, property) => getComputedStyle(find(selector))[property];
        return {
          theme: document.documentElement.dataset.theme,
          stored: JSON.parse(localStorage.getItem('scrivlet-prefs')).theme,
          preview: css('#preview', 'backgroundColor'),
          text: css('#preview h1', 'color'),
          code: css('#preview pre', 'backgroundColor'),
          codeText: css('#preview pre code', 'color'),
        };
      });
      const colours = THEME_COLOURS[theme];
      assert.deepEqual(seen, {
        theme,
        stored: theme,
        preview: rgb(colours.preview),
        text: rgb(colours.text),
        code: rgb(colours.code),
        codeText: rgb(colours.codeText),
      });
    }
  });

  test('the language button turns ES into EN and retranslates tooltips and the editor placeholder', async () => {
    const before = await shellState(app);
    assert.equal(before.newTooltip, 'Nuevo (Ctrl+N)');
    assert.equal(before.placeholder, 'Escribe Markdown aquí...');
    await app.click('#language-toggle');
    const now = await shellState(app);
    assert.equal(now.language, 'EN');
    assert.equal(now.lang, 'en');
    assert.equal(now.locale, 'en');
    assert.equal(now.newTooltip, 'New (Ctrl+N)');
    assert.equal(now.placeholder, 'Write Markdown here...');
  });

  test('the shortcuts overlay opens, closes with Escape and redraws on a language switch', async () => {
    await app.click('[data-action="shortcuts"]');
    assert.equal(await overlayTitle(app), 'Keyboard shortcuts');
    await app.typeKeys(keys.Escape);
    assert.equal(await overlayTitle(app), null);

    await app.pressChord(['Control', '/']);
    assert.equal(await overlayTitle(app), 'Keyboard shortcuts');
    // The overlay covers the toolbar, so the switch comes from the page itself.
    await app.execute(() => document.getElementById('language-toggle').click());
    assert.equal(await overlayTitle(app), 'Atajos de teclado');
    assert.equal(await app.execute(() => document.querySelector('.shortcuts-category-title').textContent), 'Archivo');
    await app.typeKeys(keys.Escape);
    assert.equal(await overlayTitle(app), null);
    await app.click('#language-toggle');
  });

  test('at a window width of 700 or less the contents sidebar is hidden', async () => {
    await app.click('[data-action="toc"]');
    assert.equal((await shellState(app)).toc, true);
    await app.setWindowRect({ width: 700, height: 600 });
    await app.waitFor(() => innerWidth === 700, { message: 'the window did not narrow to 700' });
    assert.equal((await shellState(app)).toc, false);
    await app.setWindowRect({ width: 1000, height: 700 });
    await app.waitFor(() => innerWidth === 1000, { message: 'the window did not widen to 1000' });
    assert.equal((await shellState(app)).toc, true);
  });

  test('preferences and language survive a restart', async () => {
    await app.click('[data-action="view-preview"]');
    await app.click('[data-action="toggle-word-wrap"]');
    await app.click('[data-action="theme"]');
    if (!(await shellState(app)).prefs.showToc) await app.click('[data-action="toc"]');
    if ((await shellState(app)).language !== 'EN') await app.click('#language-toggle');
    const before = await shellState(app);
    assert.equal(before.locale, 'en');
    assert.deepEqual(before.prefs, {
      viewMode: 'preview', theme: before.theme, showToc: true, showLineNumbers: true, wordWrap: false, fontSize: 14,
    });
    assert.notEqual(before.theme, 'dark');
    await app.quit();

    app = await launchScrivlet({ dataHome });
    await app.waitFor(() => document.getElementById('language-toggle').textContent === 'EN', {
      message: 'the restarted program did not come back in English',
    });
    const now = await shellState(app);
    // The wrap class is compared on its own: start-up sets it from the stored preference.
    const { wrap, ...restored } = now;
    const { wrap: _, ...stored } = before;
    assert.deepEqual(restored, stored);
    assert.equal(wrap, false);
    assert.equal(now.workspace, 'view-preview');
    assert.equal(now.toc, true);
  });
});
