// The interface shell on the built page in headless Chromium: start-up state, toolbar,
// themes, language, view modes, narrow windows, divider, shortcuts overlay, status bar.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openApp } from './harness.js';
import { openModulePage } from './module-page.js';

const rgb = (hex) => {
  const n = parseInt(hex.slice(1), 16);
  return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
};

const style = (page, selector, property) =>
  page.$eval(selector, (el, prop) => getComputedStyle(el).getPropertyValue(prop), property);

/** How many rows the toolbar's buttons take and which buttons lie outside the window. */
const toolbarFit = (page) =>
  page.$$eval('#toolbar button', (buttons) => {
    const boxes = buttons.map((b) => b.getBoundingClientRect());
    return {
      rows: new Set(boxes.map((box) => box.top)).size,
      cut: buttons.filter((_, i) => boxes[i].left < 0 || boxes[i].right > innerWidth).map((b) => b.dataset.action ?? b.id),
    };
  });

/** Loads text into the editor as a tab load does and waits for the render. */
async function load(page, text) {
  await page.evaluate(
    (value) =>
      new Promise((done) => {
        window.addEventListener('preview-updated', done, { once: true });
        const editor = document.getElementById('editor');
        editor.value = value;
        editor.dispatchEvent(new Event('input'));
      }),
    text,
  );
}

