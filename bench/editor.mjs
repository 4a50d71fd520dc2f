// Editor benchmark in the real program (WebKitGTK under Xvfb, driven through WebDriver).
//
//   scripts/build.sh && node bench/editor.mjs [--presses 15] [--sizes 1,10] [--base path/to/older/scrivlet]
//
// Every figure is measured in the page, from the real key's "keydown" (or the button's
// "click") to the frame painted after it (an animation frame, then a task after it),
// with the whole interface listening: the editing surface, the edit handler, gutter,
// status bar, preview scheduling. Each key or command comes once the frame after the
// previous one is out, so each is measured on its own; when that takes longer than
// 150 ms the preview re-renders between presses, as it would for a slow typist. The
// program is left to settle (preview re-rendered) before each series.
//
// Beside the editor, in the same run and the same window, a plain text area (the editor
// this program had before) gets the same keys at 1 MB: the ratio shows the gain. It has
// no listeners at all, so its figures are a lower bound for what it cost the program.
//
// With --base, the start-up to the first rendered preview is also measured for both
// binaries (bench/startup.mjs, starts alternating), the older one being the program
// with the text area. --sizes 0 skips the editing figures.
import { spawn } from 'node:child_process';
import { parseArgs } from 'node:util';

import { keys, launchScrivlet } from '../tests/e2e/harness/index.js';

const { values: options } = parseArgs({
  options: {
    presses: { type: 'string', default: '15' },
    sizes: { type: 'string', default: '1,10' },
    base: { type: 'string' },
    'startup-runs': { type: 'string', default: '5' },
    view: { type: 'string', default: 'split' },
  },
});
const PRESSES = Number(options.presses);
const TEXT_AREA_PRESSES = 5;
const MB = 1024 * 1024;
const SIZES = options.sizes.split(',').map(Number);

const WORDS = 'the quick brown fox jumps over lazy dog and then some more words with markdown text in it'.split(' ');

/** A Markdown document of `bytes` characters: headings, paragraphs, lists, quotes and code. */
function buildDocument(bytes) {
  const parts = [];
  let size = 0;
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const words = (n) => Array.from({ length: n }, () => WORDS[Math.floor(random() * WORDS.length)]).join(' ');
  for (let section = 1; size < bytes; section++) {
    const block = [
      `## Section ${section}`,
      '',
      `${words(14)} **${words(2)}** ${words(10)}.`,
      `${words(12)} \`${words(1)}\` ${words(8)}.`,
      '',
      `- ${words(6)}`,
      `- [ ] ${words(5)}`,
      `1. ${words(7)}`,
      '',
      `> ${words(11)}`,
      '',
      '```js',
      `const value${section} = compute("${words(3)}");`,
      '```',
      '',
    ].join('\n');
    parts.push(block);
    size += block.length + 1;
  }
  return parts.join('\n').slice(0, bytes);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fmt = (ms) => `${ms.toFixed(1)} ms`;
const results = [];
function report(label, values, target = '') {
  results.push({ label, median: median(values), worst: Math.max(...values), n: values.length, target });
  console.log(`  ${label.padEnd(52)} median ${fmt(median(values)).padStart(10)}  worst ${fmt(Math.max(...values)).padStart(10)}  (${values.length})  ${target}`);
}

// In the page: every key-down and click opens a stroke that closes after the frame
// painted next.
function instrument() {
  window.__strokes = [];
  for (const type of ['keydown', 'click']) {
    window.addEventListener(type, () => {
      const stroke = { down: performance.now() };
      window.__strokes.push(stroke);
      requestAnimationFrame(() => {
        stroke.frame = performance.now();
        setTimeout(() => { stroke.painted = performance.now(); }, 0);
      });
    }, true);
  }
  window.addEventListener('input', () => {
    const stroke = window.__strokes.at(-1);
    if (stroke && stroke.handled === undefined) stroke.handled = performance.now();
  });
  // The text area the program had before, in the editor's place and with its look.
  const area = document.createElement('textarea');
  area.id = 'bench-text-area';
  area.spellcheck = false;
  area.setAttribute('style', [
    'display: none', 'flex: 1', 'min-width: 0', 'height: 100%', 'padding: 20px 24px', 'border: none', 'outline: none',
    'resize: none', 'background: var(--bg-editor)', 'color: var(--text-primary)', 'font-family: var(--editor-font)',
    'font-size: var(--editor-font-size)', 'line-height: var(--editor-line-height)', 'tab-size: 2',
    'white-space: pre-wrap', 'overflow-wrap: anywhere', 'overflow-y: auto',
  ].join(';'));
  document.getElementById('editor-wrap').appendChild(area);
}

/** Shows the editor or the text area in the editor's place, holding `text`, and waits for the preview to settle. */
async function prepare(app, target, text) {
  const loadMs = await app.execute(async (which, value) => {
    const editor = document.getElementById('editor');
    const area = document.getElementById('bench-text-area');
    editor.style.display = which === 'editor' ? '' : 'none';
    area.style.display = which === 'editor' ? 'none' : 'block';
    const settled = new Promise((done) => window.addEventListener('preview-updated', done, { once: true }));
    const start = performance.now();
    if (which === 'editor') editor.value = value;
    else area.value = value;
    await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    const ms = performance.now() - start;
    if (which === 'editor') await settled;
    return ms;
  }, target, text);
  return loadMs;
}

async function placeCaret(app, target, where) {
  await app.execute((which, place) => {
    const field = document.getElementById(which === 'editor' ? 'editor' : 'bench-text-area');
    const length = field.value.length;
    const offset = place === 'start' ? 0 : place === 'end' ? length : typeof place === 'number' ? place : length >> 1;
    field.focus();
    field.setSelectionRange(offset, offset);
    // Scrolled there first, so that a press measures the edit and not a jump across the text.
    if (which === 'editor') field.view.dispatch({ scrollIntoView: true });
    else field.blur(), field.focus();
  }, target, where);
  await app.execute(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50))));
}

