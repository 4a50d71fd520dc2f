import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { baseName, stripExtension } from '../../ui/core/file-names.js';
import { exportBaseName, exportTitle } from '../../ui/export/naming.js';

describe('names from paths', () => {
  const bases = [
    ['/home/ana/notes.md', 'notes.md'],
    ['C:\\Users\\ana\\notes.md', 'notes.md'],
    ['dir/sub\\mixed.txt', 'mixed.txt'],
    ['plain', 'plain'],
    ['/trailing/', ''],
    ['', ''],
    [null, ''],
    [undefined, ''],
  ];
  for (const [path, name] of bases) {
    test(`baseName ${JSON.stringify(path)}`, () => assert.equal(baseName(path), name));
  }

  const stems = [
    ['notes.md', 'notes'],
    ['archive.tar.gz', 'archive.tar'],
    ['report.final.md', 'report.final'],
    ['.md', ''],
    ['README', 'README'],
    ['ends.', 'ends.'],
    ['Sin título', 'Sin título'],
    ['', ''],
  ];
  for (const [name, stem] of stems) {
    test(`stripExtension ${JSON.stringify(name)}`, () => assert.equal(stripExtension(name), stem));
  }
});

describe('exportBaseName', () => {
  const cases = [
    ['notes.md', 'notes'],
    ['report.final.md', 'report.final'],
    ['.md', 'documento'],
    ['', 'documento'],
    [undefined, 'documento'],
    ['Sin título', 'Sin título'],
  ];
  for (const [fileName, base] of cases) {
    test(`${JSON.stringify(fileName)} -> ${base}`, () => assert.equal(exportBaseName(fileName ?? ''), base));
  }

  test('reads the active document name by default', () => {
    assert.equal(exportBaseName(), 'Sin título');
  });
});

describe('exportTitle', () => {
  // [what, text, fileName, title]
  const cases = [
    ['first level-1 heading line', '# My Doc\n\n# Second', 'notes.md', 'My Doc'],
    ['surrounding whitespace removed', '   #   Spaced out   \n', 'notes.md', 'Spaced out'],
    ['later level-1 heading', 'intro\n## Sub\n# Main', 'notes.md', 'Main'],
    ['only "#" takes the next non-blank line', '#\n\n  Next line\n', 'notes.md', 'Next line'],
    ['inline markup stays as typed', '# **Bold** title', 'notes.md', '**Bold** title'],
    ['inside a fenced block', '```sh\n# comment\n```\n# Real', 'notes.md', 'comment'],
    ['level 2 is not a title', '## Sub', 'notes.md', 'notes'],
    ['no space after "#"', '#Tag', 'notes.md', 'notes'],
    ['setext heading not counted', 'Title\n=====', 'notes.md', 'notes'],
    ['"#" with only spaces after it', '#   ', 'notes.md', 'notes'],
    ['name without extension', 'text', 'report.final.md', 'report.final'],
    ['name that is only an extension', 'text', '.md', 'Fallback'],
    ['empty name', 'text', '', 'Fallback'],
    ['empty document', '', 'Sin título', 'Sin título'],
  ];
  for (const [what, text, fileName, title] of cases) {
    test(what, () => assert.equal(exportTitle(text, 'Fallback', fileName), title));
  }

  test('reads the active document name by default', () => {
    assert.equal(exportTitle('no heading', 'Untitled'), 'Sin título');
  });
});