describe('default start', () => {
  let app;
  let page;
  before(async () => {
    app = await openApp();
    page = app.page;
  });
  after(async () => {
    assert.deepEqual(app?.errors, []);
    await app?.close();
  });

  test('the toolbar holds its groups, dividers and spacer in order', async () => {
    const row = await page.$$eval('#toolbar > *', (nodes) => nodes.map((n) => n.className));
    assert.deepEqual(row, [
      'toolbar-group toolbar-file', 'toolbar-divider',
      'toolbar-group toolbar-format', 'toolbar-divider',
      'toolbar-group toolbar-headings', 'toolbar-divider',
      'toolbar-group toolbar-lists', 'toolbar-divider',
      'toolbar-group toolbar-insert', 'toolbar-divider',
      'toolbar-group toolbar-search', 'toolbar-divider',
      'toolbar-group toolbar-editor-view', 'toolbar-divider',
      'toolbar-group toolbar-fontsize', 'toolbar-divider',
      'toolbar-group toolbar-export', 'toolbar-spacer',
      'toolbar-group toolbar-view', 'toolbar-divider',
      'toolbar-group toolbar-theme', 'toolbar-group toolbar-language', 'toolbar-group', 'toolbar-group toolbar-help',
    ]);
    const actions = await page.$$eval('#toolbar button', (buttons) => buttons.map((b) => b.dataset.action ?? b.id));
    assert.deepEqual(actions, [
      'new', 'open', 'recents-toggle', 'save', 'save-as', 'bold', 'italic', 'strike', 'code-inline',
      'h1', 'h2', 'h3', 'ul', 'ol', 'task', 'blockquote', 'hr', 'link', 'image', 'table', 'code-block',
      'search', 'toggle-line-numbers', 'toggle-word-wrap', 'font-decrease', 'font-increase', 'export-toggle',
      'view-editor', 'view-split', 'view-preview', 'theme', 'language', 'toc', 'shortcuts',
    ]);
  });

  test('at the default window width the toolbar fits in one row', async () => {
    assert.deepEqual(await toolbarFit(page), { rows: 1, cut: [] });
  });

  test('every toolbar button has a Spanish tooltip and label, and every icon is a 24-grid line drawing', async () => {
    const buttons = await page.$$eval('#toolbar button', (all) =>
      all.map((b) => ({ key: b.dataset.i18nTitle, title: b.title, label: b.getAttribute('aria-label') })),
    );
    for (const { key, title, label } of buttons) {
      assert.ok(key, 'marked for translation');
      assert.ok(title && title === label && title !== key, `${key}: ${title}`);
    }
    assert.equal(buttons.find((b) => b.key === 'toolbar.saveAs').title, 'Guardar como… (Ctrl+Shift+S)');
    const icons = await page.$$eval('#toolbar svg, #search-bar svg, #drag-overlay svg', (svgs) =>
      svgs.map((svg) => {
        const s = getComputedStyle(svg);
        return {
          where: svg.closest('#toolbar, #search-bar, #drag-overlay').id + (svg.classList.contains('export-chevron') ? ' chevron' : ''),
          size: [s.width, s.height].join(' x '),
          view: svg.getAttribute('viewBox'),
          stroke: [s.fill, s.stroke === s.color ? 'currentColor' : s.stroke, s.strokeWidth].join(' '),
        };
      }),
    );
    const sizes = {};
    for (const icon of icons) {
      assert.equal(icon.view, '0 0 24 24');
      assert.equal(icon.stroke, 'none currentColor 2px');
      (sizes[icon.where] ??= new Set()).add(icon.size);
    }
    assert.deepEqual(
      Object.fromEntries(Object.entries(sizes).map(([where, set]) => [where, [...set]])),
      {
        toolbar: ['16px x 16px'],
        'toolbar chevron': ['12px x 12px'],
        'search-bar': ['14px x 14px'],
        'drag-overlay': ['56px x 56px'],
      },
    );
    assert.equal(icons.filter((i) => i.where === 'toolbar').length, 24);
  });

  test('the page starts in Spanish, dark, split, with the status bar filled', async () => {
    assert.equal(await page.title(), 'Sin título — Scrivlet');
    assert.equal(await page.getAttribute('html', 'data-theme'), 'dark');
    assert.equal(await page.getAttribute('html', 'lang'), 'es');
    assert.equal(await page.getAttribute('#workspace', 'class'), 'view-split');
    assert.equal(await page.textContent('#language-toggle'), 'ES');
    assert.equal(await page.getAttribute('#editor', 'placeholder'), 'Escribe Markdown aquí...');
    // The first tab's load publishes the statistics of its (empty) text: at least a minute.
    await page.waitForFunction(() => document.getElementById('status-reading').textContent === '~1 min lectura');
    const bar = await page.$$eval('#statusbar > *', (nodes) => nodes.map((n) => `${n.className}:${n.textContent}`));
    assert.deepEqual(bar, [
      'status-item:Sin título', 'status-dot:·', 'status-item:0 palabras', 'status-dot:·',
      'status-item:0 caracteres', 'status-dot:·', 'status-item:0 líneas', 'status-spacer:',
      'status-item:Ln 1, Col 1', 'status-dot:·', 'status-item:~1 min lectura',
    ]);
    assert.equal(await page.getAttribute('#status-file', 'title'), 'Archivo');
    const actives = await page.$$eval('#toolbar .active', (nodes) => nodes.map((n) => n.dataset.action));
    assert.deepEqual(actives, ['toggle-line-numbers', 'toggle-word-wrap', 'view-split']);
  });

  test('bars and panes have their sizes', async () => {
    const sizes = await page.evaluate(() => {
      const box = (sel) => document.querySelector(sel).getBoundingClientRect();
      return {
        button: [box('[data-action="new"]').width, box('[data-action="new"]').height],
        textButton: box('[data-action="h1"]').width,
        tabBar: box('#tab-bar').height,
        statusbar: box('#statusbar').height,
        divider: box('#divider').width,
        gutter: box('#editor .cm-gutters').width,
        app: box('#app').height,
        editor: box('#editor-pane').width,
        preview: box('#preview-pane').width,
      };
    });
    assert.deepEqual(sizes.button, [30, 28]);
    assert.equal(sizes.textButton, 26);
    assert.equal(sizes.tabBar, 32);
    assert.equal(sizes.statusbar, 24);
    assert.equal(sizes.divider, 3);
    assert.equal(sizes.gutter, 48);
    assert.equal(sizes.app, 750);
    assert.ok(Math.abs(sizes.editor - sizes.preview) <= 1, 'the panes share the width equally');
  });

  test('the theme button cycles dark, light, sepia, dark, stores each step and recolours the page', async () => {
    await load(page, '# Title\n\nText with `code`.\n\n```js\nconst x = 1; // note\n```\n');
    const expected = {
      light: { preview: '#ffffff', text: '#212529', pre: '#1e2227', preText: '#abb2bf', inline: '#f6f8fa' },
      sepia: { preview: '#faf4e6', text: '#433422', pre: '#1e2227', preText: '#abb2bf', inline: '#efe8d6' },
      dark: { preview: '#1e1f23', text: '#e1e2e6', pre: '#282c34', preText: '#e1e2e6', inline: '#282c34' },
    };
    for (const theme of ['light', 'sepia', 'dark']) {
      await page.click('[data-action="theme"]');
      assert.equal(await page.getAttribute('html', 'data-theme'), theme);
      const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('scrivlet-prefs')).theme);
      assert.equal(stored, theme);
      const colours = expected[theme];
      assert.equal(await style(page, '#preview', 'background-color'), rgb(colours.preview));
      assert.equal(await style(page, '#preview h1', 'color'), rgb(colours.text));
      assert.equal(await style(page, '#preview pre', 'background-color'), rgb(colours.pre));
      assert.equal(await style(page, '#preview pre code', 'color'), rgb(colours.preText));
      assert.equal(await style(page, '#preview p code', 'background-color'), rgb(colours.inline));
      assert.equal(await style(page, '#preview .hljs-keyword', 'color'), rgb('#ff7b72'));
      assert.equal(await style(page, '#preview .hljs-comment', 'color'), rgb('#8b949e'));
    }
  });

  test('an unknown theme shows the dark colours', async () => {
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'solarized'));
    assert.equal(await style(page, '#preview', 'background-color'), rgb('#1e1f23'));
    assert.equal(await style(page, '#toolbar', 'background-color'), rgb('#25262b'));
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
  });

  test('a theme click raises no input event on the editor', async () => {
    await page.evaluate(() => {
      window.inputs = 0;
      document.getElementById('editor').addEventListener('input', () => window.inputs++);
    });
    for (const action of ['theme', 'theme', 'theme', 'toc', 'toc', 'view-preview', 'view-split', 'font-increase', 'font-decrease']) {
      await page.click(`[data-action="${action}"]`);
    }
    assert.equal(await page.evaluate(() => window.inputs), 0);
  });

  test('view modes hide the right panes and mark their button', async () => {
    const layout = () =>
      page.evaluate(() => ({
        shown: ['toc-sidebar', 'editor-pane', 'divider', 'preview-pane'].filter(
          (id) => getComputedStyle(document.getElementById(id)).display !== 'none',
        ),
        active: [...document.querySelectorAll('.view-btn.active')].map((b) => b.dataset.action),
        preview: document.getElementById('preview-pane').getBoundingClientRect().width,
        editor: document.getElementById('editor-pane').getBoundingClientRect().width,
      }));
    await page.click('[data-action="view-preview"]');
    let now = await layout();
    assert.deepEqual(now.shown, ['preview-pane']);
    assert.deepEqual(now.active, ['view-preview']);
    assert.equal(now.preview, 1200);
    await page.click('[data-action="toc"]');
    now = await layout();
    assert.deepEqual(now.shown, ['toc-sidebar', 'preview-pane']);
    assert.equal(now.preview, 1200 - 240);
    await page.click('[data-action="view-editor"]');
    now = await layout();
    assert.deepEqual(now.shown, ['toc-sidebar', 'editor-pane']);
    assert.deepEqual(now.active, ['view-editor']);
    assert.equal(now.editor, 1200 - 240);
    await page.click('[data-action="view-split"]');
    now = await layout();
    assert.deepEqual(now.shown, ['toc-sidebar', 'editor-pane', 'divider', 'preview-pane']);
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('scrivlet-prefs')));
    assert.equal(stored.viewMode, 'split');
    assert.equal(stored.showToc, true);
  });

  test('the contents close button and the toolbar button both hide the sidebar', async () => {
    const hidden = () => page.$eval('#toc-sidebar', (el) => el.classList.contains('hidden'));
    assert.equal(await hidden(), false);
    await page.click('#toc-header [data-action="toc-close"]');
    assert.equal(await hidden(), true);
    await page.click('[data-action="toc"]');
    assert.equal(await hidden(), false);
    await page.click('[data-action="toc"]');
    assert.equal(await hidden(), true);
  });

  test('the divider drags between 0.2 and 0.8, measured beside the sidebar', async () => {
    const ratio = () =>
      page.evaluate(() => {
        const editor = document.getElementById('editor-pane').getBoundingClientRect().width;
        const preview = document.getElementById('preview-pane').getBoundingClientRect().width;
        return editor / (editor + preview);
      });
    const drag = async (toX) => {
      const box = await page.$eval('#divider', (d) => d.getBoundingClientRect().toJSON());
      await page.mouse.move(box.x + 1, box.y + 200);
      await page.mouse.down();
      assert.equal(await page.$eval('#divider', (d) => d.classList.contains('dragging')), true);
      assert.equal(await page.evaluate(() => document.body.style.cursor), 'col-resize');
      await page.mouse.move(toX, box.y + 300, { steps: 4 });
      await page.mouse.up();
      assert.equal(await page.$eval('#divider', (d) => d.classList.contains('dragging')), false);
      assert.equal(await page.evaluate(() => document.body.style.cursor + document.body.style.userSelect), '');
    };
    await drag(5);
    assert.ok(Math.abs((await ratio()) - 0.2) < 0.005, `far left: ${await ratio()}`);
    await drag(1195);
    assert.ok(Math.abs((await ratio()) - 0.8) < 0.005, `far right: ${await ratio()}`);
    await drag(600);
    assert.ok(Math.abs((await ratio()) - 0.5) < 0.005);

    await page.click('[data-action="toc"]');
    await drag(240 + (1200 - 240 - 3) * 0.3);
    assert.ok(Math.abs((await ratio()) - 0.3) < 0.005, `beside the sidebar: ${await ratio()}`);
    await drag(250);
    assert.ok(Math.abs((await ratio()) - 0.2) < 0.005);
    await page.click('[data-action="toc"]');
  });

  test('a button released outside the window ends the drag at the next move', async () => {
    const box = await page.$eval('#divider', (d) => d.getBoundingClientRect().toJSON());
    await page.mouse.move(box.x + 1, box.y + 200);
    await page.mouse.down();
    const after = await page.evaluate(() => {
      const before = document.getElementById('editor-pane').style.flexGrow;
      document.dispatchEvent(new MouseEvent('mousemove', { clientX: 100, clientY: 300, buttons: 0, bubbles: true }));
      return {
        dragging: document.getElementById('divider').classList.contains('dragging'),
        unchanged: document.getElementById('editor-pane').style.flexGrow === before,
        cursor: document.body.style.cursor,
      };
    });
    await page.mouse.up();
    assert.deepEqual(after, { dragging: false, unchanged: true, cursor: '' });
  });

  test('after a drag, a pane shown alone still fills the row', async () => {
    await page.click('[data-action="view-editor"]');
    assert.equal(await page.$eval('#editor-pane', (el) => el.getBoundingClientRect().width), 1200);
    await page.click('[data-action="view-split"]');
  });

  test('the language button turns ES into EN and retranslates the page', async () => {
    await page.click('#language-toggle');
    assert.equal(await page.textContent('#language-toggle'), 'EN');
    assert.equal(await page.getAttribute('html', 'lang'), 'en');
    assert.equal(await page.evaluate(() => localStorage.getItem('scrivlet-locale')), 'en');
    assert.equal(await page.getAttribute('[data-action="new"]', 'title'), 'New (Ctrl+N)');
    assert.equal(await page.getAttribute('[data-action="save-as"]', 'aria-label'), 'Save as… (Ctrl+Shift+S)');
    assert.equal(await page.getAttribute('#language-toggle', 'title'), 'Change language');
    assert.equal(await page.getAttribute('#editor', 'placeholder'), 'Write Markdown here...');
    assert.equal(await page.getAttribute('#search-input', 'placeholder'), 'Search...');
    assert.equal(await page.textContent('.export-toggle-label'), 'Export');
    assert.equal(await page.textContent('#toc-header .toc-title'), 'Contents');
    assert.equal(await page.textContent('.drag-overlay-text'), 'Drop .md file here');
    // Earlier tests leave text in the editor: only the wording is checked here.
    assert.match(await page.textContent('#status-words'), /^\d+ words$/);
    assert.match(await page.textContent('#status-reading'), /^~\d+ min read$/);
    assert.match(await page.title(), /^(● )?Untitled — Scrivlet$/);
    await page.click('#language-toggle');
    assert.equal(await page.textContent('#language-toggle'), 'ES');
    assert.equal(await page.getAttribute('[data-action="new"]', 'title'), 'Nuevo (Ctrl+N)');
  });

  test('the shortcuts overlay opens and closes by button, keys, backdrop and Escape', async () => {
    const open = () => page.$$eval('#shortcuts-overlay', (nodes) => nodes.length === 1);
    await page.click('[data-action="shortcuts"]');
    assert.equal(await open(), true);
    const content = await page.$eval('#shortcuts-overlay', (overlay) => ({
      parent: overlay.parentElement.id,
      cls: overlay.className,
      dialog: ['role', 'aria-modal', 'aria-labelledby'].map((a) => overlay.querySelector('.shortcuts-panel').getAttribute(a)),
      title: overlay.querySelector('h2#shortcuts-title.shortcuts-title').textContent,
      close: [overlay.querySelector('#shortcuts-close.shortcuts-close').textContent, overlay.querySelector('#shortcuts-close').getAttribute('aria-label')],
      groups: [...overlay.querySelectorAll('.shortcuts-category')].map((group) => [
        group.querySelector('h3.shortcuts-category-title').textContent,
        ...[...group.querySelectorAll('.shortcuts-list > .shortcut-row')].map(
          (row) => `${row.querySelector('.shortcut-keys').textContent}=${row.querySelector('.shortcut-label').textContent}`,
        ),
      ]),
      kbd: overlay.querySelectorAll('kbd.kbd').length,
    }));
    assert.deepEqual(content, {
      parent: 'app',
      cls: 'shortcuts-overlay',
      dialog: ['dialog', 'true', 'shortcuts-title'],
      title: 'Atajos de teclado',
      close: ['×', 'Cerrar'],
      groups: [
        ['Archivo', 'Ctrl+N=Nuevo', 'Ctrl+O=Abrir', 'Ctrl+S=Guardar', 'Ctrl+Shift+S=Guardar como…'],
        ['Formato', 'Ctrl+B=Negrita', 'Ctrl+I=Cursiva', 'Ctrl+K=Enlace', 'Ctrl+E=Código inline'],
        ['Vista', 'Ctrl+F=Buscar', 'Ctrl+/=Mostrar atajos', 'Ctrl++=Aumentar fuente', 'Ctrl+-=Reducir fuente'],
        ['Editor', 'Tab=Indentar', 'Enter=Auto-continuar lista', 'Ctrl+Z=Deshacer', 'Ctrl+Shift+Z=Rehacer', 'Ctrl+Y=Rehacer'],
      ],
      kbd: 34,
    });

    await page.click('.shortcuts-panel', { position: { x: 10, y: 10 } });
    assert.equal(await open(), true, 'a click on the panel keeps it open');
    await page.mouse.click(5, 400);
    assert.equal(await open(), false, 'a click on the backdrop closes it');

    await page.keyboard.press('Control+/');
    assert.equal(await open(), true);
    await page.keyboard.press('Control+/');
    assert.equal(await open(), false);

    await page.keyboard.press('Control+/');
    await page.click('#shortcuts-close');
    assert.equal(await open(), false);

    await page.keyboard.press('Control+/');
    const prevented = await page.evaluate(() => {
      const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
      document.getElementById('editor').dispatchEvent(escape);
      return escape.defaultPrevented;
    });
    assert.equal(prevented, true);
    assert.equal(await open(), false);
    const afterClose = await page.evaluate(() => {
      const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
      document.body.dispatchEvent(escape);
      return escape.defaultPrevented;
    });
    assert.equal(afterClose, false, 'the Escape listener leaves with the overlay');
  });

  test('a language switch redraws the open overlay, and its close button still works', async () => {
    await page.keyboard.press('Control+/');
    await page.evaluate(() => document.getElementById('language-toggle').click());
    assert.equal(await page.textContent('#shortcuts-title'), 'Keyboard shortcuts');
    assert.equal(await page.getAttribute('#shortcuts-close', 'aria-label'), 'Close');
    assert.equal(await page.textContent('.shortcuts-category-title'), 'File');
    assert.equal(await page.$$eval('.shortcuts-category', (g) => g.length), 4);
    await page.click('#shortcuts-close');
    assert.equal(await page.$('#shortcuts-overlay'), null);
    await page.click('#language-toggle');
  });
});

