import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { brokenStorage, freshModule, memoryStorage } from './storage-doubles.js';

const PREFS = 'scrivlet-prefs';
const LOCALE = 'scrivlet-locale';
const DEFAULT_PREFS = {
  viewMode: 'split',
  theme: 'dark',
  showToc: false,
  showLineNumbers: true,
  wordWrap: true,
  fontSize: 14,
};
const FIELDS = [
  'filePath', 'fileName', 'isDirty', 'content', 'viewMode', 'theme', 'showToc', 'showLineNumbers',
  'wordWrap', 'fontSize', 'locale', 'cursorLine', 'cursorCol', 'wordCount', 'charCount', 'lineCount',
  'readingTime',
];

const prefsText = (changes = {}) => JSON.stringify({ ...DEFAULT_PREFS, ...changes });

/** The six preferences and the locale of a record. */
function prefsOf(state) {
  const { viewMode, theme, showToc, showLineNumbers, wordWrap, fontSize, locale } = state;
  return { viewMode, theme, showToc, showLineNumbers, wordWrap, fontSize, locale };
}

/** A new store over `stored`, with the storage log and a listener on every field and on "*". */
async function recordedStore(stored = {}) {
  const storage = memoryStorage(stored);
  const store = await freshModule('store.js', storage);
  const calls = [];
  const record = (label) => (arg, state) => {
    assert.equal(state, store.getState(), 'listeners receive the live record');
    calls.push([label, Array.isArray(arg) ? [...arg] : arg]);
  };
  for (const field of FIELDS) store.subscribe(field, record(field));
  store.subscribe('*', record('*'));
  return { store, storage, calls };
}

describe('clampFontSize', async () => {
  const { clampFontSize } = await freshModule('store.js', memoryStorage());
  const cases = [
    [16, 16], [12, 12], [22, 22], [30, 22], [11, 12], [-5, 12], [0, 12],
    [12.5, 13], [21.5, 22], [16.4, 16], [16.6, 17], [13.49, 13],
    ['16', 16], [' 18 ', 18], ['12.5', 13], ['1e1', 12], ['abc', 14], ['', 14], ['  ', 14], ['16px', 14],
    [NaN, 14], [Infinity, 14], [-Infinity, 14], [null, 14], [undefined, 14], [true, 14], [{}, 14], [[16], 14],
    [20n, 20],
  ];
  for (const [value, expected] of cases) {
    test(`${typeof value} ${String(value)} -> ${expected}`, () => assert.equal(clampFontSize(value), expected));
  }
});

