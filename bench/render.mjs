// Render benchmark: the program's conversion on mixed documents of growing size,
// in Node and in JavaScriptCore (the `jsc` shell, the engine of the program's
// web view) side by side; keystrokes converted from the conversion before; then pathological inputs in both, each against the
// preview's deadline for its size.
// Run: node bench/render.mjs [--quick]
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import { renderMarkdown } from '../ui/render/markdown.js';
import { deadlineFor } from '../ui/render/render-service.js';
import { mixedDocument, PATHOLOGICAL_CASES, SIZES } from './corpus.mjs';
import { keystrokePlaces, timeKeystrokes } from './keystroke-conversion.mjs';
import { bundleForJsc, runJsc } from '../tests/jsc/jsc.mjs';

const ROUNDS = 3;
const ITERATIONS = { '10 KB': 20, '100 KB': 5, '1 MB': 2, '5 MB': 1 };
// Starting the shell and reading the bundle, on top of a case's deadline.
const JSC_START_ALLOWANCE_MS = 1000;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function timeOnce(text) {
  const start = performance.now();
  renderMarkdown(text);
  return performance.now() - start;
}

function firstLine(error) {
  return String(error?.message ?? error).split('\n')[0];
}

// Each Node measurement runs in a fresh worker, as each jsc one runs in a fresh shell.
function runInWorker(task, deadlineMs = Infinity) {
  return new Promise((resolve) => {
    const worker = new Worker(new URL(import.meta.url), { workerData: { renderBenchTask: task } });
    const timer = Number.isFinite(deadlineMs)
      ? setTimeout(() => {
          worker.terminate();
          resolve({ timedOut: true });
        }, deadlineMs)
      : undefined;
    worker.once('message', (result) => {
      clearTimeout(timer);
      worker.terminate();
      resolve(result);
    });
    worker.once('error', (error) => {
      clearTimeout(timer);
      resolve({ error: firstLine(error) });
    });
  });
}

async function inJsc(bundle, args, deadlineMs = Infinity) {
  const result = await runJsc(bundle.path, args, { timeoutMs: deadlineMs + JSC_START_ALLOWANCE_MS });
  if (result.timedOut) return { timedOut: true };
  if (result.code !== 0) return { error: firstLine(result.stdout + result.stderr) };
  return JSON.parse(result.stdout);
}

const fmt = (ms) => `${ms.toFixed(1).padStart(8)} ms`;

async function benchmarkSizes(bundle, quick) {
  console.log(`Mixed documents with every extension, median of ${ROUNDS} alternating rounds after a warm-up conversion`);
  console.log(`  ${'size'.padEnd(7)} ${'Node'.padStart(11)} ${'JavaScriptCore'.padStart(16)}   jsc / Node`);
  const jscMedians = {};
  for (const [label, size] of quick ? SIZES.slice(0, 2) : SIZES) {
    const node = [];
    const jsc = [];
    for (let round = 0; round < ROUNDS; round++) {
      const ours = await runInWorker({ kind: 'document', size, iterations: ITERATIONS[label] });
      const theirs = await inJsc(bundle, ['document', size, ITERATIONS[label]]);
      if (!ours.wall || !theirs.wall) throw new Error(`${label}: ${JSON.stringify(ours.wall ? theirs : ours)}`);
      node.push(...ours.wall);
      jsc.push(...theirs.wall);
    }
    jscMedians[label] = median(jsc);
    console.log(`  ${label.padEnd(7)} ${fmt(median(node))} ${fmt(median(jsc)).padStart(16)}   ${(median(jsc) / median(node)).toFixed(2)}`);
  }
  if (!jscMedians['5 MB']) return;
  console.log(`  JavaScriptCore 5 MB / 1 MB: ${(jscMedians['5 MB'] / jscMedians['1 MB']).toFixed(2)} (the medians above, taken minutes apart)`);
  // The machine's speed drifts by a quarter over minutes: the two sizes measured back to back.
  const bytes = Object.fromEntries(SIZES);
  const ratios = [];
  for (let round = 0; round < ROUNDS; round++) {
    const one = await inJsc(bundle, ['document', bytes['1 MB'], ITERATIONS['1 MB']]);
    const five = await inJsc(bundle, ['document', bytes['5 MB'], ITERATIONS['5 MB']]);
    ratios.push(median(five.wall) / median(one.wall));
  }
  console.log(`  JavaScriptCore 5 MB / 1 MB measured back to back: ${ratios.map((r) => r.toFixed(2)).join(', ')} (median ${median(ratios).toFixed(2)})`);
}

