// Render benchmark: the program's conversion against the converter alone with a
// bare highlighting hook, on mixed documents of growing size; then pathological
// inputs, each in a worker with a deadline.
// Run: node bench/render.mjs [--quick]
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import { Marked } from 'marked';
import hljs from 'highlight.js/lib/core';
import { renderMarkdown } from '../ui/render/markdown.js';

const KB = 1024;
const DEADLINE_MS = 3000;

// Each entry builds one input. Inputs for the extension rules go at the end.
export const PATHOLOGICAL_CASES = [
  { name: '10,000-deep quotations', build: () => `${'>'.repeat(10_000)} x\n` },
  { name: '10,000-deep lists', build: () => `${'- '.repeat(10_000)}x\n` },
  { name: 'strong emphasis 20,000 deep', build: () => `${'**'.repeat(20_000)}x${'**'.repeat(20_000)}\n` },
  { name: '50,000 "["', build: () => `${'['.repeat(50_000)}a\n` },
  { name: '100,000 "*"', build: () => `${'*'.repeat(100_000)}\n` },
  { name: '50,000 "a*"', build: () => 'a*'.repeat(50_000) },
  { name: '100,000 "_"', build: () => `${'_'.repeat(100_000)}\n` },
  { name: '100,000 backticks', build: () => `${'`'.repeat(100_000)}\n` },
  { name: 'backtick runs of every length', build: () => Array.from({ length: 5_000 }, (_, i) => '`'.repeat((i % 100) + 1)).join(' ') },
  { name: 'a 1 MB line', build: () => 'word *em* '.repeat(100_000) },
  { name: 'unclosed "<!--"', build: () => `<!--\n${'text line\n'.repeat(50_000)}` },
  { name: 'a 1 MB heading line with tags', build: () => `# ${'a <b>c</b> '.repeat(90_000)}\n` },
  { name: 'a heading of 200,000 "<a"', build: () => `# ${'<a'.repeat(200_000)}\n` },
  { name: '100,000 equal headings', build: () => '# Same\n'.repeat(100_000) },
  { name: 'a 1 MB code block', build: () => `\`\`\`js\n${'let x = "a<b>" + f(1);\n'.repeat(45_000)}\`\`\`\n` },
  { name: '100,000 colons', build: () => `${':'.repeat(100_000)}\n` },
  { name: '20,000 shortcodes', build: () => ':smile:x'.repeat(20_000) },
  { name: '20,000 "[^" without definitions', build: () => '[^'.repeat(20_000) },
  { name: '20,000 "[^" and a 1,000-char label', build: () => `${'[^'.repeat(20_000)}\n\n[^${'x'.repeat(1_000)}]: d\n` },
  { name: '10,000 footnotes', build: () => Array.from({ length: 10_000 }, (_, i) => `[^${i}]: body\nref[^${i}]\n\n`).join('') },
  { name: '10,000 definition lines, no term', build: () => ': definition\n'.repeat(10_000) },
  { name: '500-deep alerts, a marker on each', build: () => Array.from({ length: 501 }, (_, i) => `${'>'.repeat(Math.min(i + 1, 500))} ${i < 500 ? '[!NOTE]' : 'deep'}`).join('\n') },
  { name: '1,000-deep quotations, alert inside', build: () => `${'>'.repeat(1_000)} [!WARNING]\n${'>'.repeat(1_000)} deep\n` },
];

// The converter with the same options and nothing but a highlighting hook.
function createBaseline() {
  return new Marked({
    gfm: true,
    breaks: true,
    pedantic: false,
    walkTokens(token) {
      if (token.type !== 'code') return;
      const language = token.lang && hljs.getLanguage(token.lang) ? token.lang : 'plaintext';
      token.text = hljs.highlight(token.text, { language, ignoreIllegals: true }).value;
      token.escaped = true;
    },
  });
}

const CONVERTERS = {
  program: renderMarkdown,
  'converter alone': (text) => baseline.parse(text),
};
const baseline = createBaseline();

// A small deterministic generator, so every run measures the same documents.
function randomSource(seed) {
  let state = seed;
  return (n) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state % n;
  };
}

