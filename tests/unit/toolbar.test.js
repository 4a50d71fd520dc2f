import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage } from './storage-doubles.js';
import { useStorage } from '../../ui/core/storage.js';
import { getState, setState } from '../../ui/core/store.js';
import { LOCALES, getLocale } from '../../ui/core/i18n.js';
import { THEMES, nextInCycle, raisesInput, toolbarActions } from '../../ui/shell/toolbar.js';
import { dividerRatio } from '../../ui/shell/divider.js';

describe('cycles', () => {
  const cases = [
    [THEMES, 'dark', 'light'],
    [THEMES, 'light', 'sepia'],
    [THEMES, 'sepia', 'dark'],
    [THEMES, 'solarized', 'dark'],
    [THEMES, undefined, 'dark'],
    [LOCALES, 'es', 'en'],
    [LOCALES, 'en', 'es'],
    [LOCALES, 'fr', 'es'],
  ];
  for (const [cycle, current, next] of cases) {
    test(`${current} is followed by ${next}`, () => assert.equal(nextInCycle(cycle, current), next));
  }
});

describe('extra input event after a toolbar command', () => {
  const EDITING = [
    'bold', 'italic', 'strike', 'code-inline', 'h1', 'h2', 'h3', 'ul', 'ol', 'task',
    'blockquote', 'hr', 'link', 'image', 'table', 'code-block',
  ];
  const OTHERS = [
    'view-editor', 'view-split', 'view-preview', 'theme', 'language', 'toc', 'toc-close', 'search',
    'toggle-line-numbers', 'toggle-word-wrap', 'font-increase', 'font-decrease', 'new', 'open', 'save',
    'save-as',
  ];

  test('exactly the sixteen editing commands raise it', () => {
    assert.deepEqual(EDITING.filter(raisesInput), EDITING);
    assert.deepEqual(OTHERS.filter(raisesInput), []);
  });

});

describe('shell commands', () => {
  const storage = memoryStorage();
  useStorage(storage);
  after(() => useStorage(null));
  const run = (action) => toolbarActions[action](null);
  const storedPrefs = () => JSON.parse(storage.data.get('scrivlet-prefs'));

  test('the theme button cycles dark, light, sepia, dark and stores each step', () => {
    assert.equal(getState().theme, 'dark');
    for (const theme of ['light', 'sepia', 'dark']) {
      run('theme');
      assert.equal(getState().theme, theme);
      assert.equal(storedPrefs().theme, theme);
    }
  });

  test('view, contents, line-number and wrap commands set their preference', () => {
    const cases = [
      ['view-preview', { viewMode: 'preview' }],
      ['view-editor', { viewMode: 'editor' }],
      ['view-split', { viewMode: 'split' }],
      ['toc', { showToc: true }],
      ['toc', { showToc: false }],
      ['toc', { showToc: true }],
      ['toc-close', { showToc: false }],
      ['toc-close', { showToc: false }],
      ['toggle-line-numbers', { showLineNumbers: false }],
      ['toggle-word-wrap', { wordWrap: false }],
      ['toggle-line-numbers', { showLineNumbers: true }],
      ['toggle-word-wrap', { wordWrap: true }],
    ];
    for (const [action, expected] of cases) {
      run(action);
      const [[field, value]] = Object.entries(expected);
      assert.equal(getState()[field], value, action);
      assert.equal(storedPrefs()[field], value, action);
    }
  });

  test('font size steps by one and stops at the bounds', () => {
    setState({ fontSize: 21 });
    run('font-increase');
    run('font-increase');
    assert.equal(getState().fontSize, 22);
    setState({ fontSize: 13 });
    run('font-decrease');
    run('font-decrease');
    assert.equal(getState().fontSize, 12);
  });

  test('the language button switches to the next locale, stores it and updates the state', () => {
    assert.equal(getLocale(), 'es');
    run('language');
    assert.equal(getLocale(), 'en');
    assert.equal(getState().locale, 'en');
    assert.equal(storage.data.get('scrivlet-locale'), 'en');
    run('language');
    assert.equal(getState().locale, 'es');
  });
});

describe('divider ratio', () => {
  const box = { workspaceLeft: 0, workspaceWidth: 1003, sidebarWidth: 0, dividerWidth: 3 };
  const cases = [
    [{ pointerX: 500 }, 0.5],
    [{ pointerX: 0 }, 0.2],
    [{ pointerX: -40 }, 0.2],
    [{ pointerX: 2000 }, 0.8],
    [{ pointerX: 300 }, 0.3],
    [{ pointerX: 620, sidebarWidth: 240 }, 0.5],
    [{ pointerX: 250, sidebarWidth: 240 }, 0.2],
    [{ pointerX: 560, workspaceLeft: 60 }, 0.5],
  ];
  for (const [geometry, ratio] of cases) {
    test(`${JSON.stringify(geometry)} gives ${ratio}`, () => {
      assert.ok(Math.abs(dividerRatio({ ...box, ...geometry }) - ratio) < 1e-9);
    });
  }

  test('no width to share gives no ratio', () => {
    assert.equal(dividerRatio({ ...box, workspaceWidth: 3, pointerX: 1 }), null);
  });
});
