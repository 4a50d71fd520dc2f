import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { brokenStorage, freshModule, memoryStorage } from './storage-doubles.js';
import es from '../../ui/core/strings/es.js';
import en from '../../ui/core/strings/en.js';

const LOCALE = 'scrivlet-locale';

/** [dotted key, text] for every text of a table, in table order. */
function texts(table, prefix = '') {
  return Object.entries(table).flatMap(([name, node]) =>
    typeof node === 'string' ? [[prefix + name, node]] : texts(node, `${prefix}${name}.`),
  );
}

const placeholdersOf = (text) => [...text.matchAll(/\{(\w+)\}/g)].map(([, name]) => name).sort();

describe('string tables', () => {
  test('both tables hold the same keys in the same order', () => {
    assert.deepEqual(
      texts(en).map(([key]) => key),
      texts(es).map(([key]) => key),
    );
  });

  test('every entry is a non-empty text with the same placeholders in both languages', () => {
    const english = new Map(texts(en));
    for (const [key, spanish] of texts(es)) {
      assert.ok(spanish.length > 0 && english.get(key).length > 0, key);
      assert.deepEqual(placeholdersOf(english.get(key)), placeholdersOf(spanish), key);
    }
  });

  test('the groups, in table order', () => {
    assert.deepEqual(Object.keys(es), [
      'toolbar', 'statusbar', 'search', 'preview', 'toc', 'export', 'editor', 'placeholders', 'file', 'recents', 'tabs',
      'toast', 'dragdrop', 'shortcuts', 'links',
    ]);
    assert.equal(texts(es).length, 115);
  });

  test('the tables cannot be changed at run time', async () => {
    const { STRING_TABLES, LOCALES } = await freshModule('i18n.js', memoryStorage());
    assert.deepEqual(LOCALES, ['es', 'en']);
    assert.ok(Object.isFrozen(STRING_TABLES.en.shortcuts.actions));
    assert.throws(() => {
      STRING_TABLES.es.toolbar.new = 'x';
    }, TypeError);
  });
});

describe('translate', async () => {
  const { translate } = await freshModule('i18n.js', memoryStorage());
  const cases = [
    ['toolbar.new', undefined, 'Nuevo (Ctrl+N)'],
    ['shortcuts.categories.file', undefined, 'Archivo'],
    ['shortcuts.actions.autoList', undefined, 'Auto-continuar lista'],
    ['tabs.maxReached', { max: 20 }, 'Máximo 20 pestañas abiertas'],
    ['toast.savedAs', { name: 'notes.md' }, 'Guardado como notes.md'],
    ['toast.saveFailed', {}, 'Error al guardar: '],
    ['toast.saveFailed', { error: null }, 'Error al guardar: '],
    ['toast.saveFailed', { error: undefined }, 'Error al guardar: '],
    ['toast.saveFailed', undefined, 'Error al guardar: {error}'],
    ['toast.saveFailed', { error: 0 }, 'Error al guardar: 0'],
    ['toast.saveFailed', { error: false }, 'Error al guardar: false'],
    ['toast.saveFailed', { error: new Error('disk full') }, 'Error al guardar: Error: disk full'],
    ['toast.opened', { name: '$& $1 {name}.md' }, 'Archivo abierto: $& $1 {name}.md'],
    ['toast.exported', { ext: 'HTML', name: 'unused' }, 'Exportado como HTML'],
    ['toolbar.new', { name: 'x' }, 'Nuevo (Ctrl+N)'],
    ['toolbar', undefined, 'toolbar'],
    ['shortcuts.categories', undefined, 'shortcuts.categories'],
    ['missing.key', undefined, 'missing.key'],
    ['toolbar.new.deeper', undefined, 'toolbar.new.deeper'],
    ['toolbar.', undefined, 'toolbar.'],
    ['', undefined, ''],
    ['toolbar.constructor', undefined, 'toolbar.constructor'],
    ['__proto__', undefined, '__proto__'],
    ['toString', undefined, 'toString'],
  ];
  for (const [key, params, expected] of cases) {
    test(`${JSON.stringify(key)} ${params ? JSON.stringify(params) : ''} -> ${JSON.stringify(expected)}`, () => {
      assert.equal(translate(key, params), expected);
    });
  }

  test('a parameter record that inherits a name does not fill it', () => {
    assert.equal(translate('toast.savedAs', Object.create({ name: 'inherited' })), 'Guardado como ');
  });
});