const WORDS = 'the quick brown fox jumps over lazy dog render preview editor markdown table list quote code value'.split(' ');
const CODE_SAMPLES = {
  js: 'function add(a, b) {\n  // sum two numbers\n  return a + b > 10 ? `big ${a}` : "small";\n}\nconst list = [1, 2, 3].map((n) => n * 2);\n',
  python: 'def greet(name: str) -> str:\n    """Say hello."""\n    return f"Hello, {name}!"\n\nfor i in range(3):\n    print(greet(str(i)))\n',
  css: '.card > h2:hover {\n  color: #ff0066;\n  margin: 0 auto;\n  font: 600 1rem/1.4 "Inter", sans-serif;\n}\n',
  json: '{\n  "name": "scrivlet",\n  "version": "0.1.0",\n  "tags": ["editor", "markdown"],\n  "ok": true\n}\n',
  bash: 'for f in *.md; do\n  echo "converting $f"\n  wc -l "$f" | awk \'{print $1}\'\ndone\n',
  sql: 'SELECT id, name FROM users\nWHERE created_at > NOW() - INTERVAL 7 DAY\nORDER BY name LIMIT 10;\n',
  go: 'package main\n\nimport "fmt"\n\nfunc main() {\n\tfor i := 0; i < 3; i++ {\n\t\tfmt.Println(i)\n\t}\n}\n',
  rust: 'fn main() {\n    let v: Vec<i32> = (1..4).collect();\n    println!("{:?}", v);\n}\n',
  unknownlang: 'some <plain> text & more\n',
};

function words(random, count) {
  return Array.from({ length: count }, () => WORDS[random(WORDS.length)]).join(' ');
}

function inlineText(random) {
  const pieces = [words(random, 6), `*${words(random, 2)}*`, `**${words(random, 2)}**`, `\`${words(random, 1)}\``,
    `[${words(random, 2)}](https://example.com/${random(1000)})`, `~~${words(random, 1)}~~`, words(random, 8)];
  return pieces.join(' ');
}

const BLOCKS = [
  (r) => `${'#'.repeat(1 + r(4))} ${words(r, 3 + r(4))}\n`,
  (r) => `${inlineText(r)}\n${inlineText(r)}\n`,
  (r) => `${inlineText(r)}\n`,
  (r) => Array.from({ length: 3 + r(4) }, () => `- ${inlineText(r)}\n`).join(''),
  (r) => Array.from({ length: 3 }, (_, i) => `${i + 1}. ${words(r, 5)}\n   - [${r(2) ? 'x' : ' '}] ${words(r, 3)}\n`).join(''),
  (r) => `| ${words(r, 1)} | ${words(r, 1)} | ${words(r, 1)} |\n|:--|:-:|--:|\n` +
    Array.from({ length: 4 }, () => `| ${words(r, 2)} | *${words(r, 1)}* | ${r(1000)} |\n`).join(''),
  (r) => `> ${inlineText(r)}\n> ${words(r, 6)}\n`,
];

