// The Debian package: built with CPack from the build folder, installed with apt (which pulls the
// run-time libraries it declares), and its installed program started in a real window.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { launchHome, startPlain, stopAll } from '../e2e/harness/plain-launch.js';

const run = promisify(execFile);
const BUILD = resolve(fileURLToPath(new URL('../../build/host', import.meta.url)));
const INSTALLED = '/usr/bin/scrivlet';
const asRoot = process.getuid() === 0 ? [] : ['sudo', '-n'];

async function privileged(command, args) {
  const [program, ...rest] = [...asRoot, command, ...args];
  return run(program, rest, { env: { ...process.env, DEBIAN_FRONTEND: 'noninteractive' }, timeout: 300000 });
}

async function mayInstall() {
  try {
    await privileged('true', []);
    return true;
  } catch {
    return false;
  }
}

let installed = false;
after(async () => {
  await stopAll();
  if (installed) await privileged('apt-get', ['remove', '-y', '-qq', 'scrivlet']);
});

test('the package installs with its dependencies and its program starts', { skip: !(await mayInstall()) && 'needs root or sudo' }, async () => {
  await run('cpack', ['-G', 'DEB'], { cwd: BUILD, timeout: 300000 });
  const deb = (await readdir(BUILD)).find((name) => /^scrivlet_.*\.deb$/.test(name));
  assert.ok(deb, 'cpack made a .deb');

  const { stdout: fields } = await run('dpkg-deb', ['--field', join(BUILD, deb), 'Package', 'Version', 'Depends']);
  assert.match(fields, /^Package: scrivlet$/m);
  for (const library of ['libwebkit2gtk-4.1-0', 'libgtk-3-0', 'libbrotli1']) {
    assert.match(fields, new RegExp(`Depends: .*${library}`), `declares ${library}`);
  }

  await privileged('apt-get', ['install', '-y', '-qq', '--no-install-recommends', join(BUILD, deb)]);
  installed = true;
  const { stdout: version } = await run(INSTALLED, ['--version']);
  const packaged = fields.match(/^Version: (.*)$/m)[1];
  assert.equal(version, `Scrivlet ${packaged}\n`);
  const { stdout: files } = await run('dpkg', ['-L', 'scrivlet']);
  for (const file of [
    '/usr/libexec/scrivlet/scrivlet-window',
    '/usr/share/applications/org.scrivlet.Scrivlet.desktop',
    '/usr/share/metainfo/org.scrivlet.Scrivlet.metainfo.xml',
    '/usr/share/icons/hicolor/scalable/apps/scrivlet.svg',
    '/usr/share/icons/hicolor/48x48/apps/scrivlet.png',
  ]) {
    assert.ok(files.split('\n').includes(file), `installs ${file}`);
  }

  // The installed program shows its page in a window and ends cleanly when asked.
  const app = await startPlain(await launchHome(), { binary: INSTALLED });
  await app.waitForTrace(/^dom-content-loaded$/, { timeout: 30000 });
  app.kill('SIGTERM');
  assert.equal(await app.ended(10000), 0);
});