describe('setState: notifications and storage writes', () => {
  // before: patches applied before recording; patches: the calls under test.
  const cases = [
    {
      name: 'fontSize 30 is stored as 22',
      patches: [{ fontSize: 30 }],
      calls: [['fontSize', 22], ['*', ['fontSize']]],
      writes: [[PREFS, prefsText({ fontSize: 22 })]],
    },
    {
      name: 'fontSize 22 after 30 changes nothing, writes nothing, calls nothing',
      before: [{ fontSize: 30 }],
      patches: [{ fontSize: 22 }, { fontSize: 40 }, { fontSize: '22' }],
      calls: [],
      writes: [],
    },
    {
      name: 'fontSize "abc" gives 14',
      before: [{ fontSize: 18 }],
      patches: [{ fontSize: 'abc' }],
      calls: [['fontSize', 14], ['*', ['fontSize']]],
      writes: [[PREFS, prefsText()]],
    },
    {
      name: 'fontSize 12.5 gives 13, NaN gives 14',
      patches: [{ fontSize: 12.5 }, { fontSize: NaN }],
      calls: [['fontSize', 13], ['*', ['fontSize']], ['fontSize', 14], ['*', ['fontSize']]],
      writes: [[PREFS, prefsText({ fontSize: 13 })], [PREFS, prefsText()]],
    },
    {
      name: 'font-size steps past the maximum stop at 22',
      before: [{ fontSize: 21 }],
      patches: [{ fontSize: 22 }, { fontSize: 23 }],
      calls: [['fontSize', 22], ['*', ['fontSize']]],
      writes: [[PREFS, prefsText({ fontSize: 22 })]],
    },
    {
      name: 'a patch whose every value is current calls no listener, wildcard included',
      patches: [{ theme: 'dark', fileName: 'Sin título', isDirty: false, filePath: null, locale: 'es' }],
      calls: [],
      writes: [],
    },
    {
      name: 'only locale: writes the bare code, not the preferences',
      patches: [{ locale: 'en' }],
      calls: [['locale', 'en'], ['*', ['locale']]],
      writes: [[LOCALE, 'en']],
    },
    {
      name: 'theme and fileName: one preference write, patch order, one wildcard call',
      patches: [{ theme: 'light', fileName: 'notes.md' }],
      calls: [['theme', 'light'], ['fileName', 'notes.md'], ['*', ['theme', 'fileName']]],
      writes: [[PREFS, prefsText({ theme: 'light' })]],
    },
    {
      name: 'patch order decides notification order, not field order',
      patches: [{ fileName: 'notes.md', theme: 'light' }],
      calls: [['fileName', 'notes.md'], ['theme', 'light'], ['*', ['fileName', 'theme']]],
      writes: [[PREFS, prefsText({ theme: 'light' })]],
    },
    {
      name: 'several preferences and the locale: one preference write, then the locale',
      patches: [{ locale: 'en', wordWrap: false, showToc: true, viewMode: 'preview' }],
      calls: [
        ['locale', 'en'], ['wordWrap', false], ['showToc', true], ['viewMode', 'preview'],
        ['*', ['locale', 'wordWrap', 'showToc', 'viewMode']],
      ],
      writes: [[PREFS, prefsText({ wordWrap: false, showToc: true, viewMode: 'preview' })], [LOCALE, 'en']],
    },
    {
      name: 'unchanged fields in a patch are skipped',
      patches: [{ theme: 'dark', cursorLine: 4, cursorCol: 1 }],
      calls: [['cursorLine', 4], ['*', ['cursorLine']]],
      writes: [],
    },
    {
      name: 'document fields are not stored',
      patches: [{ content: '# a', isDirty: true, filePath: '/tmp/a.md', wordCount: 1 }],
      calls: [['content', '# a'], ['isDirty', true], ['filePath', '/tmp/a.md'], ['wordCount', 1],
        ['*', ['content', 'isDirty', 'filePath', 'wordCount']]],
      writes: [],
    },
    {
      name: 'values outside a set are stored as given',
      patches: [{ theme: 'neon' }],
      calls: [['theme', 'neon'], ['*', ['theme']]],
      writes: [[PREFS, prefsText({ theme: 'neon' })]],
    },
    {
      name: 'identity: the same value again is skipped, undefined in place of null is a change',
      before: [{ content: 'x' }],
      patches: [{ content: 'x' }, { filePath: null }, { filePath: undefined }],
      calls: [['filePath', undefined], ['*', ['filePath']]],
      writes: [],
    },
  ];

  for (const { name, before = [], patches, calls, writes } of cases) {
    test(name, async () => {
      const recorded = await recordedStore();
      for (const patch of before) recorded.store.setState(patch);
      recorded.calls.length = 0;
      recorded.storage.writes.length = 0;
      for (const patch of patches) assert.equal(recorded.store.setState(patch), undefined);
      assert.deepEqual(recorded.calls, calls);
      assert.deepEqual(recorded.storage.writes, writes);
    });
  }

  test('the preference object holds exactly the six members in their fixed order', async () => {
    const { store, storage } = await recordedStore();
    store.setState({ fontSize: 16, theme: 'sepia' });
    assert.equal(
      storage.data.get(PREFS),
      '{"viewMode":"split","theme":"sepia","showToc":false,"showLineNumbers":true,"wordWrap":true,"fontSize":16}',
    );
  });

  test('storage is written before the first listener runs', async () => {
    const { store, storage } = await recordedStore();
    const seen = [];
    store.subscribe('theme', () => seen.push(storage.data.get(PREFS)));
    store.subscribe('*', () => seen.push(storage.data.get(LOCALE)));
    store.setState({ theme: 'light', locale: 'en' });
    assert.deepEqual(seen, [prefsText({ theme: 'light' }), 'en']);
  });
});

