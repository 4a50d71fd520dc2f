// The installed launcher entry as a desktop uses it: with Scrivlet the default for Markdown,
// xdg-open on a file opens it in the running window.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { environment, launchHome, startPlain, stopAll } from './harness/plain-launch.js';

const run = promisify(execFile);
const BUILD = resolve(fileURLToPath(new URL('../../build/host', import.meta.url)));

after(stopAll);

test('xdg-open on a Markdown file reaches the running window through the installed entry', async () => {
  const home = await launchHome();
  const prefix = join(home, 'prefix');
  await run('cmake', ['--install', BUILD, '--prefix', prefix]);
  // A GNOME-like session: xdg-open hands the file to gio, which reads the MIME database and the
  // user's default applications and starts the entry's Exec line.
  const desktop = {
    PATH: `${join(prefix, 'bin')}:${process.env.PATH}`,
    XDG_DATA_DIRS: `${join(prefix, 'share')}:/usr/share`,
    XDG_CURRENT_DESKTOP: 'GNOME',
  };
  const env = await environment(home, desktop);
  for (const type of ['text/markdown', 'text/x-markdown']) {
    await run('xdg-mime', ['default', 'org.scrivlet.Scrivlet.desktop', type], { env });
  }
  const document = join(home, 'home', 'notas de prueba.md');
  await writeFile(document, '# Notas\n');

  const running = await startPlain(home, { binary: join(prefix, 'bin', 'scrivlet'), env: desktop });
  await running.waitForTrace(/^view-created$/);
  await run('xdg-open', [document], { env, timeout: 20000 });
  assert.equal((await running.waitForTrace(/^launch-file (.*)$/))[1], document);
  assert.ok(running.traces().includes('second-launch'), 'the file came as a later launch');
});
