/**
 * Starts the real program without WebDriver, as a desktop or a terminal does, for tests of what
 * happens between processes (single instance, hand-off of later launches).
 *
 *   const home = await launchHome();          private runtime, data, cache and config folders
 *   const app = await startPlain(home, { cwd, args, env, binary, command });
 *                                              binary: another program file (an installed one);
 *                                              command: a prefix such as setpriv and its options
 *   await app.waitForTrace(/^file-open (.*)$/) the host's trace lines (SCRIVLET_TRACE_STARTUP=1),
 *                                              without the prefix and time; returns the match
 *   app.traces()                               every trace line so far
 *   await app.ended(timeoutMs)                 exit status, or null if still running by then
 *   app.kill(signal)                           signals the program
 *   await stopAll()                            ends every program still running (after hooks)
 */
import { spawn } from 'node:child_process';
import { chmod, mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

import { sharedDisplay } from './xvfb.js';

const REPO = resolve(fileURLToPath(new URL('../../..', import.meta.url)));
export const BINARY = process.env.SCRIVLET_BINARY ?? join(REPO, 'build/host/scrivlet');

const running = new Set();
const homes = new Set();
process.on('exit', () => {
  for (const child of running) child.kill('SIGKILL');
});

/** Folders for one user session: XDG_RUNTIME_DIR (mode 0700), data, cache, config and HOME. */
export async function launchHome() {
  const root = await mkdtemp(join(tmpdir(), 'scrivlet-plain-'));
  homes.add(root);
  for (const sub of ['run', 'data', 'cache', 'config', 'home']) await mkdir(join(root, sub));
  await chmod(join(root, 'run'), 0o700);
  return root;
}

export async function environment(home, extra = {}) {
  return {
    ...process.env,
    DISPLAY: await sharedDisplay(),
    XDG_RUNTIME_DIR: join(home, 'run'),
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_CONFIG_HOME: join(home, 'config'),
    HOME: join(home, 'home'),
    GSETTINGS_BACKEND: 'memory',
    NO_AT_BRIDGE: '1',
    SCRIVLET_TRACE_STARTUP: '1',
    ...extra,
  };
}

export async function startPlain(home, { cwd = tmpdir(), args = [], env = {}, command = [], binary = BINARY } = {}) {
  const [program, ...prefix] = [...command, binary];
  const child = spawn(program, [...prefix, ...args], {
    cwd,
    env: await environment(home, env),
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  running.add(child);
  const lines = [];
  let stderr = '';
  let pending = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
    pending += chunk;
    const parts = pending.split('\n');
    pending = parts.pop();
    for (const line of parts) {
      const match = line.match(/^scrivlet-trace (.*) (\d+)$/);
      if (match) lines.push({ event: match[1], micros: Number(match[2]) });
    }
  });
  let status = null;
  const exited = new Promise((done) =>
    child.once('exit', (code, signal) => {
      running.delete(child);
      status = code ?? signal;
      done(status);
    }),
  );
  return {
    pid: child.pid,
    stderr: () => stderr,
    traces: () => lines.map((line) => line.event),
    traceTimes: () => lines,
    kill: (signal = 'SIGTERM') => child.kill(signal),
    async ended(timeoutMs) {
      return Promise.race([exited, sleep(timeoutMs).then(() => (status === null ? null : status))]);
    },
    async waitForTrace(pattern, { timeout = 15000 } = {}) {
      const deadline = Date.now() + timeout;
      for (;;) {
        for (const line of lines) {
          const match = line.event.match(pattern);
          if (match) return match;
        }
        if (status !== null) throw new Error(`the program ended (${status}) before tracing ${pattern}\n${stderr}`);
        if (Date.now() > deadline) throw new Error(`no trace ${pattern} within ${timeout} ms:\n${stderr}`);
        await sleep(20);
      }
    },
  };
}

export async function stopAll() {
  const ending = [...running].map(
    (child) =>
      new Promise((done) => {
        child.once('exit', done);
        child.kill('SIGTERM');
        setTimeout(() => child.kill('SIGKILL'), 5000).unref();
      }),
  );
  await Promise.all(ending);
  for (const home of homes) await rm(home, { recursive: true, force: true });
  homes.clear();
}