async function benchmarkKeystrokes(bundle, quick) {
  console.log('\nKeystrokes, each converted from the conversion before it (as the preview does): median of 8');
  console.log(`  ${'size, place'.padEnd(18)} ${'Node'.padStart(11)} ${'JavaScriptCore'.padStart(16)}   partial (jsc)`);
  for (const [label, size] of quick ? SIZES.slice(0, 2) : SIZES) {
    for (const place of ['middle', 'end', 'blank line']) {
      const ours = await runInWorker({ kind: 'keystrokes', size, place });
      const theirs = await inJsc(bundle, ['keystrokes', size, place]);
      if (!ours.ms || !theirs.ms) throw new Error(`${label} ${place}: ${JSON.stringify(ours.ms ? theirs : ours)}`);
      const name = `${label}, ${place}`;
      console.log(`  ${name.padEnd(18)} ${fmt(median(ours.ms))} ${fmt(median(theirs.ms)).padStart(16)}   ${theirs.partial} of ${theirs.ms.length}`);
    }
  }
}

function describe(result, deadlineMs) {
  if (result.timedOut) return `stopped at the deadline (${deadlineMs} ms)`;
  if (result.error) return `threw: ${result.error}`;
  // The shell is given time to start on top of the deadline: a conversion may end within it.
  if (result.ms > deadlineMs) return `past the deadline (${result.ms.toFixed(0)} ms)`;
  return `${result.ms.toFixed(1)} ms`;
}

async function benchmarkPathological(bundle) {
  console.log('\nPathological inputs, each stopped at the preview deadline for its size');
  console.log(`  ${'input'.padEnd(36)} ${'deadline'.padStart(9)}   ${'Node'.padEnd(22)} JavaScriptCore`);
  for (const [caseIndex, { name, build }] of PATHOLOGICAL_CASES.entries()) {
    const deadline = deadlineFor(build());
    const node = await runInWorker({ kind: 'case', caseIndex }, deadline);
    const jsc = await inJsc(bundle, ['case', caseIndex], deadline);
    console.log(`  ${name.padEnd(36)} ${`${deadline} ms`.padStart(9)}   ${describe(node, deadline).padEnd(22)} ${describe(jsc, deadline)}`);
  }
}

function measureDocument({ size, iterations }) {
  const text = mixedDocument(size, { rich: true });
  timeOnce(text);
  return { wall: Array.from({ length: iterations }, () => timeOnce(text)) };
}

function measureKeystrokes({ size, place }) {
  const text = mixedDocument(size, { rich: true });
  return timeKeystrokes(text, keystrokePlaces(text)[place], () => performance.now());
}

function measureCase({ caseIndex }) {
  const text = PATHOLOGICAL_CASES[caseIndex].build();
  try {
    return { ms: timeOnce(text) };
  } catch (error) {
    return { error: firstLine(error) };
  }
}

const MEASURES = { document: measureDocument, keystrokes: measureKeystrokes, case: measureCase };

const task = isMainThread ? undefined : workerData?.renderBenchTask;
if (task) {
  parentPort.postMessage(MEASURES[task.kind](task));
} else if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const bundle = await bundleForJsc(new URL('./render-jsc.entry.js', import.meta.url));
  try {
    await benchmarkSizes(bundle, process.argv.includes('--quick'));
    await benchmarkKeystrokes(bundle, process.argv.includes('--quick'));
    await benchmarkPathological(bundle);
  } finally {
    await bundle.remove();
  }
}
