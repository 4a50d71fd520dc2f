import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage } from './storage-doubles.js';
import { useStorage } from '../../ui/core/storage.js';
import { MAX_RECENTS, addRecent, clearRecents, loadRecents } from '../../ui/documents/recents.js';
import { isMarkdownPath, isRelativeAddress, resolveAgainstDocument } from '../../ui/documents/document-paths.js';
import { defaultSaveName } from '../../ui/documents/file-commands.js';

describe('links and images resolved against the document', () => {
  const DOC = '/home/ana/notes/plan.md';
  const cases = [
    ['other.md', '/home/ana/notes/other.md'],
    ['./other.md#part', '/home/ana/notes/other.md'],
    ['sub/deep.markdown?x=1', '/home/ana/notes/sub/deep.markdown'],
    ['../shared/a%20b.png', '/home/ana/shared/a b.png'],
    ['../../../../etc/passwd', '/etc/passwd'],
    ['100%.md', '/home/ana/notes/100%.md'],
    ['img/', '/home/ana/notes/img'],
  ];
  for (const [href, expected] of cases) {
    test(`${href} -> ${expected}`, () => assert.equal(resolveAgainstDocument(DOC, href), expected));
  }
  test('nothing resolves without a document path or for a non-relative address', () => {
    for (const href of ['#top', '/abs.md', '//host/x.md', 'https://example.com/a.md', 'mailto:a@b.c', 'file:///x.md', 'C:/x.md', '']) {
      assert.equal(isRelativeAddress(href), false, href);
      assert.equal(resolveAgainstDocument(DOC, href), null, href);
    }
    assert.equal(resolveAgainstDocument(DOC, '?q'), null, 'a query alone names no file');
    assert.equal(resolveAgainstDocument(null, 'other.md'), null);
    assert.equal(resolveAgainstDocument('relative.md', 'other.md'), null);
  });
  test('the Markdown files a link may open', () => {
    for (const path of ['/a.md', '/a.MARKDOWN', '/a.mdown', '/a.mkd', '/a.txt']) assert.equal(isMarkdownPath(path), true, path);
    for (const path of ['/a.html', '/a.md.png', '/a', '/index.htm']) assert.equal(isMarkdownPath(path), false, path);
  });
});

describe('recent files', () => {
  const storage = memoryStorage();
  useStorage(storage);
  after(() => useStorage(null));

  test('newest first, no duplicates, at most ten; the name falls back to the path', () => {
    clearRecents();
    for (let i = 1; i <= 11; i++) addRecent(`/d/${i}.md`, `${i}.md`, i);
    addRecent('/d/5.md', '', 100);
    addRecent('', 'ignored.md', 101);
    const list = loadRecents();
    assert.equal(list.length, MAX_RECENTS);
    assert.deepEqual(list[0], { path: '/d/5.md', name: '/d/5.md', timestamp: 100 });
    assert.deepEqual(list.map((entry) => entry.path).slice(1), ['/d/11.md', '/d/10.md', '/d/9.md', '/d/8.md', '/d/7.md', '/d/6.md', '/d/4.md', '/d/3.md', '/d/2.md']);
    assert.deepEqual(Object.keys(list[1]), ['path', 'name', 'timestamp']);
  });

  test('anything unreadable in storage gives an empty list', () => {
    for (const stored of ['', 'not json', '{"path":"/a"}', '7', 'null']) {
      storage.setItem('scrivlet-recents', stored);
      assert.deepEqual(loadRecents(), [], stored);
    }
  });
});

describe('the name Save As proposes', () => {
  const cases = [
    [{ fileName: 'notes.md', filePath: '/a/notes.md' }, 'notes.md'],
    [{ fileName: 'report.markdown', filePath: null }, 'report.md'],
    [{ fileName: 'Sin título', filePath: null }, 'Sin título.md'],
    [{ fileName: '', filePath: '/a/archive.tar.gz' }, 'archive.tar.md'],
    [{ fileName: '.md', filePath: null }, 'documento.md'],
    [{ fileName: '', filePath: null }, 'documento.md'],
  ];
  for (const [state, expected] of cases) {
    test(`${JSON.stringify(state)} -> ${expected}`, () => assert.equal(defaultSaveName(state), expected));
  }
});
