// Starts a helper process (Xvfb, WebKitWebDriver) in a process group of its own that is killed as
// soon as this Node process goes away, however it ends: a shell holds the group and waits for
// its standard input to close, which the kernel does when Node exits. setsid gives the helper
// and everything it starts (the program and its web processes) a group to kill as one.
import { spawn } from 'node:child_process';

const GUARD = 'setsid "$@" & pid=$!; read -r _ || true; kill -TERM -"$pid" 2>/dev/null; ' +
  'sleep 0.5; kill -KILL -"$pid" 2>/dev/null; exit 0';

/**
 * @param {string} command
 * @param {string[]} args
 * @param {{env?: object, stdio?: any[]}} options stdio entries after stdin (fd 1 onwards)
 * @returns {{child: import('node:child_process').ChildProcess, stop: () => Promise<void>}}
 */
export function spawnWithLifeline(command, args, { env = process.env, stdio = ['ignore', 'ignore'] } = {}) {
  const child = spawn('sh', ['-c', GUARD, 'lifeline', command, ...args], {
    env,
    stdio: ['pipe', ...stdio],
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.stdin.on('error', () => {});
  // Neither the guard nor its pipe may keep the test process alive.
  child.unref();
  child.stdin.unref();
  return {
    child,
    exited,
    async stop() {
      // Waiting for the exit must keep the process alive until it has happened.
      child.ref();
      child.stdin.end();
      await exited;
    },
  };
}