describe('subscribe', () => {
  test('one registration for several keys is called once per changed key', async () => {
    const { store } = await recordedStore();
    const calls = [];
    store.subscribe(['cursorLine', 'cursorCol'], (value) => calls.push(value));
    store.setState({ cursorLine: 3, cursorCol: 7 });
    store.setState({ cursorCol: 8 });
    assert.deepEqual(calls, [3, 7, 8]);
  });

  test('listeners run in registration order and are not added twice for a key', async () => {
    const { store } = await recordedStore();
    const calls = [];
    const first = () => calls.push('first');
    store.subscribe('theme', first);
    store.subscribe('theme', () => calls.push('second'));
    store.subscribe(['theme'], first);
    store.setState({ theme: 'light' });
    assert.deepEqual(calls, ['first', 'second']);
  });

  test('unsubscribing removes the listener from exactly its keys, and twice is harmless', async () => {
    const { store } = await recordedStore();
    const calls = [];
    const listener = (value) => calls.push(value);
    store.subscribe('theme', listener);
    const stopFileName = store.subscribe(['fileName', 'isDirty'], listener);
    const stopAll = store.subscribe('*', listener);
    stopFileName();
    stopFileName();
    stopAll();
    store.setState({ theme: 'light', fileName: 'a.md', isDirty: true });
    assert.deepEqual(calls, ['light']);
  });

  test('a listener subscribed during a pass waits for the next change; one removed is skipped', async () => {
    const { store } = await recordedStore();
    const calls = [];
    let stopLater;
    store.subscribe('theme', () => {
      calls.push('first');
      store.subscribe('theme', () => calls.push('added'));
      stopLater();
    });
    stopLater = store.subscribe('theme', () => calls.push('removed'));
    store.setState({ theme: 'light' });
    assert.deepEqual(calls, ['first']);
  });

  test('a listener must be a function', async () => {
    const { store } = await recordedStore();
    assert.throws(() => store.subscribe('theme', 'refresh'), TypeError);
  });
});

describe('setState inside a listener', () => {
  test('the inner call finishes, writes and notifies before the outer call goes on', async () => {
    const { store, storage, calls } = await recordedStore();
    store.subscribe('theme', (theme) => {
      if (theme === 'light') store.setState({ fileName: 'inner.md' });
    });
    store.subscribe('theme', (theme) => calls.push(['late theme listener', theme]));
    store.setState({ theme: 'light' });
    assert.deepEqual(calls, [
      ['theme', 'light'],
      ['fileName', 'inner.md'],
      ['*', ['fileName']],
      ['late theme listener', 'light'],
      ['*', ['theme']],
    ]);
    assert.deepEqual(storage.writes, [[PREFS, prefsText({ theme: 'light' })]]);
  });

  test('later listeners of the same field read the value the inner call left', async () => {
    const { store, storage, calls } = await recordedStore();
    store.subscribe('theme', (theme) => {
      if (theme === 'light') store.setState({ theme: 'sepia' });
    });
    store.subscribe('theme', (theme) => calls.push(['late theme listener', theme]));
    store.setState({ theme: 'light' });
    assert.deepEqual(calls, [
      ['theme', 'light'],
      ['theme', 'sepia'],
      ['late theme listener', 'sepia'],
      ['*', ['theme']],
      ['late theme listener', 'sepia'],
      ['*', ['theme']],
    ]);
    assert.deepEqual(storage.writes.map(([, text]) => JSON.parse(text).theme), ['light', 'sepia']);
    assert.equal(store.getState().theme, 'sepia');
  });
});

test('a failing listener is logged and the others still run', async (t) => {
  const { store, calls } = await recordedStore();
  const logged = t.mock.method(console, 'error', () => {});
  store.subscribe('theme', () => {
    throw new Error('boom');
  });
  store.subscribe('theme', (theme) => calls.push(['after the failure', theme]));
  store.setState({ theme: 'light' });
  assert.deepEqual(calls, [['theme', 'light'], ['after the failure', 'light'], ['*', ['theme']]]);
  assert.equal(logged.mock.callCount(), 1);
});

describe('storage failures', () => {
  for (const [name, storage] of [
    ['storage that throws', brokenStorage()],
    ['no storage at all', undefined],
  ]) {
    test(`${name}: defaults on start, changes kept in memory, listeners still run`, async () => {
      const store = await freshModule('store.js', storage);
      assert.deepEqual(prefsOf(store.getState()), { ...DEFAULT_PREFS, locale: 'es' });
      const calls = [];
      store.subscribe('*', (changed) => calls.push(changed));
      store.setState({ theme: 'light', locale: 'en' });
      assert.equal(store.getState().theme, 'light');
      assert.equal(store.getState().locale, 'en');
      assert.deepEqual(calls, [['theme', 'locale']]);
    });
  }

  test('a full storage (writes refused, reads fine) keeps the restored values', async () => {
    const storage = memoryStorage({ [PREFS]: prefsText({ theme: 'sepia' }) });
    storage.setItem = () => {
      throw new Error('QuotaExceededError');
    };
    const store = await freshModule('store.js', storage);
    store.setState({ fontSize: 20 });
    assert.equal(store.getState().theme, 'sepia');
    assert.equal(store.getState().fontSize, 20);
  });
});