/** A mixed document of about `size` bytes, about 14% of it fenced code. */
export function mixedDocument(size, seed = 1) {
  const random = randomSource(seed);
  const languages = Object.keys(CODE_SAMPLES);
  const parts = [];
  let length = 0;
  let codeLength = 0;
  while (length < size) {
    let block;
    if (codeLength < length * 0.14) {
      const language = languages[random(languages.length)];
      block = `\`\`\`${language}\n${CODE_SAMPLES[language].repeat(1 + random(2))}\`\`\`\n`;
      codeLength += block.length;
    } else {
      block = BLOCKS[random(BLOCKS.length)](random);
    }
    parts.push(block, '\n');
    length += block.length + 1;
  }
  return parts.join('');
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function timeOnce(convert, text) {
  const start = performance.now();
  convert(text);
  return performance.now() - start;
}

// CPU time of the process (the converting worker and the engine's helper
// threads): steadier than wall time on a machine shared with other work.
function cpuTimeOnce(convert, text) {
  const start = process.cpuUsage();
  convert(text);
  const { user, system } = process.cpuUsage(start);
  return (user + system) / 1000;
}

function firstLine(error) {
  return String(error?.message ?? error).split('\n')[0];
}

// Each measurement runs in a fresh worker, so one converter's JIT state never
// slows the other's, as in the page where only one converter exists.
function runInWorker(task, deadlineMs = Infinity) {
  return new Promise((resolve) => {
    const worker = new Worker(new URL(import.meta.url), { workerData: { renderBenchTask: task } });
    const timer = Number.isFinite(deadlineMs) ? setTimeout(() => {
      worker.terminate();
      resolve('timed out');
    }, deadlineMs) : undefined;
    worker.once('message', (result) => {
      clearTimeout(timer);
      worker.terminate();
      resolve(result);
    });
    worker.once('error', (error) => {
      clearTimeout(timer);
      resolve(`threw: ${firstLine(error)}`);
    });
  });
}

const SIZES = [
  ['10 KB', 10 * KB, 100],
  ['100 KB', 100 * KB, 20],
  ['1 MB', 1024 * KB, 5],
  ['5 MB', 5 * 1024 * KB, 2],
];
const ROUNDS = 3;

async function benchmarkSizes(quick) {
  console.log(`Mixed documents: program / converter alone, median of ${ROUNDS} alternating rounds, after warm-up`);
  console.log('(program: renderMarkdown; converter alone: same options with a bare highlighting hook;');
  console.log(' wall: elapsed time; cpu: process CPU time, steadier when the machine is busy)');
  for (const [label, size, iterations] of quick ? SIZES.slice(0, 2) : SIZES) {
    const times = Object.fromEntries(Object.keys(CONVERTERS).map((name) => [name, { wall: [], cpu: [] }]));
    for (let round = 0; round < ROUNDS; round++) {
      for (const converter of Object.keys(CONVERTERS)) {
        const result = await runInWorker({ kind: 'document', size, converter, iterations });
        if (typeof result === 'string') throw new Error(`${label} ${converter}: ${result}`);
        times[converter].wall.push(...result.wall);
        times[converter].cpu.push(...result.cpu);
      }
    }
    const columns = ['wall', 'cpu'].map((clock) => {
      const ours = median(times.program[clock]);
      const alone = median(times['converter alone'][clock]);
      return `${clock} ${ours.toFixed(1).padStart(7)} / ${alone.toFixed(1).padStart(7)} ms = ${(ours / alone).toFixed(2)}`;
    });
    console.log(`  ${label.padEnd(7)} ${columns.join('    ')}`);
  }
}

async function benchmarkPathological() {
  console.log(`\nPathological inputs (one worker each, deadline ${DEADLINE_MS} ms)`);
  for (const [caseIndex, { name }] of PATHOLOGICAL_CASES.entries()) {
    const results = [];
    for (const converter of Object.keys(CONVERTERS)) {
      results.push(`${converter} ${await runInWorker({ kind: 'case', caseIndex, converter }, DEADLINE_MS)}`);
    }
    console.log(`  ${name.padEnd(34)} ${results.join('   ')}`);
  }
}

function measureDocument({ size, converter, iterations }) {
  const convert = CONVERTERS[converter];
  const text = mixedDocument(size);
  convert(text);
  convert(text);
  const wall = [];
  const cpu = [];
  for (let i = 0; i < iterations; i++) {
    wall.push(timeOnce(convert, text));
    cpu.push(cpuTimeOnce(convert, text));
  }
  return { wall, cpu };
}

function measureCase({ caseIndex, converter }) {
  const text = PATHOLOGICAL_CASES[caseIndex].build();
  try {
    return `${timeOnce(CONVERTERS[converter], text).toFixed(1)} ms`;
  } catch (error) {
    return `threw: ${firstLine(error)}`;
  }
}

const task = isMainThread ? undefined : workerData?.renderBenchTask;
if (task) {
  parentPort.postMessage(task.kind === 'document' ? measureDocument(task) : measureCase(task));
} else if (process.argv[1] === fileURLToPath(import.meta.url)) {
  await benchmarkSizes(process.argv.includes('--quick'));
  await benchmarkPathological();
}
