// The host bridge in the real program: requests and their checks, file reading and writing,
// dialogs answered through the test seam, the system browser, and what documents may not do.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { chmod, lstat, readFile, readdir, stat, symlink, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { launchScrivlet } from './harness/index.js';
import { launchWithDialogs } from './harness/dialog-seam.js';

const MARKDOWN = [{ name: 'Markdown', extensions: ['md', 'markdown', 'txt', 'mdx'] }];

describe('host bridge', () => {
  let app;
  let dialogs;
  let folder;
  let close;
  before(async () => {
    ({ app, dialogs, folder, close } = await launchWithDialogs('scrivlet-bridge-'));
  });
  after(() => close?.());

  const host = (op, args) =>
    app.execute(
      (name, values) =>
        window.scrivletHost.call(name, values).then(
          (value) => ({ value }),
          (error) => ({ error: error.message }),
        ),
      op,
      args,
    );

  // Reads a file as the page does: its text arrives in parts under an id the page chose.
  const readText = (path) =>
    app.execute(async (file) => {
      const textId = crypto.randomUUID();
      const parts = [];
      const stop = window.scrivletHost.receiveText(textId, (part) => parts.push(part));
      try {
        const answer = await window.scrivletHost.call('readTextFromPath', { path: file, textId });
        return { text: parts.join(''), parts: parts.length, announced: answer.parts, stamp: answer.stamp, copy: answer.copy };
      } catch (error) {
        return { error: error.message };
      } finally {
        stop();
      }
    }, path);

  test('is present before the page runs and answers every operation', async () => {
    assert.equal(await app.execute(() => typeof window.scrivletHost?.call), 'function');
    assert.deepEqual(await host('runProgram', {}), { error: 'bridge: unknown operation runProgram' });
    assert.deepEqual(await host('readTextFromPath', { path: 'notes.md' }), {
      error: 'readTextFromPath: path must be an absolute path: notes.md',
    });
    assert.deepEqual(await host('openInSystemBrowser', { url: 'file:///etc/passwd' }), {
      error: 'openInSystemBrowser: not a web, mail or telephone address: file:///etc/passwd',
    });
  });

  test('reads whole files as UTF-8 without the byte-order mark, with clear errors for bad files', async () => {
    const file = join(folder, 'bom.md');
    await writeFile(file, Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from('# Año\r\nbad '), Buffer.from([0xff])]));
    await writeFile(join(folder, 'binary.md'), Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 1]));
    // Text for a megabyte, then a NUL byte: the page's text would end there, and a save cut the file.
    await writeFile(join(folder, 'late-nul.md'), `${'a'.repeat(1 << 20)}\0tail`);
    const read = await readText(file);
    assert.equal(read.text, '# Año\r\nbad \ufffd');
    assert.equal(read.stamp.size, 16);
    for (const [path, reason] of [
      [join(folder, 'missing.md'), 'No such file or directory'],
      [folder, 'Is a directory'],
      [join(folder, 'binary.md'), 'the file holds binary data, not text'],
      [join(folder, 'late-nul.md'), 'the file holds binary data, not text'],
    ]) {
      assert.deepEqual(await readText(path), { error: `failed to open file at path: ${path} with error: ${reason}` });
    }
    await writeFile(join(folder, 'empty.md'), '');
    const empty = await readText(join(folder, 'empty.md'));
    assert.deepEqual([empty.text, empty.parts, empty.announced, empty.stamp.size], ['', 0, 0, 0]);
  });

  test('a large file arrives whole and exact, in parts cut between characters', async () => {
    // Characters of one to four bytes and both kinds of line break, so cuts fall everywhere.
    const unit = 'a\u00f1o \u20ac \ud83d\ude00 l\u00ednea\r\nfin\n';
    const text = unit.repeat(Math.ceil((3 * 1024 * 1024) / Buffer.byteLength(unit)));
    const file = join(folder, 'large.md');
    await writeFile(file, text);
    const read = await readText(file);
    assert.ok(read.parts > 1, `${read.parts} part`);
    // The answer follows the parts and says how many were sent.
    assert.equal(read.announced, read.parts);
    assert.equal(read.text.length, text.length);
    assert.ok(read.text === text, 'the text read equals the file');
    assert.equal(read.stamp.size, Buffer.byteLength(text));
  });

  test('writes an edit of the text it last read or wrote, and refuses one that does not fit', async () => {
    const file = join(folder, 'edited.md');
    await writeFile(file, 'año 😀 uno\n');
    const read = await readText(file);
    // "año 😀 " kept (7 units), "uno" becomes "dos", the line break kept.
    const edit = (base, keepStart, keepEnd, text) =>
      host('writeTextToPath', { path: file, text, base, baseLength: read.text.length, keepStart, keepEnd });
    const first = await edit(read.copy, 7, 1, 'dos');
    assert.equal(await readFile(file, 'utf8'), 'año 😀 dos\n');
    assert.deepEqual((await host('fileStamp', { path: file })).value, first.value.stamp);
    // The copy now is the text written: an edit of the one read before no longer applies.
    for (const [base, keepStart, reason] of [
      [read.copy, 7, 'the host no longer holds the text it changes'],
      [first.value.copy, 5, 'it cuts a character in two'],
    ]) {
      assert.deepEqual(await edit(base, keepStart, 1, 'tres'), { error: `the edit does not apply: ${reason}` });
    }
    assert.equal(await readFile(file, 'utf8'), 'año 😀 dos\n');
    const second = await edit(first.value.copy, 0, 11, '# ');
    assert.equal(await readFile(file, 'utf8'), '# año 😀 dos\n');
    assert.notEqual(second.value.copy, first.value.copy);

    // A recovery copy, too, is an edit of a copy the host kept: the document's, then its own.
    const keep = (base, baseLength, keepEnd, text) =>
      host('keepRecoveryCopy', { id: 'edit-1', path: file, name: 'edited.md', text, base, baseLength, keepStart: 0, keepEnd });
    const kept = await keep(second.value.copy, 13, 13, '> ');
    const recovered = async () => (await host('readRecoveryCopies', {})).value.find((copy) => copy.id === 'edit-1')?.text;
    assert.equal(await recovered(), '> # año 😀 dos\n');
    assert.deepEqual(await keep(kept.value.copy, 15, 11, ''), { value: { copy: kept.value.copy + 1 } });
    assert.equal(await recovered(), 'año 😀 dos\n');
    await host('dropRecoveryCopy', { id: 'edit-1' });
    assert.deepEqual(await keep(kept.value.copy, 15, 11, ''), { error: 'the edit does not apply: the host no longer holds the text it changes' });
    assert.equal(await recovered(), undefined);
  });

  test('writes exact bytes atomically, keeping permissions and following links', async () => {
    const target = join(folder, 'real.md');
    await writeFile(target, 'old');
    await chmod(target, 0o640);
    await symlink(target, join(folder, 'link.md'));
    const text = 'línea 1\nlínea 2\n';
    const {
      value: { stamp },
    } = await host('writeTextToPath', { path: join(folder, 'link.md'), text });
    assert.equal(await readFile(target, 'utf8'), text);
    assert.equal((await lstat(join(folder, 'link.md'))).isSymbolicLink(), true);
    assert.equal((await stat(target)).mode & 0o777, 0o640);
    assert.equal(stamp.size, Buffer.byteLength(text));
    assert.deepEqual((await host('fileStamp', { path: target })).value, stamp);
    assert.equal((await host('fileStamp', { path: join(folder, 'gone.md') })).value, null);

    await host('writeBytesToPath', { path: join(folder, 'bytes.bin'), base64: Buffer.from([0, 1, 254, 255]).toString('base64') });
    assert.deepEqual([...(await readFile(join(folder, 'bytes.bin')))], [0, 1, 254, 255]);

    const locked = join(folder, 'locked.md');
    await writeFile(locked, 'keep');
    await chmod(locked, 0o444);
    assert.deepEqual(await host('writeTextToPath', { path: locked, text: 'x' }), {
      error: `failed to open file at path: ${locked} with error: Permission denied`,
    });
    assert.equal(await readFile(locked, 'utf8'), 'keep');
    assert.ok(!(await readdir(folder)).some((name) => name.startsWith('.')), 'no temporary file is left');
  });

  test('takes a large text posted apart in parts, once, as valid UTF-8', async () => {
    // Posts one part of a text: `where` is "<id>/<part>/<parts>".
    const post = (where, text, method = 'POST') =>
      app.execute(
        (path, body, verb) =>
          fetch(`/.bridge-text/${path}`, { method: verb, body: verb === 'POST' ? body : undefined }).then(
            (response) => response.status,
            (error) => `refused: ${error.name}`,
          ),
        where,
        text,
        method,
      );
    const target = join(folder, 'posted.md');
    const id = '0b6f1c3e-8d2a-4f57-9e1b-2c4d6a8b0e13';
    // A lone surrogate cannot be written as UTF-8: it becomes U+FFFD, as in a message.
    assert.equal(await post(`${id}/0/1`, 'año 😀 \ud800 fin\n'.repeat(3)), 200);
    const {
      value: { stamp },
    } = await host('writeTextToPath', { path: target, textId: id });
    const expected = 'año 😀 \ufffd fin\n'.repeat(3);
    assert.equal(await readFile(target, 'utf8'), expected);
    assert.equal(stamp.size, Buffer.byteLength(expected));
    assert.deepEqual(await host('writeTextToPath', { path: target, textId: id }), {
      error: 'bridge: the posted text of this request was lost',
    });
    assert.deepEqual(await host('keepRecoveryCopy', { id: 't-1', name: 'a', textId: 'ffffffffffffffff' }), {
      error: 'bridge: the posted text of this request was lost',
    });
    // Parts come in any order and are joined in theirs; a text with a part missing is lost.
    for (const [part, text] of [[2, 'ter\n'], [0, 'pri'], [1, 'mero 😀 des']]) {
      assert.equal(await post(`${id}/${part}/3`, text), 200);
    }
    await host('writeTextToPath', { path: target, textId: id });
    assert.equal(await readFile(target, 'utf8'), 'primero 😀 dester\n');
    assert.equal(await post(`${id}/0/2`, 'half'), 200);
    assert.deepEqual(await host('writeTextToPath', { path: target, textId: id }), {
      error: 'bridge: the posted text of this request was lost',
    });
    assert.match(String(await post('short/0/1', 'x')), /^refused/);
    assert.match(String(await post(id, 'x')), /^refused/);
    assert.match(String(await post(`${id}/1/1`, 'x')), /^refused/);
    assert.match(String(await post(`${id}/0/1`, 'x', 'GET')), /^refused/);
    assert.equal(await readFile(target, 'utf8'), 'primero 😀 dester\n');
  });

  test('asks its questions and shows its dialogs with the given texts', async () => {
    await dialogs.clear();
    await dialogs.answer(join(folder, 'chosen.md'), 'cancel', join(folder, 'typed'), 'no', 'yes');
    assert.deepEqual(await host('pickFileToOpen', { filters: MARKDOWN }), { value: join(folder, 'chosen.md') });
    assert.deepEqual(await host('pickFileToOpen', { filters: MARKDOWN }), { value: null });
    assert.deepEqual(await host('pickFileToSave', { defaultPath: 'Sin título.md', filters: MARKDOWN }), {
      value: join(folder, 'typed.md'),
    });
    const question = { message: '¿Descartar cambios actuales?', title: 'Scrivlet', kind: 'warning' };
    assert.deepEqual(await host('confirmWithHost', question), { value: false });
    assert.deepEqual(await host('confirmWithHost', question), { value: true });
    assert.deepEqual(await dialogs.shown(), [
      { dialog: 'open', proposed: '' },
      { dialog: 'open', proposed: '' },
      { dialog: 'save', proposed: 'Sin título.md' },
      { dialog: 'question', title: 'Scrivlet', message: '¿Descartar cambios actuales?', kind: 'warning' },
      { dialog: 'question', title: 'Scrivlet', message: '¿Descartar cambios actuales?', kind: 'warning' },
    ]);
  });

  test('hands web links to the system browser: from a new-window link, and never a foreign scheme', async () => {
    await dialogs.clear();
    await app.execute(() => {
      const link = Object.assign(document.createElement('a'), { id: 'probe', href: 'https://example.com/a?b', target: '_blank' });
      link.textContent = 'probe';
      link.style.cssText = 'position:fixed;left:10px;top:10px;z-index:99999;padding:8px;background:#fff';
      document.body.append(link);
    });
    await app.click('#probe');
    await app.waitFor(() => true);
    assert.deepEqual(await host('openInSystemBrowser', { url: 'mailto:someone@example.com' }), { value: null });
    const deadline = Date.now() + 3000;
    while ((await dialogs.opened()).length < 2 && Date.now() < deadline) await sleep(50);
    assert.deepEqual(await dialogs.opened(), ['https://example.com/a?b', 'mailto:someone@example.com']);
    await app.execute(() => document.getElementById('probe').remove());
  });

  test('the page alert becomes the host message box', async () => {
    await dialogs.clear();
    await dialogs.answer('ok');
    await app.execute(() => alert('Hola <b>'));
    const deadline = Date.now() + 3000;
    while ((await dialogs.shown()).length < 1 && Date.now() < deadline) await sleep(50);
    assert.deepEqual(await dialogs.shown(), [{ dialog: 'message', title: 'Scrivlet', message: 'Hola <b>' }]);
  });

  test('frames get no bridge, and hostile documents cannot replace the interface', async () => {
    const frame = await app.execute(
      () =>
        new Promise((done) => {
          const f = document.createElement('iframe');
          f.srcdoc = '<p>inner</p>';
          f.onload = () => {
            done({ host: typeof f.contentWindow.scrivletHost, handler: typeof f.contentWindow.webkit?.messageHandlers?.scrivletBridge });
            f.remove();
          };
          document.body.append(f);
        }),
    );
    assert.deepEqual(frame, { host: 'undefined', handler: 'undefined' });
    assert.equal(await app.execute(() => typeof window.webkit?.messageHandlers?.scrivletBridge), 'undefined');

    const start = await app.execute(() => location.href);
    await app.execute(() => {
      document.getElementById('editor').value = 'unsaved text';
    });
    for (const hostile of [
      '<meta http-equiv="refresh" content="0;url=about:blank">',
      '<meta http-equiv="Refresh" content="0; URL=\'index.html\'">',
      '<meta http-equiv="refresh" content="0">',
      '<base href="https://example.com/"><a id="rel" href="other.md">x</a>',
      '<a id="rel" href="other.md">other</a>',
      '<a id="rel" href="/">root</a>',
      '<form id="form" action="index.html"><button id="rel">go</button></form>',
    ]) {
      await app.execute((html) => {
        const holder = document.createElement('div');
        holder.id = 'hostile';
        holder.style.cssText = 'position:fixed;left:10px;top:10px;z-index:99999;background:#fff;padding:8px';
        holder.innerHTML = html;
        document.body.append(holder);
      }, hostile);
      if (hostile.includes('id="rel"')) await app.click('#rel');
      await sleep(700);
      assert.equal(await app.execute(() => location.href), start, hostile);
      assert.equal(await app.execute(() => document.getElementById('editor').value), 'unsaved text', hostile);
      assert.equal(await app.execute(() => document.baseURI), start, hostile);
      await app.execute(() => document.getElementById('hostile')?.remove());
    }
    // The page's own empty frames still load.
    const loaded = await app.execute(
      () =>
        new Promise((done) => {
          const f = document.createElement('iframe');
          f.src = 'about:blank';
          f.onload = () => done(true);
          setTimeout(() => done(false), 3000);
          document.body.append(f);
        }),
    );
    assert.equal(loaded, true);
  });
});