describe('restoring on start', () => {
  const defaults = (changes = {}) => ({ ...DEFAULT_PREFS, locale: 'es', ...changes });
  const cases = [
    ['nothing stored', {}, defaults()],
    ['invalid JSON', { [PREFS]: '{"theme":' }, defaults()],
    ...['null', 'false', '0', '""', '42', '"split"', '[1,2]', 'true', '{}'].map((text) => [
      `stored ${text}`,
      { [PREFS]: text },
      defaults(),
    ]),
    ['fontSize 40 starts at 22', { [PREFS]: '{"fontSize":40}' }, defaults({ fontSize: 22 })],
    ['fontSize as text', { [PREFS]: '{"fontSize":"16"}' }, defaults({ fontSize: 16 })],
    ['fontSize 12.5', { [PREFS]: '{"fontSize":12.5}' }, defaults({ fontSize: 13 })],
    ['fontSize not numeric', { [PREFS]: '{"fontSize":"big"}' }, defaults()],
    ['fontSize null', { [PREFS]: '{"fontSize":null}' }, defaults()],
    [
      'theme and view mode outside their sets enter unchanged',
      { [PREFS]: '{"theme":"neon","viewMode":"grid"}' },
      defaults({ theme: 'neon', viewMode: 'grid' }),
    ],
    ['empty theme and view mode', { [PREFS]: '{"theme":"","viewMode":""}' }, defaults()],
    [
      'switches stored off and on',
      { [PREFS]: '{"showToc":true,"showLineNumbers":false,"wordWrap":false}' },
      defaults({ showToc: true, showLineNumbers: false, wordWrap: false }),
    ],
    ['null switches', { [PREFS]: '{"showToc":null,"showLineNumbers":null,"wordWrap":null}' }, defaults()],
    [
      'a full object and the locale',
      { [PREFS]: prefsText({ viewMode: 'editor', theme: 'light', fontSize: 18 }), [LOCALE]: 'en' },
      defaults({ viewMode: 'editor', theme: 'light', fontSize: 18, locale: 'en' }),
    ],
    ['locale fr', { [LOCALE]: 'fr' }, defaults()],
    ['locale EN in capitals', { [LOCALE]: 'EN' }, defaults()],
    ['locale stored as JSON', { [LOCALE]: '"en"' }, defaults()],
  ];

  for (const [name, stored, expected] of cases) {
    test(name, async () => {
      const storage = memoryStorage(stored);
      const store = await freshModule('store.js', storage);
      assert.deepEqual(prefsOf(store.getState()), expected);
      assert.deepEqual(storage.writes, [], 'restoring never writes');
    });
  }

  test('the document, caret and counts start at their initial values', async () => {
    const store = await freshModule('store.js', memoryStorage());
    const state = store.getState();
    assert.deepEqual(Object.keys(state).sort(), [...FIELDS].sort());
    assert.deepEqual(
      [state.filePath, state.fileName, state.isDirty, state.content, state.cursorLine, state.cursorCol],
      [null, 'Sin título', false, '', 1, 1],
    );
    assert.deepEqual([state.wordCount, state.charCount, state.lineCount, state.readingTime], [0, 0, 0, 0]);
  });

  test('getState hands out the live record', async () => {
    const store = await freshModule('store.js', memoryStorage());
    const state = store.getState();
    store.setState({ isDirty: true });
    assert.equal(store.getState(), state);
    assert.equal(state.isDirty, true);
  });

  test('a stored fontSize 40 stays stored until a preference changes', async () => {
    const storage = memoryStorage({ [PREFS]: '{"fontSize":40}' });
    const store = await freshModule('store.js', storage);
    store.setState({ fileName: 'a.md', locale: 'en' });
    assert.equal(storage.data.get(PREFS), '{"fontSize":40}');
    store.setState({ wordWrap: false });
    assert.equal(storage.data.get(PREFS), prefsText({ wordWrap: false, fontSize: 22 }));
  });
});
