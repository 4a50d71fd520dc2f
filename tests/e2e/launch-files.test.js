// Files named on command lines reach the page: the first launch's once the interface is up, a
// later launch's in the running window at once.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { chmod, mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchScrivlet } from './harness/index.js';
import { launchHome, startPlain, stopAll } from './harness/plain-launch.js';

after(stopAll);

async function documentsFolder() {
  const folder = await mkdtemp(join(tmpdir(), 'scrivlet-launch-files-'));
  await writeFile(join(folder, 'inicio.md'), '# Notas de inicio\n\nAbiertas desde la línea de órdenes.\n');
  return folder;
}

const editorText = () => document.querySelector('#editor').value;
const activeTabName = () => document.querySelector('.tab.active .tab-name')?.textContent;

test('a file named at start-up opens in a tab once the interface is up', async () => {
  const folder = await documentsFolder();
  const app = await launchScrivlet({ args: [join(folder, 'inicio.md')] });
  try {
    await app.waitFor((text) => document.querySelector('#editor').value === text, { timeout: 10000 },
      '# Notas de inicio\n\nAbiertas desde la línea de órdenes.\n');
    assert.equal(await app.execute(activeTabName), 'inicio.md');
  } finally {
    await app.quit();
  }
});

test('a later launch opens its file, relative to its own folder, in the running window', async () => {
  const folder = await documentsFolder();
  const elsewhere = join(folder, 'otra carpeta');
  await mkdir(elsewhere);
  await writeFile(join(elsewhere, 'inicio.md'), '# La otra carpeta\n');
  const home = await launchHome();
  const run = join(home, 'run');
  await chmod(run, 0o700);
  const hear = { XDG_RUNTIME_DIR: run, SCRIVLET_TEST_HEAR_LAUNCHES: '1' };
  const app = await launchScrivlet({ env: hear });
  try {
    await app.waitFor(() => document.readyState === 'complete');
    const later = await startPlain(home, { cwd: elsewhere, args: ['inicio.md'], env: hear });
    assert.equal(await later.ended(10000), 0, later.stderr());
    await app.waitFor((text) => document.querySelector('#editor').value === text, { timeout: 10000 },
      '# La otra carpeta\n');
    assert.equal(await app.execute(activeTabName), 'inicio.md');
    assert.equal(await app.execute(editorText), '# La otra carpeta\n');
  } finally {
    await app.quit();
  }
});