describe('a browser whose numbers have digits of their own', () => {
  let app;
  before(async () => {
    app = await openApp({ locale: 'ar-EG' });
  });
  after(async () => {
    assert.deepEqual(app?.errors, []);
    await app?.close();
  });

  test('the character count takes the browser number format once the window has painted', async () => {
    const zero = await app.page.evaluate(() => (0).toLocaleString());
    assert.notEqual(zero, '0', 'the locale writes its own digits');
    await app.page.waitForFunction((text) => document.getElementById('status-chars').textContent === text, `${zero} caracteres`);
    await load(app.page, 'x'.repeat(12345));
    const grouped = await app.page.evaluate(() => (12345).toLocaleString());
    await app.page.waitForFunction((text) => document.getElementById('status-chars').textContent === text, `${grouped} caracteres`);
  });
});

describe('start-up from stored preferences', () => {
  let app;
  before(async () => {
    app = await openApp({
      storage: {
        'scrivlet-prefs': JSON.stringify({
          viewMode: 'preview', theme: 'sepia', showToc: true, showLineNumbers: false, wordWrap: false, fontSize: 18,
        }),
        'scrivlet-locale': 'en',
      },
    });
  });
  after(async () => {
    assert.deepEqual(app?.errors, []);
    await app?.close();
  });

  test('the stored theme, view, contents, toggles and language are applied', async () => {
    const { page } = app;
    const state = await page.evaluate(() => ({
      theme: document.documentElement.dataset.theme,
      lang: document.documentElement.lang,
      workspace: document.getElementById('workspace').className,
      toc: document.getElementById('toc-sidebar').classList.contains('hidden'),
      gutter: document.getElementById('editor-wrap').classList.contains('no-line-numbers'),
      wrap: document.getElementById('editor').classList.contains('no-wrap'),
      actives: [...document.querySelectorAll('#toolbar .active')].map((b) => b.dataset.action),
      language: document.getElementById('language-toggle').textContent,
      tooltip: document.querySelector('[data-action="theme"]').title,
      title: document.title,
    }));
    assert.deepEqual(state, {
      theme: 'sepia',
      lang: 'en',
      workspace: 'view-preview',
      toc: false,
      gutter: true,
      wrap: true,
      actives: ['view-preview'],
      language: 'EN',
      tooltip: 'Change theme',
      title: 'Untitled — Scrivlet',
    });
    assert.equal(await style(page, '#preview', 'background-color'), rgb('#faf4e6'));
    assert.equal(await style(page, '#statusbar', 'background-color'), rgb('#ede4cd'));
  });

  test('at a width of 700 or less the sidebar is hidden whatever showToc says', async () => {
    const { page } = app;
    const sidebarShown = () => page.$eval('#toc-sidebar', (el) => getComputedStyle(el).display !== 'none');
    assert.equal(await sidebarShown(), true);
    await page.setViewportSize({ width: 700, height: 600 });
    assert.equal(await sidebarShown(), false);
    assert.deepEqual((await toolbarFit(page)).cut, [], 'a narrow toolbar wraps instead of cutting buttons off');
    assert.equal(await style(page, '#preview', 'padding'), '16px 20px');
    await page.setViewportSize({ width: 701, height: 600 });
    assert.equal(await sidebarShown(), true);
    assert.equal(await style(page, '#preview', 'padding'), '24px 32px');
  });
});