const lastStrokePainted = () => new Promise((done) => {
  const check = () => (window.__strokes.at(-1)?.painted !== undefined ? done() : setTimeout(check, 2));
  check();
});

/**
 * Presses `press()` `count` times, each after the previous frame is out; key-down to
 * painted frame per press (of a chord, its last key).
 */
async function strokes(app, count, press) {
  await app.execute(() => { window.__strokes = []; window.__pressed = []; });
  for (let i = 0; i < count; i++) {
    await press();
    await app.execute(lastStrokePainted);
    await app.execute(() => window.__pressed.push(window.__strokes.at(-1)));
  }
  if (process.env.BENCH_DETAIL) {
    console.log(await app.execute(() => JSON.stringify(window.__pressed.map((s) => [s.handled - s.down, s.frame - s.down, s.painted - s.down].map(Math.round)))));
  }
  return app.execute(() => window.__pressed.map((s) => s.painted - s.down));
}

async function settle(app) {
  // The preview renders 150 ms after the last edit: wait for it (and a little more) before the next series.
  await app.execute(() => new Promise((done) => {
    const giveUp = setTimeout(done, 15000);
    window.addEventListener('preview-updated', () => {
      clearTimeout(giveUp);
      setTimeout(done, 100);
    }, { once: true });
  }));
}

async function typingSeries(app, target, size, text, count) {
  const label = target === 'editor' ? 'editor' : 'text area';
  for (const where of ['start', 'middle', 'end']) {
    await placeCaret(app, target, where);
    const times = await strokes(app, count, () => app.typeKeys('x'));
    report(`${label}, ${size} MB, key at the ${where}`, times, target === 'editor' ? (size <= 1 ? '≤ 16 / ≤ 50' : '≤ 33 median') : '');
    if (target === 'editor') await settle(app);
  }
}

// Offsets of the ends of `count` list items after the middle of `text`, last first, so
// that an edit at one does not move the next.
function listItemEnds(text, count) {
  const ends = [];
  for (let at = text.indexOf('\n- ', text.length >> 1); at !== -1 && ends.length < count; at = text.indexOf('\n- ', at + 1)) {
    ends.push(text.indexOf('\n', at + 1));
  }
  return ends.reverse();
}

