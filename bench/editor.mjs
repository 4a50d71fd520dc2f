// Editor benchmark in headless Chromium on 1, 5 and 10 MB documents:
//  - the engine alone: one "insertText" into a bare text area holding the document;
//  - one real key press on the built page, every listener included: from the first
//    "keydown" listener to the end of the last "input" listener, and to the next frame;
//    the same for Enter (the gutter grows a number) and with the find panel open;
//  - the interface's own listeners for that key press (keydown, input, keyup), summed;
//  - the debounced statistics (the 100 ms timer's callback: counting and status bar);
//  - computeStats, findMatches and highlightInPreview on their own, for a common word;
//  - in the real program (WebKitGTK under Xvfb, when built): one "insertText" of a
//    character and of a line feed with every listener included, measured in the page.
// Run: scripts/build.sh && node bench/editor.mjs
// (SIZES=1,5 chooses sizes in MB; PARTS=page or PARTS=program one half)
import { existsSync } from 'node:fs';
import { launchChromium, openApp } from '../tests/browser/harness.js';
import { openModulePage } from '../tests/browser/module-page.js';
import { launchScrivlet } from '../tests/e2e/harness/index.js';
import { loadEditorText } from '../tests/browser/editor-cases.js';

const MB = 1024 * 1024;
const SIZES = (process.env.SIZES ?? '1,5,10').split(',').map(Number);
const PARTS = (process.env.PARTS ?? 'page,program').split(',');
const PRESSES = 15;
const REAL_PROGRAM_PRESSES = 5;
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
const fmt = (ms) => `${ms.toFixed(2)} ms`;
const spread = (values) => `median ${fmt(median(values))}, max ${fmt(Math.max(...values))}`;
const row = (label, figure) => console.log(`  ${label.padEnd(44)}${figure}`);

// Before the page's own scripts: every keydown/input/keyup listener of the page is
// timed, and the callbacks of 100 ms timers (the statistics) too.
function instrumentPage() {
  window.__listenerMs = 0;
  window.__statsRuns = [];
  const timed = (work) => function (...args) {
    const start = performance.now();
    try {
      return work.apply(this, args);
    } finally {
      window.__listenerMs += performance.now() - start;
    }
  };
  const addEventListener = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, listener, options) {
    const measured = typeof listener === 'function' && ['keydown', 'input', 'keyup'].includes(type);
    return addEventListener.call(this, type, measured ? timed(listener) : listener, options);
  };
  const setTimeout = window.setTimeout;
  window.setTimeout = (callback, delay, ...args) => setTimeout((...a) => {
    const start = performance.now();
    try {
      callback(...a);
    } finally {
      if (delay === 100) window.__statsRuns.push(performance.now() - start);
    }
  }, delay, ...args);
}

// Timestamps of each key press: first keydown listener, end of the last input
// listener, next frame. Registered after the interface, so they run first and last.
function instrumentKeystrokes() {
  window.__strokes = [];
  window.addEventListener('keydown', () => {
    window.__listenerMs = 0;
    window.__strokes.push({ down: performance.now() });
  }, true);
  window.addEventListener('input', () => {
    const stroke = window.__strokes.at(-1);
    stroke.handled = performance.now();
    requestAnimationFrame(() => setTimeout(() => { stroke.painted = performance.now(); }, 0));
  });
  window.addEventListener('keyup', () => { window.__strokes.at(-1).ownMs = window.__listenerMs; });
}

async function pressKeys(page, key) {
  await page.evaluate(() => { window.__strokes = []; });
  for (let i = 0; i < PRESSES; i++) {
    await page.keyboard.press(key);
    await page.waitForFunction(() => {
      const stroke = window.__strokes.at(-1);
      return stroke?.painted !== undefined && stroke.ownMs !== undefined;
    }, null, { polling: 20 });
  }
  const strokes = await page.evaluate(() => window.__strokes);
  row(`${key}: first keydown to last input listener`, spread(strokes.map((s) => s.handled - s.down)));
  row(`${key}: first keydown to next frame`, spread(strokes.map((s) => s.painted - s.down)));
  row(`${key}: the interface's own listeners`, spread(strokes.map((s) => s.ownMs)));
}

// In the page: `presses` insertions of `insert` in the middle of the focused editor, each
// with its input listeners and the layout it forces; durations in milliseconds.
function timeInsertions({ insert, presses }) {
  const editor = document.getElementById('editor');
  editor.focus();
  editor.setSelectionRange(editor.value.length >> 1, editor.value.length >> 1);
  const times = [];
  for (let i = 0; i < presses; i++) {
    const start = performance.now();
    document.execCommand('insertText', false, insert);
    void editor.offsetHeight;
    times.push(performance.now() - start);
  }
  return times;
}

async function benchEngineAlone(browser, text) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 750 } });
  await page.setContent('<textarea id="editor" style="width: 560px; height: 640px; white-space: pre-wrap; font: 14px/1.7 monospace"></textarea>');
  await page.$eval('#editor', (editor, value) => { editor.value = value; }, text);
  const runs = await page.evaluate(timeInsertions, { insert: 'x', presses: PRESSES });
  await page.close();
  return runs;
}