describe('shell listeners', () => {
  let page;
  let close;
  let errors;
  before(async () => {
    ({ page, close, errors } = await openModulePage(`
      <div id="app">
        <button id="language-toggle">ES</button>
        <span id="status-file"></span><span id="status-words"></span><span id="status-chars"></span>
        <span id="status-lines"></span><span id="status-cursor"></span><span id="status-reading"></span>
      </div>`));
    await page.evaluate(async () => {
      window.store = await import('/core/store.js');
      window.i18n = await import('/core/i18n.js');
      const { registerShellListeners } = await import('/shell/start.js');
      const { registerLeaveGuard } = await import('/shell/leave-guard.js');
      registerShellListeners();
      registerLeaveGuard();
    });
  });
  after(async () => {
    assert.deepEqual(errors, []);
    await close?.();
  });

  const texts = () =>
    page.$$eval('#app [id]', (nodes) => [document.title, ...nodes.map((n) => n.textContent)]);

  test('file name, dirty flag, counts and caret rewrite the title and the status bar', async () => {
    await page.evaluate(() => store.setState({ fileName: 'notes.md', filePath: '/tmp/notes.md' }));
    assert.equal(await page.title(), 'notes.md — Scrivlet');
    await page.evaluate(() => store.setState({ isDirty: true }));
    assert.equal(await page.title(), '● notes.md — Scrivlet');
    await page.evaluate(() => store.setState({ wordCount: 1, charCount: 12345, lineCount: 1, readingTime: 1, cursorLine: 12 }));
    await page.evaluate(() => store.setState({ cursorCol: 5 }));
    assert.deepEqual(await texts(), [
      '● notes.md — Scrivlet', 'ES', '● notes.md', '1 palabra', `${(12345).toLocaleString()} caracteres`,
      '1 línea', 'Ln 12, Col 5', '~1 min lectura',
    ]);
  });

  test('a locale change through the store switches the language and the button', async () => {
    await page.evaluate(() => store.setState({ locale: 'en', fileName: 'Sin título', filePath: null }));
    assert.equal(await page.evaluate(() => i18n.getLocale()), 'en');
    assert.deepEqual(await texts(), [
      '● Untitled — Scrivlet', 'EN', '● Untitled', '1 word', `${(12345).toLocaleString()} chars`,
      '1 line', 'Ln 12, Col 5', '~1 min read',
    ]);
  });

  test('leaving asks only while the active document is dirty', async () => {
    const leave = () =>
      page.evaluate(() => {
        const event = new Event('beforeunload', { cancelable: true });
        window.dispatchEvent(event);
        return event.defaultPrevented;
      });
    assert.equal(await leave(), true);
    await page.evaluate(() => store.setState({ isDirty: false }));
    assert.equal(await leave(), false);
  });
});
