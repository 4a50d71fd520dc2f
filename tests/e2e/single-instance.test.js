// One instance per user, between real processes: later launches hand their file to the running
// window and end; crashed instances, strangers and garbage never get in the way.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { connect } from 'node:net';
import { mkdir, writeFile, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';

import { launchHome, startPlain, stopAll } from './harness/plain-launch.js';
import { sharedDisplay } from './harness/xvfb.js';

const APP_IDENTIFIER = '7D2E9A41-5B3C-4F80-9E16-A4C05B7D3E92.Scrivlet';
const run = promisify(execFile);

async function scrivletWindows() {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', '^Scrivlet$'], {
      env: { ...process.env, DISPLAY: await sharedDisplay() },
    });
    return stdout.split('\n').filter(Boolean).length;
  } catch {
    return 0;
  }
}

// A session with two folders of documents; both hold an "other.md" with different text.
async function session() {
  const home = await launchHome();
  const first = join(home, 'home', 'first');
  const second = join(home, 'home', 'second folder');
  await mkdir(first);
  await mkdir(second);
  await writeFile(join(first, 'notes.md'), '# first notes\n');
  await writeFile(join(first, 'other.md'), '# the running window folder\n');
  await writeFile(join(second, 'other.md'), '# the second launch folder\n');
  return { home, first, second };
}

async function runningInstance(home, options) {
  const app = await startPlain(home, options);
  await app.waitForTrace(/^view-created$/);
  return app;
}

