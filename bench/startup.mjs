// Start-up benchmark of the real program under Xvfb.
//
//   node bench/startup.mjs [--runs 7] [--binary build/host/scrivlet] [--against another/scrivlet]
//
// Each run starts build/host/scrivlet (no WebDriver) with SCRIVLET_TRACE_STARTUP=1, which makes
// the host write a wall-clock timestamp to stderr at each milestone: entering main, GTK ready,
// the window mapped by the X server (map-event), the page's DOMContentLoaded, the first
// "preview-updated" of the interface (its first rendered preview) and the animation frame after
// it. The page milestones come from a script in its own world that posts to the host, so they
// cost one message each and no polling. Times are measured from just before the process is
// spawned. One second after the first preview, the proportional set size (PSS, from
// /proc/<pid>/smaps_rollup) of the host and all its descendant processes is summed; then the
// window is closed as a window manager would and the exit status checked. One warm-up run is
// discarded; all runs share one data folder, as a user's launches do.
//
// With --against, the two programs run in turns, each with a data folder of its own, and the
// difference of their first preview frames is given run by run: launches on this machine swing by
// a few hundred milliseconds, far more than what the two differ by.
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';

import { sharedDisplay } from '../tests/e2e/harness/xvfb.js';
import { closeNativeWindow, findNativeWindow } from '../tests/e2e/harness/x11.js';

const REPO = resolve(fileURLToPath(new URL('..', import.meta.url)));
const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '7' },
    binary: { type: 'string', default: join(REPO, 'build/host/scrivlet') },
    against: { type: 'string' },
  },
});
const MILESTONES = ['main', 'gtk-ready', 'window-mapped', 'dom-content-loaded', 'first-preview', 'first-preview-frame'];
const SETTLE_MS = 1000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function processTable() {
  const table = new Map();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await readFile(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const ppid = Number(stat.slice(close + 2).split(' ')[1]);
      table.set(Number(entry), { name, ppid });
    } catch {
      // gone meanwhile
    }
  }
  return table;
}

async function pssOfTree(rootPid) {
  const table = await processTable();
  const tree = [rootPid];
  for (let i = 0; i < tree.length; i++) {
    for (const [pid, info] of table) if (info.ppid === tree[i]) tree.push(pid);
  }
  const parts = [];
  for (const pid of tree) {
    try {
      const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
      parts.push({ name: table.get(pid)?.name ?? String(pid), kb: Number(rollup.match(/^Pss:\s+(\d+)/m)[1]) });
    } catch {
      // a process without a memory map (already ended)
    }
  }
  return parts;
}

async function runOnce(display, dataHome, binary) {
  const env = {
    ...process.env,
    DISPLAY: display,
    XDG_DATA_HOME: join(dataHome, 'data'),
    XDG_CACHE_HOME: join(dataHome, 'cache'),
    XDG_CONFIG_HOME: join(dataHome, 'config'),
    HOME: dataHome,
    GSETTINGS_BACKEND: 'memory',
    NO_AT_BRIDGE: '1',
    SCRIVLET_TRACE_STARTUP: '1',
  };
  const started = (performance.timeOrigin + performance.now()) * 1000; // microseconds, wall clock
  const child = spawn(binary, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  const exited = new Promise((done) => child.once('exit', (code, signal) => done(code ?? signal)));
  const times = {};
  let stderr = '';
  const previewSeen = new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`no first preview within 30 s; stderr:\n${stderr}`)), 30000);
    child.stderr.setEncoding('utf8').on('data', (chunk) => {
      stderr += chunk;
      for (const [, event, micros] of stderr.matchAll(/^scrivlet-trace (\S+) (\d+)$/gm)) {
        times[event] ??= (Number(micros) - started) / 1000;
      }
      if ('first-preview-frame' in times) {
        clearTimeout(timer);
        done();
      }
    });
    exited.then((status) => fail(new Error(`the program ended early (${status}); stderr:\n${stderr}`)));
  });
  await previewSeen;
  await sleep(SETTLE_MS);
  const memory = await pssOfTree(child.pid);
  const window = await findNativeWindow(display, child.pid);
  await closeNativeWindow(display, window.id);
  const status = await Promise.race([exited, sleep(10000).then(() => 'timeout')]);
  if (status !== 0) {
    child.kill('SIGKILL');
    throw new Error(`closing the window gave ${status}`);
  }
  return { times, memory };
}

const display = await sharedDisplay();
const binaries = [options.binary, options.against].filter(Boolean);
const runs = Number(options.runs);
const results = binaries.map(() => []);
const dataHomes = [];
try {
  for (const binary of binaries) {
    dataHomes.push(await mkdtemp(join(tmpdir(), 'scrivlet-bench-')));
    await runOnce(display, dataHomes.at(-1), binary); // warm-up: file caches, data folder creation
  }
  for (let i = 0; i < runs; i++) {
    for (const [index, binary] of binaries.entries()) results[index].push(await runOnce(display, dataHomes[index], binary));
  }
} finally {
  for (const dataHome of dataHomes) await rm(dataHome, { recursive: true, force: true });
}

const fmt = (ms) => `${ms.toFixed(0).padStart(6)} ms`;
for (const [index, binary] of binaries.entries()) report(binary, results[index]);
if (options.against) {
  const differences = results[0].map((run, i) => run.times['first-preview-frame'] - results[1][i].times['first-preview-frame']);
  console.log(`\nfirst preview frame, ${options.binary} minus ${options.against}, run by run:`);
  console.log(`  median ${differences.length ? fmt(median(differences)).trim() : '-'} (${differences.map((d) => d.toFixed(0)).join(', ')})`);
}

function report(binary, results) {
  console.log(`Scrivlet start-up under Xvfb, ${runs} runs (after one warm-up), ${binary}`);
  console.log('milestone (from spawn)        median       min       max');
  for (const name of MILESTONES) {
    const values = results.map((r) => r.times[name]).filter((v) => v !== undefined);
    if (!values.length) continue;
    console.log(`${name.padEnd(26)} ${fmt(median(values))} ${fmt(Math.min(...values))} ${fmt(Math.max(...values))}`);
  }
  const totals = results.map((r) => r.memory.reduce((sum, p) => sum + p.kb, 0) / 1024);
  console.log(`\nPSS ${SETTLE_MS} ms after the first preview (MiB): median ${median(totals).toFixed(1)}, ` +
    `min ${Math.min(...totals).toFixed(1)}, max ${Math.max(...totals).toFixed(1)}`);
  const byName = {};
  for (const r of results) for (const p of r.memory) (byName[p.name] ??= []).push(p.kb / 1024);
  for (const [name, values] of Object.entries(byName)) {
    console.log(`  ${name.padEnd(22)} median ${median(values).toFixed(1).padStart(6)} MiB (${values.length} samples)`);
  }
  console.log('');
}
