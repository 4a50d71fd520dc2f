// Speed of files named on command lines, in the real program under Xvfb.
//
//   node bench/second-launch.mjs [--runs 9]
//
// Second launch: a window driven by WebDriver runs (with SCRIVLET_TEST_HEAR_LAUNCHES=1 so that it
// hears later launches); each run spawns `scrivlet <relative path>` from another folder, as a
// terminal does, and a script in the page notes the wall-clock time at which the editor first holds
// the file's text. Printed: exec -> the host handled the launch (its "second-launch" trace), exec ->
// the second process ended, and exec -> the text in the editor. The page's clock and this process's
// are the same machine's wall clock.
//
// First launch: `scrivlet <file>` started as a desktop does, timed to the editor's first change
// after the host handed the file to the page (the host's trace lines).
import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, chmod, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

import { launchScrivlet } from '../tests/e2e/harness/index.js';
import { BINARY, environment, launchHome, startPlain, stopAll } from '../tests/e2e/harness/plain-launch.js';

const { values: options } = parseArgs({ options: { runs: { type: 'string', default: '9' } } });
const runs = Number(options.runs);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const summary = (values) =>
  `median ${median(values).toFixed(0)} ms, min ${Math.min(...values).toFixed(0)}, max ${Math.max(...values).toFixed(0)}`;

// Resolves with the wall-clock time at which the editor first holds `marker`.
function textSeen(app, marker) {
  return app.execute(async (text) => {
    const editor = document.querySelector('#editor');
    while (!editor.value.includes(text)) await new Promise((done) => setTimeout(done, 1));
    return Date.now();
  }, marker);
}

const root = await mkdtemp(join(tmpdir(), 'scrivlet-bench-launch-'));
const run = join(root, 'run');
await mkdir(run);
await chmod(run, 0o700);
const folder = join(root, 'docs');
await mkdir(folder);

// Second launches.
const home = join(root, 'home');
await mkdir(home);
const hear = { XDG_RUNTIME_DIR: run, SCRIVLET_TEST_HEAR_LAUNCHES: '1' };
const app = await launchScrivlet({ env: { ...hear, SCRIVLET_TRACE_STARTUP: '1' } });
const handled = [];
const ended = [];
const inEditor = [];
try {
  for (let i = 0; i <= runs; i++) {
    const marker = `second launch ${i} ${Math.random()}`;
    const name = `doc-${i}.md`;
    await writeFile(join(folder, name), `# ${marker}\n\nSome text.\n`);
    const seen = textSeen(app, marker);
    const env = await environment(home, { ...hear, SCRIVLET_TRACE_STARTUP: '1' });
    const start = Date.now();
    const child = spawn(BINARY, [name], { cwd: folder, env, stdio: ['ignore', 'ignore', 'ignore'] });
    const status = await new Promise((done) => child.once('exit', done));
    const end = Date.now();
    const shown = await seen;
    if (status !== 0) throw new Error(`the second launch ended with ${status}`);
    const traces = [...(await app.stderr()).matchAll(/scrivlet-trace second-launch (\d+)/g)];
    if (i === 0) continue; // warm-up
    handled.push(Number(traces.at(-1)[1]) / 1000 - start);
    ended.push(end - start);
    inEditor.push(shown - start);
  }
} finally {
  await app.quit();
}
console.log(`second launch, ${runs} runs:`);
console.log(`  exec -> handled by the running window  ${summary(handled)}`);
console.log(`  exec -> second process ended           ${summary(ended)}`);
console.log(`  exec -> file's text in the editor      ${summary(inEditor)}`);

// First launches with a file, started as a desktop does (no WebDriver): from just before the
// spawn to the first change of the editor's text after the host handed the file to the page.
const firsts = [];
const firstHome = await launchHome();
for (let i = 0; i <= Math.min(runs, 5); i++) {
  const file = join(folder, `first-${i}.md`);
  await writeFile(file, `# first launch ${i}\n`);
  const start = Date.now();
  const started = await startPlain(firstHome, { args: [file] });
  try {
    await started.waitForTrace(/^file-open /, { timeout: 30000 });
    const inputAfterOpen = () => {
      const lines = started.traceTimes();
      const opened = lines.findIndex((line) => line.event.startsWith('file-open '));
      return lines.slice(opened).find((line) => line.event === 'editor-input');
    };
    const deadline = Date.now() + 10000;
    while (!inputAfterOpen() && Date.now() < deadline) await new Promise((done) => setTimeout(done, 20));
    const input = inputAfterOpen();
    if (!input) throw new Error('the editor never took the file');
    if (i > 0) firsts.push(input.micros / 1000 - start);
  } finally {
    started.kill('SIGTERM');
    await started.ended(10000);
  }
}
console.log(`first launch with a file, ${firsts.length} runs:`);
console.log(`  exec -> file's text in the editor      ${summary(firsts)}  (the file waits 800 ms by design)`);
await stopAll();
await rm(root, { recursive: true, force: true });