describe('second launches', () => {
  after(stopAll);

  test('hand their file to the running window, resolved in their own folder, and end with 0 without a window', async () => {
    const { home, first, second } = await session();
    const running = await runningInstance(home, { cwd: first, args: ['notes.md'] });
    // The first launch's own file, made absolute in its own folder.
    assert.equal((await running.waitForTrace(/^launch-file (.*)$/))[1], join(first, 'notes.md'));
    assert.equal(await scrivletWindows(), 1);

    const later = await startPlain(home, { cwd: second, args: ['other.md'] });
    assert.equal(await later.ended(10000), 0, later.stderr());
    assert.equal((await running.waitForTrace(new RegExp(`^launch-file (${second}/.*)$`)))[1], join(second, 'other.md'));
    assert.ok(running.traces().includes('second-launch'));
    assert.ok(!later.traces().includes('view-created'), 'the second launch made no window');
    assert.equal(await scrivletWindows(), 1);

    // Without a file the window only comes forward.
    const bare = await startPlain(home, { cwd: second });
    assert.equal(await bare.ended(10000), 0);
    await sleep(200);
    assert.equal(running.traces().filter((t) => t === 'second-launch').length, 2);
    assert.equal(running.traces().filter((t) => t.startsWith('launch-file')).length, 2);
    // A usage error never reaches the running window.
    const wrong = await startPlain(home, { cwd: second, args: ['--foo', 'other.md'] });
    assert.equal(await wrong.ended(10000), 2);
    assert.equal(running.traces().filter((t) => t === 'second-launch').length, 2);
  });

  test('after the running instance is killed, the next launch becomes the first', async () => {
    const { home, first, second } = await session();
    const crashed = await runningInstance(home, { cwd: first });
    crashed.kill('SIGKILL');
    await crashed.ended(5000);
    // Its lock and socket are still on disk.
    await stat(join(home, 'run', `${APP_IDENTIFIER}-siw`));

    const next = await startPlain(home, { cwd: second, args: ['other.md'] });
    await next.waitForTrace(/^view-created$/);
    assert.equal((await next.waitForTrace(/^launch-file (.*)$/))[1], join(second, 'other.md'));
    const later = await startPlain(home, { cwd: first, args: ['notes.md'] });
    assert.equal(await later.ended(10000), 0, later.stderr());
    assert.equal((await next.waitForTrace(new RegExp(`^launch-file (${first}/.*)$`)))[1], join(first, 'notes.md'));
  });

  test('garbage, silence and oversized messages on the socket leave the window hearing launches', async () => {
    const { home, first, second } = await session();
    const running = await runningInstance(home, { cwd: first });
    const socketPath = join(home, 'run', `${APP_IDENTIFIER}-siw`);
    const open = () =>
      new Promise((done, fail) => {
        const socket = connect(socketPath, () => done(socket));
        socket.once('error', fail);
      });
    const closedByPeer = (socket) => new Promise((done) => socket.once('close', done));

    const garbage = await open();
    garbage.write('GET / HTTP/1.1\r\nHost: x\r\n\r\n');
    const oversized = await open();
    const header = Buffer.alloc(8);
    header.writeUInt32LE(1542, 0);
    header.writeUInt32LE(1 << 20, 4);
    oversized.write(header);
    const wrongTag = await open();
    const frame = Buffer.from('\0\0\0\0\0\0\0\0/tmp|scrivlet|/etc/passwd\0');
    frame.writeUInt32LE(1543, 0);
    frame.writeUInt32LE(frame.length - 8, 4);
    wrongTag.write(frame);
    const silent = await open();
    await Promise.all([closedByPeer(garbage), closedByPeer(oversized), closedByPeer(wrongTag)]);

    // The silent connection is still open; a real launch gets through all the same.
    const later = await startPlain(home, { cwd: second, args: ['other.md'] });
    assert.equal(await later.ended(10000), 0, later.stderr());
    assert.equal((await running.waitForTrace(/^launch-file (.*)$/))[1], join(second, 'other.md'));
    await closedByPeer(silent);
    assert.equal(running.traces().filter((t) => t.startsWith('launch-file')).length, 1);
    assert.equal(await running.ended(100), null, 'the running instance is still there');
  });

  test('a launch from another user is refused', { skip: process.getuid() !== 0 && 'needs root to run as two users' }, async () => {
    // The window runs as "nobody"; root, a different user, can reach its socket despite the
    // private folder, so only the credential check stands in the way.
    const { home, first } = await session();
    await run('chown', ['-R', '65534:65534', home]);
    const running = await runningInstance(home, {
      cwd: first,
      command: ['setpriv', '--reuid=65534', '--regid=65534', '--clear-groups'],
    });
    const message = Buffer.from(`\0\0\0\0\0\0\0\0${first}|scrivlet|notes.md\0`);
    message.writeUInt32LE(1542, 0);
    message.writeUInt32LE(message.length - 8, 4);
    const answer = await new Promise((done, fail) => {
      const socket = connect(join(home, 'run', `${APP_IDENTIFIER}-siw`), () => socket.write(message));
      const received = [];
      socket.on('data', (chunk) => received.push(chunk));
      socket.once('close', () => done(Buffer.concat(received)));
      // Closed with the message unread: the peer resets the connection.
      socket.once('error', (error) => (error.code === 'ECONNRESET' ? done(Buffer.concat(received)) : fail(error)));
    });
    assert.equal(answer.length, 0, 'no acknowledgement');
    await sleep(300);
    assert.ok(!running.traces().includes('second-launch'));
    assert.ok(!running.traces().some((t) => t.startsWith('launch-file')));
  });

  test('under --automation a launch never hands off and never takes the lock', async () => {
    const { home, first, second } = await session();
    const driven = await runningInstance(home, { cwd: first, args: ['--automation'] });
    // The driven window holds nothing: a plain launch becomes the first instance.
    const plain = await runningInstance(home, { cwd: second, args: ['other.md'] });
    assert.equal(await plain.ended(500), null);
    // A second driven launch gets its own window and hands nothing to the plain one.
    const drivenAgain = await runningInstance(home, { cwd: second, args: ['--automation', 'other.md'] });
    assert.equal(await drivenAgain.ended(500), null);
    assert.ok(!plain.traces().includes('second-launch'));
    assert.equal(await driven.ended(10), null);
  });
});