test('the real GTK dialogs show over the window and close with Escape', async () => {
  const app = await launchScrivlet();
  try {
    for (const op of ['pickFileToOpen', 'pickFileToSave', 'confirmWithHost']) {
      await app.execute((name) => {
        window.probeAnswer = undefined;
        window.scrivletHost
          .call(name, { message: 'Probe?', filters: [{ name: 'Markdown', extensions: ['md'] }] })
          .then((value) => (window.probeAnswer = { value }), (error) => (window.probeAnswer = { error: error.message }));
      }, op);
      const deadline = Date.now() + 10000;
      let dialog = null;
      while (!dialog && Date.now() < deadline) {
        try {
          dialog = (await app.xdotool(['search', '--onlyvisible', '--name', op === 'confirmWithHost' ? '^Scrivlet$' : '.'])).split('\n').filter(Boolean).length > 1;
        } catch {
          dialog = null;
        }
        if (!dialog) await sleep(200);
      }
      assert.ok(dialog, `the ${op} dialog did not show`);
      await sleep(300);
      await app.xdotool(['key', 'Escape']);
      const answer = await app.waitFor(() => window.probeAnswer, { timeout: 10000, message: `${op} did not answer` });
      assert.deepEqual(answer, { value: op === 'confirmWithHost' ? false : null }, op);
    }
  } finally {
    await app.quit();
  }
});
