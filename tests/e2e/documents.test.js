// Documents in the real program: tabs, file commands through the (answered) system dialogs,
// recent files, links and images in the preview, files changed on disk, closing with unsaved work.
import { after, before, beforeEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { chmod, copyFile, mkdir, readFile, unlink, utimes, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

import { createDialogSeam, launchWithDialogs } from './harness/dialog-seam.js';

const ICON = fileURLToPath(new URL('../../ui/public/favicon.png', import.meta.url));

const tabNames = (app) => app.execute(() => [...document.querySelectorAll('#tab-bar .tab-name')].map((n) => n.textContent));
const activeName = (app) => app.execute(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent);
const toasts = (app) => app.execute(() => [...document.querySelectorAll('.toast')].map((t) => t.textContent));
const editorText = (app) => app.execute(() => document.getElementById('editor').value);

async function waitForDialogs(dialogs, count) {
  const deadline = Date.now() + 5000;
  while ((await dialogs.shown()).length < count && Date.now() < deadline) await sleep(50);
  return dialogs.shown();
}

describe('documents and files', () => {
  let app;
  let dialogs;
  let folder;
  let close;
  before(async () => {
    ({ app, dialogs, folder, close } = await launchWithDialogs('scrivlet-docs-'));
  });
  after(() => close?.());

  // Every test starts from one clean untitled tab, no notifications and no recent files.
  beforeEach(async () => {
    await dialogs.clear();
    await app.execute(async () => {
      localStorage.removeItem('scrivlet-recents');
      document.querySelectorAll('.toast').forEach((t) => t.remove());
    });
    await dialogs.answer(...Array(25).fill('yes'));
    for (let i = 0; i < 25 && (await app.execute(() => document.querySelectorAll('#tab-bar .tab').length)) > 1; i++) {
      await app.pressChord(['Control', 'w']);
      await sleep(30);
    }
    await app.pressChord(['Control', 'w']);
    await app.waitFor(() => document.querySelectorAll('#tab-bar .tab').length === 1 && !document.querySelector('.tab.dirty'));
    await dialogs.clear();
    await app.execute(() => document.querySelectorAll('.toast').forEach((t) => t.remove()));
  });

  const openByDialog = async (path) => {
    await dialogs.answer(path);
    await app.click('[data-action="open"]');
  };
  const typeInEditor = async (text) => {
    await app.execute(() => document.getElementById('editor').focus());
    await app.typeKeys(text);
  };

  test('opens by dialog and by "file-open"; a path already open only activates its tab', async () => {
    const file = join(folder, 'notes.md');
    await writeFile(file, Buffer.from('\ufeff# Notas\r\nuno\r\n', 'utf8'));
    await openByDialog(file);
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === 'notes.md');
    assert.equal(await editorText(app), '# Notas\nuno\n');
    assert.deepEqual(await tabNames(app), ['Sin título', 'notes.md']);
    await app.waitFor(() => document.getElementById('status-words').textContent === '3 palabras', {
      message: 'the statistics of the opened file were not published',
    });
    assert.deepEqual(await toasts(app), ['Archivo abierto: notes.md']);
    // Back to the first tab, then the host sends the same path: its tab comes forward, nothing is
    // read, shown or recorded.
    await app.click('#tab-bar .tab:first-child');
    await app.execute(() => {
      document.querySelectorAll('.toast').forEach((t) => t.remove());
      localStorage.setItem('scrivlet-recents', '[]');
    });
    const send = (path) =>
      app.execute((payload) => {
        const detail = JSON.stringify({ name: 'file-open', payload });
        document.dispatchEvent(new CustomEvent('scrivlet-host-event', { detail }));
      }, path);
    await send(file);
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === 'notes.md');
    assert.equal(await editorText(app), '# Notas\nuno\n');
    assert.deepEqual(await tabNames(app), ['Sin título', 'notes.md']);
    assert.equal(await app.execute(() => localStorage.getItem('scrivlet-recents')), '[]');
    await send('');
    await sleep(200);
    assert.deepEqual(await toasts(app), []);
    // Cancelling the dialog only says so.
    await dialogs.answer('cancel');
    await app.click('[data-action="open"]');
    await app.waitFor(() => document.querySelector('.toast')?.textContent === 'Apertura cancelada');
  });

  test('a file found to be binary past its first parts opens nothing and leaves the editor as it was', async () => {
    // The host sends the text as it reads it: a NUL byte a megabyte in comes after parts went out.
    const file = join(folder, 'late-nul.md');
    await writeFile(file, `${'# a\n\ntext line\n'.repeat(80_000)}\0tail`);
    await typeInEditor('kept');
    await openByDialog(file);
    await app.waitFor(() => document.querySelector('.toast')?.textContent.startsWith('Error al abrir: '));
    assert.deepEqual(await toasts(app), [
      `Error al abrir: failed to open file at path: ${file} with error: the file holds binary data, not text`,
    ]);
    assert.deepEqual(await tabNames(app), ['Sin título']);
    assert.equal(await editorText(app), 'kept');
  });

  test('refuses the 21st tab with the tab-limit error', async () => {
    for (let i = 0; i < 19; i++) await app.click('[data-action="new"]');
    await app.waitFor(() => document.querySelectorAll('#tab-bar .tab').length === 20);
    await app.execute(() => document.querySelectorAll('.toast').forEach((t) => t.remove()));
    await writeFile(join(folder, 'twenty-first.md'), '# 21');
    await openByDialog(join(folder, 'twenty-first.md'));
    await app.waitFor(() => document.querySelector('.toast'));
    assert.deepEqual(await toasts(app), ['Máximo 20 pestañas abiertas']);
    assert.equal(await app.execute(() => document.querySelectorAll('#tab-bar .tab').length), 20);
    assert.equal(await app.execute(() => localStorage.getItem('scrivlet-recents')), null);
  });

  test('switching tabs restores text, scroll offset, selection and undo history', async () => {
    const long = Array.from({ length: 300 }, (_, i) => `línea ${i + 1}`).join('\n');
    await app.execute((text) => {
      document.getElementById('editor').value = text;
    }, long);
    await app.execute(() => {
      const editor = document.getElementById('editor');
      editor.scrollTop = 1500;
      editor.setSelectionRange(40, 52);
    });
    const before = await app.execute(() => {
      const e = document.getElementById('editor');
      return { scroll: e.scrollTop, start: e.selectionStart, end: e.selectionEnd };
    });
    await app.click('[data-action="new"]');
    await typeInEditor('second');
    await app.click('#tab-bar .tab:first-child');
    await sleep(100);
    const after = await app.execute(() => {
      const e = document.getElementById('editor');
      return { scroll: e.scrollTop, start: e.selectionStart, end: e.selectionEnd, text: e.value };
    });
    assert.deepEqual({ scroll: after.scroll, start: after.start, end: after.end }, before);
    assert.equal(after.text, long);
    assert.equal(await app.execute(() => document.querySelector('#tab-bar .tab.active').classList.contains('dirty')), true);
    // Undo here never brings in the other tab's text; in the other tab it removes what was typed.
    await app.execute(() => document.getElementById('editor').focus());
    await app.pressChord(['Control', 'z']);
    assert.equal(await editorText(app), long);
    await app.pressChord(['Control', 'Tab']);
    await app.waitFor(() => document.getElementById('editor').value === 'second');
    await app.execute(() => document.getElementById('editor').focus());
    for (let i = 0; i < 6; i++) await app.pressChord(['Control', 'z']);
    assert.equal(await editorText(app), '');
  });

  test('closing a dirty tab asks; "No" keeps it open and active', async () => {
    await typeInEditor('keep me');
    await app.click('[data-action="new"]');
    await dialogs.answer('no');
    await app.click('#tab-bar .tab:first-child .tab-close');
    const shown = await waitForDialogs(dialogs, 1);
    assert.deepEqual(shown, [{ dialog: 'question', title: 'Scrivlet', message: '¿Descartar cambios actuales?', kind: 'warning' }]);
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active') === document.querySelector('#tab-bar .tab:first-child'));
    assert.equal(await editorText(app), 'keep me');
    assert.equal(await app.execute(() => document.querySelectorAll('#tab-bar .tab').length), 2);
  });

  test('Save As suggests "Sin título.md", writes LF without a mark, renames the tab and records the path', async () => {
    await app.execute(() => {
      document.getElementById('editor').value = 'a\r\nb\rc';
    });
    await typeInEditor('!');
    const target = join(folder, 'plan');
    await dialogs.answer(target);
    await app.click('[data-action="save-as"]');
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === 'plan.md');
    assert.deepEqual((await dialogs.shown())[0], { dialog: 'save', proposed: 'Sin título.md' });
    const written = await readFile(`${target}.md`);
    assert.equal(written.toString('utf8'), '!a\nb\nc');
    assert.notEqual(written[0], 0xef);
    assert.equal(await app.execute(() => document.querySelector('#tab-bar .tab.active').classList.contains('dirty')), false);
    assert.equal(await app.execute(() => document.title), 'plan.md — Scrivlet');
    const recents = await app.execute(() => JSON.parse(localStorage.getItem('scrivlet-recents')));
    assert.equal(recents[0].path, `${target}.md`);
    assert.equal(recents[0].name, 'plan.md');
    assert.deepEqual(await toasts(app), ['Guardado como plan.md']);
  });

  test('Save writes a large document exactly, its text posted apart from the request', async () => {
    const path = join(folder, 'large.md');
    // Several posted parts, with characters of every width where they are cut.
    const text = '# Grande\n\nUna línea con acentos, 😀 y `código`.\n'.repeat(40000);
    await writeFile(path, 'old');
    await openByDialog(path);
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === 'large.md');
    await app.setEditorText(text);
    await typeInEditor('!');
    await app.click('[data-action="save"]');
    await app.waitFor(() => !document.querySelector('#tab-bar .tab.active').classList.contains('dirty'));
    assert.equal(await readFile(path, 'utf8'), `!${text}`);
    await app.pressChord(['Control', 'w']);
  });

  test('Save sends only what changed since the text read or saved; without the host\'s copy, the whole text', async () => {
    const path = join(folder, 'edited.md');
    const text = 'Línea con 😀 y acentos.\n'.repeat(8000);
    await writeFile(path, text);
    await openByDialog(path);
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === 'edited.md');
    // Counts the texts posted apart: a whole text this large goes so, an edit of it does not.
    await app.execute(() => {
      window.postedParts = 0;
      const fetchAny = window.fetch;
      window.fetch = (url, init) => {
        if (String(url).startsWith('/.bridge-text/')) window.postedParts += 1;
        return fetchAny(url, init);
      };
    });
    const save = async (expected) => {
      await app.click('[data-action="save"]');
      await app.waitFor(() => !document.querySelector('#tab-bar .tab.active').classList.contains('dirty'));
      assert.equal(await readFile(path, 'utf8'), expected);
    };
    await app.execute(() => document.getElementById('editor').setSelectionRange(10, 10));
    await typeInEditor('!');
    const once = `${text.slice(0, 10)}!${text.slice(10)}`;
    await save(once);
    await typeInEditor('?');
    const twice = `${text.slice(0, 10)}!?${text.slice(10)}`;
    await save(twice);
    assert.equal(await app.execute(() => window.postedParts), 0);
    // The host forgets its copies of documents not open; the page still has its own.
    await app.execute(() => window.scrivletHost.call('setOpenDocuments', { paths: [] }));
    await typeInEditor('¡');
    await save(`${text.slice(0, 10)}!?¡${text.slice(10)}`);
    assert.ok((await app.execute(() => window.postedParts)) > 0, 'the whole text went');
    await app.pressChord(['Control', 'w']);
  });

  test('the eleventh path pushes the oldest out; a deleted recent file fails to open and stays', async () => {
    const paths = [];
    for (let i = 1; i <= 11; i++) {
      const path = join(folder, `r${i}.md`);
      await writeFile(path, `# ${i}`);
      paths.push(path);
    }
    for (const path of paths) {
      await openByDialog(path);
      await app.waitFor((name) => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === name, {}, path.split('/').pop());
    }
    const recents = await app.execute(() => JSON.parse(localStorage.getItem('scrivlet-recents')).map((r) => r.path));
    assert.deepEqual(recents, paths.slice(1).reverse());
    await unlink(paths[10]);
    // Close its tab so the entry is read again.
    await app.pressChord(['Control', 'w']);
    await app.execute(() => document.querySelectorAll('.toast').forEach((t) => t.remove()));
    await app.click('#recents-toggle');
    await app.click(`#recents-dropdown .recents-item[data-path="${paths[10]}"]`);
    await app.waitFor(() => document.querySelector('.toast-error'));
    assert.deepEqual(await toasts(app), [
      `Error al abrir: failed to open file at path: ${paths[10]} with error: No such file or directory`,
    ]);
    const after = await app.execute(() => JSON.parse(localStorage.getItem('scrivlet-recents')).map((r) => r.path));
    assert.equal(after[0], paths[10]);
    // Clearing keeps the menu open with the empty text.
    await app.click('#recents-toggle');
    await app.click('#recents-dropdown [data-recents-clear]');
    assert.deepEqual(
      await app.execute(() => [document.getElementById('recents-dropdown').classList.contains('hidden'), document.querySelector('.recents-empty')?.textContent]),
      [false, 'Sin archivos recientes'],
    );
    await app.pressChord(['Escape']);
  });

  test('a read-only target shows the save error and the tab stays dirty', async () => {
    const locked = join(folder, 'locked.md');
    await writeFile(locked, 'old');
    await openByDialog(locked);
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === 'locked.md');
    await chmod(locked, 0o444);
    await typeInEditor('x');
    await app.execute(() => document.querySelectorAll('.toast').forEach((t) => t.remove()));
    await app.click('[data-action="save"]');
    await app.waitFor(() => document.querySelector('.toast-error'));
    assert.deepEqual(await toasts(app), [`Error al guardar: failed to open file at path: ${locked} with error: Permission denied`]);
    assert.equal(await app.execute(() => document.querySelector('#tab-bar .tab.active').classList.contains('dirty')), true);
    assert.equal(await readFile(locked, 'utf8'), 'old');
    await chmod(locked, 0o644);
  });

  test('a relative Markdown link opens its file; other links stay in the interface', async () => {
    await mkdir(join(folder, 'sub/img'), { recursive: true });
    await copyFile(ICON, join(folder, 'sub/img/pic.png'));
    await writeFile(join(folder, 'sub/other.md'), '# Other');
    await writeFile(
      join(folder, 'sub/links.md'),
      '# Links\n\n![pic](img/pic.png) ![out](../outside.png)\n\n[other](other.md#top) [index](index.html) [root](/) [web](https://example.com/x)\n',
    );
    await copyFile(ICON, join(folder, 'outside.png'));
    await openByDialog(join(folder, 'sub/links.md'));
    await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('img[alt="pic"]')?.naturalWidth > 0, { message: 'the relative image did not show' });
    assert.equal(await app.execute(() => document.getElementById('preview').shadowRoot.querySelector('img[alt="out"]').naturalWidth), 0);
    const start = await app.execute(() => location.href);
    for (const href of ['index.html', '/']) {
      await app.execute(() => document.querySelectorAll('.toast').forEach((t) => t.remove()));
      await app.clickInPreview(`a[href="${href}"]`);
      await app.waitFor(() => document.querySelector('.toast-info'));
      assert.deepEqual(await toasts(app), [`Este enlace no se abre desde la vista previa: ${href}`]);
      assert.equal(await app.execute(() => location.href), start);
    }
    await app.clickInPreview('a[href="https://example.com/x"]');
    await app.clickInPreview('a[href="other.md#top"]');
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active .tab-name')?.textContent === 'other.md');
    assert.equal(await editorText(app), '# Other');
    assert.deepEqual(await dialogs.opened(), ['https://example.com/x']);
  });

  test('a file changed on disk reloads in a clean tab; a deleted one leaves the tab dirty', async () => {
    const file = join(folder, 'watched.md');
    await writeFile(file, 'first');
    await openByDialog(file);
    await app.waitFor(() => document.getElementById('editor').value === 'first');
    await writeFile(file, 'second version');
    await utimes(file, new Date(), new Date(Date.now() + 5000));
    await app.click('[data-action="new"]');
    await app.click('#tab-bar .tab:nth-child(2)');
    await app.waitFor(() => document.getElementById('editor').value === 'second version', { message: 'the changed file was not reloaded' });
    assert.equal(await app.execute(() => document.querySelector('#tab-bar .tab.active').classList.contains('dirty')), false);
    await unlink(file);
    await app.click('#tab-bar .tab:nth-child(3)');
    await app.click('#tab-bar .tab:nth-child(2)');
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active').classList.contains('dirty'), { message: 'a deleted file left the tab clean' });
    assert.equal(await editorText(app), 'second version');
  });
});

test('closing the window with a dirty background tab asks; "No" keeps it and shows that tab', async () => {
  const { app, dialogs, close } = await launchWithDialogs('scrivlet-close-');
  try {
    await app.execute(() => document.getElementById('editor').focus());
    await app.typeKeys('unsaved');
    await app.click('[data-action="new"]');
    await dialogs.answer('no');
    await app.closeNatively();
    const shown = await waitForDialogs(dialogs, 1);
    assert.equal(shown[0]?.dialog, 'question');
    assert.equal(shown[0].title, 'Scrivlet');
    await app.waitFor(() => document.querySelector('#tab-bar .tab.active') === document.querySelector('#tab-bar .tab:first-child'));
    assert.equal(await app.execute(() => document.getElementById('editor').value), 'unsaved');
    await dialogs.answer('yes');
    await app.closeNatively();
    assert.equal(await app.waitForExit({ timeout: 10000 }), 0);
  } finally {
    await close();
  }
});