async function commandSeries(app, size, text) {
  const count = PRESSES;
  const enterTimes = [];
  for (const end of listItemEnds(text, count)) {
    await placeCaret(app, 'editor', end);
    enterTimes.push(...(await strokes(app, 1, () => app.typeKeys(keys.Enter))));
  }
  report(`editor, ${size} MB, Enter in a list`, enterTimes, '≤ 33');
  await settle(app);

  const boldTimes = [];
  for (const end of listItemEnds(text, count)) {
    await app.execute((at) => {
      const editor = document.getElementById('editor');
      editor.focus();
      editor.setSelectionRange(at - 4, at);
      editor.view.dispatch({ scrollIntoView: true });
    }, end);
    boldTimes.push(...(await strokes(app, 1, () => app.click('#toolbar [data-action="bold"]'))));
  }
  report(`editor, ${size} MB, toolbar bold`, boldTimes, '≤ 33');
  await settle(app);

  const undoTimes = [];
  for (let i = 0; i < count; i++) {
    await placeCaret(app, 'editor', 'middle');
    await app.typeKeys('word ');
    await app.execute(lastStrokePainted);
    undoTimes.push(...(await strokes(app, 1, () => app.pressChord(['Control', 'z']))));
  }
  report(`editor, ${size} MB, undo of a typed word`, undoTimes, '≤ 33');
  await settle(app);
}

/** One start of `binary` (after a warm-up start) by bench/startup.mjs: ms from spawn to the first rendered preview. */
async function startupOnce(binary) {
  const out = await new Promise((done, fail) => {
    const child = spawn(process.execPath, ['bench/startup.mjs', '--runs', '1', '--binary', binary], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let text = '';
    child.stdout.on('data', (chunk) => { text += chunk; });
    child.on('exit', (status) => (status === 0 ? done(text) : fail(new Error(`startup bench ended with ${status}`))));
  });
  const line = out.split('\n').find((l) => l.startsWith('first-preview '));
  return Number(line?.trim().split(/\s+/)[1]);
}

async function editingFigures() {
  const app = await launchScrivlet();
  try {
    await app.setWindowRect({ width: 1200, height: 750 });
    await app.execute(instrument);
    await app.click(`#toolbar [data-action="view-${options.view}"]`);
    console.log(`Editor in the real program (WebKitGTK), key-down to painted frame, ${PRESSES} presses per series`);
    for (const size of SIZES) {
      const text = buildDocument(size * MB);
      const editorLoad = await prepare(app, 'editor', text);
      report(`editor, loading ${size} MB (assignment to painted frame)`, [editorLoad], size >= 10 ? '≤ 300' : '');
      await typingSeries(app, 'editor', size, text, PRESSES);
      if (size >= 5) await commandSeries(app, size, text);
      if (size <= 1) {
        const areaLoad = await prepare(app, 'area', text);
        report(`text area, loading ${size} MB`, [areaLoad]);
        await typingSeries(app, 'area', size, text, TEXT_AREA_PRESSES);
        await prepare(app, 'area', '');
      }
    }
    const byLabel = new Map(results.map((r) => [r.label, r]));
    console.log('\nText area over editor, same run (median and worst):');
    for (const size of SIZES.filter((s) => s <= 1)) {
      for (const where of ['start', 'middle', 'end']) {
        const area = byLabel.get(`text area, ${size} MB, key at the ${where}`);
        const editor = byLabel.get(`editor, ${size} MB, key at the ${where}`);
        if (area && editor) {
          console.log(`  ${size} MB, ${where.padEnd(6)} ${(area.median / editor.median).toFixed(1)}× / ${(area.worst / editor.worst).toFixed(1)}×`);
        }
      }
    }
  } finally {
    await app.quit();
  }
}

if (SIZES.some((size) => size > 0)) await editingFigures();

if (options.base) {
  // Alternating, so that the machine's load weighs on both alike.
  const runs = Number(options['startup-runs']);
  const before = [];
  const now = [];
  for (let i = 0; i < runs; i++) {
    before.push(await startupOnce(options.base));
    now.push(await startupOnce('build/host/scrivlet'));
  }
  const line = (values) => `median ${fmt(median(values))}, best ${fmt(Math.min(...values))} (${values.join(', ')})`;
  console.log('\nStart-up to the first rendered preview (bench/startup.mjs, alternating starts):');
  console.log(`  text area (${options.base}): ${line(before)}`);
  console.log(`  editor (build/host/scrivlet): ${line(now)}`);
  console.log(`  difference of the medians: ${(median(now) - median(before)).toFixed(0)} ms, of the best: ${(Math.min(...now) - Math.min(...before)).toFixed(0)} ms (target: no more than 50 ms slower)`);
}