async function benchPage(text) {
  const app = await openApp();
  const { page } = app;
  page.setDefaultTimeout(300_000);
  try {
    await page.context().addInitScript(instrumentPage);
    await page.reload();
    await page.waitForSelector('#preview');
    await page.evaluate(instrumentKeystrokes);
    const started = Date.now();
    await page.evaluate(loadEditorText, text);
    row('load and first render', `${Date.now() - started} ms`);
    await page.evaluate(() => {
      const editor = document.getElementById('editor');
      editor.focus();
      editor.setSelectionRange(editor.value.length >> 1, editor.value.length >> 1);
    });
    await pressKeys(page, 'x');
    await pressKeys(page, 'Enter');
    await page.waitForTimeout(300);
    row('statistics timer (counting + status bar)', spread(await page.evaluate(() => window.__statsRuns.slice(1))));
    await page.keyboard.press('Control+f');
    const findStart = Date.now();
    await page.fill('#search-input', 'fox');
    row('find "fox" typed in the field (all marks)', `${Date.now() - findStart} ms, counter "${await page.$eval('#search-count', (c) => c.textContent)}"`);
    await page.focus('#editor');
    await pressKeys(page, 'x');
    return await page.$eval('#preview', (p) => p.innerHTML);
  } finally {
    await app.close();
  }
}

async function benchFunctions(page, text, previewHtml) {
  const f = await page.evaluate(async ({ text, previewHtml }) => {
    const { computeStats } = await import('/editor/stats.js');
    const { findMatches } = await import('/editor/find-matches.js');
    const { highlightInPreview, clearPreviewHighlights } = await import('/preview/find-marks.js');
    document.getElementById('preview').innerHTML = previewHtml;
    const time = (work) => {
      const runs = [];
      let result;
      for (let i = 0; i < 5; i++) {
        const start = performance.now();
        result = work();
        runs.push(performance.now() - start);
      }
      return { ms: runs.sort((a, b) => a - b)[2], result };
    };
    const stats = time(() => computeStats(text));
    const find = time(() => findMatches(text, 'the').length);
    const mark = time(() => highlightInPreview('the'));
    const marks = document.querySelectorAll('#preview mark.search-highlight').length;
    const clearStart = performance.now();
    clearPreviewHighlights();
    const clear = performance.now() - clearStart;
    return { stats: stats.ms, words: stats.result.wordCount, find: find.ms, matches: find.result, mark: mark.ms, marks, clear };
  }, { text, previewHtml });
  row('computeStats', `${fmt(f.stats)} (${f.words} words)`);
  row('findMatches "the"', `${fmt(f.find)} (${f.matches} matches)`);
  row('highlightInPreview "the" (clears, then marks)', `${fmt(f.mark)} (${f.marks} marks)`);
  row('clearPreviewHighlights', fmt(f.clear));
}

async function benchRealProgram(text) {
  const app = await launchScrivlet();
  try {
    await app.waitFor(() => document.readyState === 'complete' && document.getElementById('preview'));
    const started = Date.now();
    // Not awaited in one call: at 10 MB the first render outlasts a WebDriver call.
    await app.execute(
      `window.__loaded = false; (${loadEditorText})(arguments[0]).then(() => { window.__loaded = true; });`,
      text,
    );
    await app.waitFor(() => window.__loaded, { timeout: 300_000, interval: 500 });
    row('load and first render', `${Date.now() - started} ms`);
    // One insertion per call: at 10 MB each takes seconds, longer than a WebDriver call may.
    const insertions = async (insert) => {
      const times = [];
      for (let i = 0; i < REAL_PROGRAM_PRESSES; i++) times.push(...(await app.execute(timeInsertions, { insert, presses: 1 })));
      return times;
    };
    row('insertText "x" + listeners + layout', spread(await insertions('x')));
    row('insertText line feed + listeners + layout', spread(await insertions('\n')));
  } finally {
    await app.quit();
  }
}

const modulePage = await openModulePage('<div id="preview"></div>');
const engine = await launchChromium();
try {
  for (const sizeMb of PARTS.includes('page') ? SIZES : []) {
    const text = buildDocument(sizeMb * MB);
    console.log(`\n${sizeMb} MB document (${text.length} characters, ${text.split('\n').length} lines)`);
    row('engine alone: insertText + layout, bare', spread(await benchEngineAlone(engine.browser, text)));
    try {
      const previewHtml = await benchPage(text);
      await benchFunctions(modulePage.page, text, previewHtml);
    } catch (error) {
      console.log(`  failed: ${error.message.split('\n')[0]}`);
    }
  }
  if (PARTS.includes('program') && existsSync(new URL('../build/host/scrivlet', import.meta.url))) {
    for (const sizeMb of SIZES) {
      console.log(`\n${sizeMb} MB document in the real program (WebKitGTK)`);
      try {
        await benchRealProgram(buildDocument(sizeMb * MB));
      } catch (error) {
        console.log(`  failed: ${error.message.split('\n')[0]}`);
      }
    }
  }
} finally {
  await engine.close();
  await modulePage.close();
}
