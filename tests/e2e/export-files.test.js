// File exports in the real program: the host's save dialog (answered by the dialog test
// seam) and the host's write, checked on disk against the pure conversions run here.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { loadEditorText } from '../browser/editor-cases.js';
import { launchScrivlet } from './harness/index.js';
import { markdownToPlainText } from '../../ui/export/plain-text.js';
import { htmlExportPage } from '../../ui/export/html-page.js';
import { wordExportHtml } from '../../ui/export/word-html.js';
import { parseMht, readZip } from '../unit/word-package.js';

const DOCUMENT = [
  '# Quarterly Notes',
  '',
  'Résumé with **bold**, `code` and a [link](https://example.org) 😀.',
  '',
  '- [x] done',
  '1. first',
  '',
  '| A | B |',
  '|---|:-:|',
  '| 1 | 2 |',
].join('\n');

let app;
let folder;
let answers;

before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'scrivlet-export-'));
  answers = join(folder, 'answers');
  await writeFile(answers, '');
  app = await launchScrivlet({ env: { SCRIVLET_TEST_DIALOG_ANSWERS: answers } });
  await app.execute(() => {
    if (document.getElementById('language-toggle').textContent !== 'EN') document.getElementById('language-toggle').click();
  });
  await app.execute(loadEditorText, DOCUMENT);
});
after(async () => {
  await app?.quit();
  await rm(folder, { recursive: true, force: true });
});

/** Answers the next save dialog with `answer`, runs the export and returns the notification it shows. */
async function exportWith(format, answer) {
  await writeFile(answers, `${answer}\n`);
  await app.execute(() => {
    for (const toast of document.querySelectorAll('#toast-container .toast')) toast.remove();
  });
  await app.click('#export-toggle');
  await app.click(`#export-dropdown .export-item[data-format="${format}"]`);
  return app.waitFor(
    () => {
      const toast = document.querySelector('#toast-container .toast');
      return toast && { text: toast.textContent, kind: ['success', 'error', 'info'].find((k) => toast.classList.contains(`toast-${k}`)) };
    },
    { timeout: 15000, message: `no notification after the ${format} export` },
  );
}

async function lastDialog() {
  const lines = (await readFile(`${answers}.log`, 'utf8')).trim().split('\n');
  return JSON.parse(lines.at(-1));
}

const filesInFolder = async () => (await readdir(folder)).filter((name) => !name.startsWith('answers')).sort();

describe('exports through the save dialog', () => {
  const FORMATS = [
    {
      id: 'txt',
      check: async (bytes) => assert.equal(bytes.toString('utf8'), markdownToPlainText(DOCUMENT)),
    },
    {
      id: 'html',
      check: async (bytes) => assert.equal(bytes.toString('utf8'), htmlExportPage(DOCUMENT)),
    },
    {
      id: 'docx',
      check: async (bytes) => {
        const entries = await readZip(bytes);
        assert.equal(entries.length, 8);
        assert.ok(entries.every((entry) => entry.method === 0), 'every entry stored');
        const mht = await parseMht(entries.find((entry) => entry.name === 'word/afchunk.mht').bytes);
        assert.equal(mht.html, `${wordExportHtml(DOCUMENT)}\n\n\n`);
      },
    },
  ];
  for (const { id, check } of FORMATS) {
    test(`${id}: the file holds the export and the notification names it`, async () => {
      const target = join(folder, `out.${id}`);
      assert.deepEqual(await exportWith(id, target), { text: `Exported to out.${id}`, kind: 'success' });
      // The untitled document's name, in whichever language it was created.
      const dialog = await lastDialog();
      assert.equal(dialog.dialog, 'save');
      assert.match(dialog.proposed, new RegExp(`^(Sin título|Untitled)\\.${id}$`));
      const bytes = await readFile(target);
      assert.notDeepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], 'no byte-order mark');
      await check(bytes);
    });
  }

  test('a cancelled dialog writes nothing and says so', async () => {
    const before = await filesInFolder();
    assert.deepEqual(await exportWith('html', 'cancel'), { text: 'Export cancelled', kind: 'info' });
    assert.deepEqual(await filesInFolder(), before);
  });

  test('a refused write shows the host\'s message and leaves no file behind', async () => {
    const before = await filesInFolder();
    await app.execute(() => {
      window.__consoleErrors = [];
      const write = console.error.bind(console);
      console.error = (...parts) => {
        window.__consoleErrors.push(parts.map((part) => (part instanceof Error ? part.message : String(part))).join(' '));
        write(...parts);
      };
    });
    const target = join(folder, 'no-such-folder', 'out.txt');
    const shown = await exportWith('txt', target);
    assert.equal(shown.kind, 'error');
    assert.match(shown.text, /^Save failed: \S/);
    assert.ok(shown.text.includes('no-such-folder'), shown.text);
    assert.deepEqual(await filesInFolder(), before);
    const logged = await app.execute(() => window.__consoleErrors);
    assert.ok(logged.some((line) => line.startsWith('Export save failed: ')), logged.join('\n'));
  });
});