describe('translateWith: fallback and placeholder rules', async () => {
  const { translateWith } = await freshModule('i18n.js', memoryStorage());
  const tables = {
    es: { a: { only: 'solo en español', both: 'ambos', group: { x: 'x' } }, braces: '{a-b} { x } {} {ok_1}' },
    en: { a: { both: 'both', only: { nested: 'a group where es has a text' } }, enOnly: 'english' },
  };
  const cases = [
    ['en', 'a.both', undefined, 'both'],
    ['en', 'a.group.x', undefined, 'x'],
    ['en', 'enOnly', undefined, 'english'],
    ['es', 'enOnly', undefined, 'enOnly'],
    ['en', 'a.only', undefined, 'a.only'],
    ['en', 'braces', { 'a-b': 1, ' x ': 2, '': 3, ok_1: 'fine' }, '{a-b} { x } {} fine'],
    ['fr', 'a.both', undefined, 'ambos'],
  ];
  for (const [locale, key, params, expected] of cases) {
    test(`${locale} ${key} -> ${expected}`, () => assert.equal(translateWith(tables, locale, key, params), expected));
  }
});

describe('locale', () => {
  const startCases = [
    ['nothing stored', {}, 'es'],
    ['"en" stored', { [LOCALE]: 'en' }, 'en'],
    ['"es" stored', { [LOCALE]: 'es' }, 'es'],
    ['"EN" in capitals', { [LOCALE]: 'EN' }, 'es'],
    ['"fr"', { [LOCALE]: 'fr' }, 'es'],
    ['"en" with a space', { [LOCALE]: 'en ' }, 'es'],
    ['"constructor"', { [LOCALE]: 'constructor' }, 'es'],
  ];
  for (const [name, stored, expected] of startCases) {
    test(`starts in "${expected}" with ${name}`, async () => {
      const storage = memoryStorage(stored);
      const i18n = await freshModule('i18n.js', storage);
      assert.equal(i18n.getLocale(), expected);
      assert.deepEqual(storage.writes, []);
    });
  }

  test('starts in "es" when storage cannot be read', async () => {
    const i18n = await freshModule('i18n.js', brokenStorage());
    assert.equal(i18n.getLocale(), 'es');
  });

  test('the store and the localisation read the stored locale alike', async () => {
    for (const stored of ['en', 'EN', 'fr', null]) {
      const entries = stored === null ? {} : { [LOCALE]: stored };
      const i18n = await freshModule('i18n.js', memoryStorage(entries));
      const store = await freshModule('store.js', memoryStorage(entries));
      assert.equal(store.getState().locale, i18n.getLocale(), String(stored));
    }
  });

  test('setLocale switches, stores the bare code and translates in English (no DOM needed)', async () => {
    const storage = memoryStorage();
    const i18n = await freshModule('i18n.js', storage);
    i18n.setLocale('en');
    assert.equal(i18n.getLocale(), 'en');
    assert.deepEqual(storage.writes, [[LOCALE, 'en']]);
    assert.equal(i18n.translate('tabs.maxReached', { max: 20 }), 'Maximum 20 open tabs reached');
    assert.equal(i18n.translate('editor.placeholder'), 'Write Markdown here...');
  });

  test('setLocale with an unknown or the active code changes nothing and writes nothing', async () => {
    const storage = memoryStorage({ [LOCALE]: 'en' });
    const i18n = await freshModule('i18n.js', storage);
    for (const code of ['fr', 'en', 'EN', '', null, undefined, 'constructor', 'toString']) i18n.setLocale(code);
    assert.equal(i18n.getLocale(), 'en');
    assert.deepEqual(storage.writes, []);
  });

  test('a failed write keeps the new locale for the running page', async () => {
    const i18n = await freshModule('i18n.js', brokenStorage());
    i18n.setLocale('en');
    assert.equal(i18n.getLocale(), 'en');
    assert.equal(i18n.translate('file.untitled'), 'Untitled');
  });
});
