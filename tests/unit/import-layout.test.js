// Imports under ui/ run one way: each folder may import only the folders below it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join, posix, relative, resolve } from 'node:path';

const UI_DIR = resolve(import.meta.dirname, '../../ui');

// Folder (or the composition root) -> the folders of ours it may import besides itself.
const MAY_IMPORT = {
  core: [],
  render: ['core'],
  editor: ['core'],
  bridge: ['core'],
  // The preview's own tree carries its stylesheet, taken in as text.
  preview: ['core', 'render', 'styles'],
  documents: ['core', 'bridge', 'editor'],
  // The Word packager is a third-party script kept in vendor/.
  export: ['core', 'bridge', 'render', 'vendor'],
  shell: ['core', 'render', 'editor', 'bridge', 'preview', 'documents', 'export'],
  'main.js': ['shell'],
};

// Third-party files: not held to the table themselves.
const UNCHECKED = new Set(['vendor', 'public', 'styles']);

/** The folder of a path relative to ui/ ("main.js" for the root module). */
function layerOf(pathInUi) {
  return pathInUi.split('/')[0];
}

const IMPORT_PATTERNS = [
  // import x from '…', import { a,\n b } from '…', export { x } from '…', export * from '…'
  /(?:^|[\n;])\s*(?:import|export)\s[^;'"`]*?\bfrom\s*(['"])([^'"]+)\1/g,
  // import '…' (for its effects)
  /(?:^|[\n;])\s*import\s*(['"])([^'"]+)\1/g,
  // import('…')
  /\bimport\(\s*(['"`])([^'"`]+)\1\s*\)/g,
];

/** Every module specifier a source text imports, statically or dynamically. */
function importSpecifiers(source) {
  const found = [];
  for (const pattern of IMPORT_PATTERNS) {
    for (const match of source.matchAll(pattern)) found.push(match[2]);
  }
  return found;
}

/**
 * Why `fromPath` (relative to ui/) may not import `specifier`, or null when it may.
 * Package names (bare specifiers) are always allowed.
 */
function importViolation(fromPath, specifier) {
  if (!specifier.startsWith('.') && !specifier.startsWith('/')) return null;
  const target = specifier.startsWith('/')
    ? posix.normalize(specifier.slice(1))
    : posix.normalize(posix.join(posix.dirname(fromPath), specifier));
  if (target.startsWith('..')) return `${fromPath} imports ${specifier}, outside ui/`;
  const from = layerOf(fromPath);
  const to = layerOf(target.split('?')[0]);
  if (!Object.hasOwn(MAY_IMPORT, from)) return `${fromPath} is in ${from}/, a folder the layout does not know`;
  if (from === to) return null;
  if (MAY_IMPORT[from].includes(to)) return null;
  return `${fromPath} imports ${specifier}: ${from} may import only ${MAY_IMPORT[from].join(', ') || 'nothing of ours'}`;
}

async function modulesUnder(dir) {
  const found = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    const inUi = relative(UI_DIR, path).split('\\').join('/');
    if (entry.isDirectory()) {
      if (!UNCHECKED.has(inUi)) found.push(...(await modulesUnder(path)));
    } else if (/\.m?js$/.test(entry.name)) {
      found.push(inUi);
    }
  }
  return found;
}

test('the rule itself: allowed and forbidden imports', () => {
  const cases = [
    ['main.js', './shell/start.js', true],
    ['main.js', './editor/keys.js', false],
    ['shell/start.js', '../preview/preview.js', true],
    ['shell/start.js', '../documents/tabs.js', true],
    ['preview/preview.js', '../render/render-service.js', true],
    ['preview/preview.js', '../editor/find-panel.js', false],
    ['editor/find-panel.js', '../preview/find-marks.js', false],
    ['editor/keys.js', './text-lines.js', true],
    ['editor/keys.js', '@codemirror/view', true],
    ['core/store.js', '../shell/toolbar.js', false],
    ['render/markdown.js', '../core/escape-html.js', true],
    ['render/markdown.js', '/preview/toc.js', false],
    ['documents/tabs.js', '../editor/editor-surface.js', true],
    ['documents/tabs.js', '../shell/toolbar.js', false],
    ['export/word.js', '../vendor/jszip.js', true],
    ['export/word.js', '../preview/preview.js', false],
    ['editor/x.js', '../../tests/unit/helper.js', false],
    ['gadgets/x.js', '../core/store.js', false],
  ];
  for (const [from, specifier, allowed] of cases) {
    assert.equal(importViolation(from, specifier) === null, allowed, `${from} -> ${specifier}`);
  }
});

test('the import finder sees static, multi-line, re-exported and dynamic imports', () => {
  const source = [
    "import { a } from './a.js';",
    'import {',
    '  b,',
    '  c,',
    "} from '../b.js';",
    "export { d } from './d.js';",
    "import './effects.js';",
    "const m = await import('../m.js');",
    "const text = 'imports from nowhere';",
  ].join('\n');
  assert.deepEqual(importSpecifiers(source).sort(), ['../b.js', '../m.js', './a.js', './d.js', './effects.js']);
});

test('every import under ui/ follows the layout', async () => {
  const modules = await modulesUnder(UI_DIR);
  assert.ok(modules.includes('main.js') && modules.some((m) => m.startsWith('shell/')), 'the scan found the modules');
  const violations = [];
  for (const module of modules) {
    const source = await readFile(join(UI_DIR, module), 'utf8');
    for (const specifier of importSpecifiers(source)) {
      const violation = importViolation(module, specifier);
      if (violation) violations.push(violation);
    }
  }
  assert.deepEqual(violations, []);
});

test('the composition root imports only the shell', async () => {
  const source = await readFile(join(UI_DIR, 'main.js'), 'utf8');
  const specifiers = importSpecifiers(source);
  assert.ok(specifiers.length > 0);
  for (const specifier of specifiers) assert.match(specifier, /^\.\/shell\//);
});
