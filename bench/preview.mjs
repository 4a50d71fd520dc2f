// Preview benchmark in the real program (WebKitGTK under Xvfb, driven through
// WebDriver): from the last keystroke to the preview painted, debounce included,
// on mixed documents of 10 KB to 5 MB, typed at the end and on a blank line
// between two blocks past the middle, with the longest stall of the page's
// timers meanwhile; then every pathological input of the render benchmark, each
// on a quiet page: how it ends (rendered, error paragraph, or out-of-date notice
// at the deadline), when, and the longest timer stall, the editor's first frame
// of the text apart; edits that renumber the headings of a long document (its
// ids count up through repeated names); last, jumps far into a long document,
// the preview following the editor.
// Run: scripts/build.sh && node bench/preview.mjs   (CASES=0 skips the pathological inputs)
import { keys, launchScrivlet } from '../tests/e2e/harness/index.js';
import { loadEditorText } from '../tests/browser/editor-cases.js';
import { pageSettled } from './page-settled.mjs';
import { mixedDocument, PATHOLOGICAL_CASES, SIZES } from './corpus.mjs';

const KEYSTROKES = 3;
const row = (label, figure) => console.log(`  ${label.padEnd(36)}${figure}`);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// In the page: times the next preview render from the last keystroke (or from
// now) to the first frame painted after it, and watches a 10 ms interval timer.
function armMeasurement() {
  const state = { key: performance.now(), longestStall: 0, done: null };
  window.__measure = state;
  let tick = performance.now();
  const ticker = setInterval(() => {
    const now = performance.now();
    state.longestStall = Math.max(state.longestStall, now - tick - 10);
    tick = now;
  }, 10);
  // Keeps the stall so far apart, as the editor's, and starts watching afresh.
  state.split = () => {
    const now = performance.now();
    state.editorStall = Math.max(state.longestStall, now - tick - 10);
    state.longestStall = 0;
    tick = now;
  };
  const editor = document.getElementById('editor');
  const onKey = () => (state.key = performance.now());
  editor.addEventListener('keydown', onKey, true);
  window.addEventListener(
    'preview-updated',
    () => {
      // The frame after the render: its callbacks run before the paint, a task queued there after it.
      requestAnimationFrame(() =>
        setTimeout(() => {
          clearInterval(ticker);
          editor.removeEventListener('keydown', onKey, true);
          const notice = document.getElementById('preview-notice');
          const outcome = !notice.classList.contains('hidden')
            ? 'out-of-date notice'
            : document.getElementById('preview').shadowRoot.querySelector('.markdown-preview > p[style]')?.textContent.startsWith('Error al renderizar: ')
              ? 'error paragraph'
              : 'rendered';
          state.done = { ms: performance.now() - state.key, longestStall: state.longestStall, editorStall: state.editorStall ?? state.longestStall, outcome };
        }),
      );
    },
    { once: true },
  );
}

async function awaitMeasurement(app, timeout) {
  return app.waitFor(() => window.__measure.done, { timeout, interval: 100 });
}

async function loadDocument(app, text) {
  // Not awaited in one call: a large first render outlasts a WebDriver call.
  await app.execute(`window.__loaded = false; (${loadEditorText})(arguments[0]).then(() => { window.__loaded = true; });`, text);
  await app.waitFor(() => window.__loaded, { timeout: 300_000, interval: 200 });
  // The first layout and paint of a large preview are the load's, not the next keystroke's.
  await app.execute(`window.__settled = false; void document.getElementById('preview').scrollHeight;
    requestAnimationFrame(() => requestAnimationFrame(() => { window.__settled = true; }));`);
  await app.waitFor(() => window.__settled, { timeout: 300_000, interval: 200 });
}

// Where the keystrokes go: after the last character, and into an empty line between two blocks
// past the middle, which joins them into one (each keystroke at another such line).
const KEYSTROKE_PLACES = ['at the end', 'on a blank line'];

function placeCaret(place, keystroke) {
  const editor = document.getElementById('editor');
  const text = editor.value;
  const at = place === 'at the end' ? text.length : text.indexOf('\n\n', Math.floor(text.length * (0.5 + 0.1 * keystroke))) + 1;
  editor.focus();
  editor.setSelectionRange(at, at);
}

async function benchKeystrokes(app) {
  console.log('Last keystroke to painted preview (debounce included), median of 3 keystrokes');
  for (const [label, size] of SIZES) {
    await loadDocument(app, mixedDocument(size, { rich: true }));
    for (const place of KEYSTROKE_PLACES) {
      const runs = [];
      for (let i = 0; i < KEYSTROKES; i++) {
        await app.execute(placeCaret, place, i);
        await app.execute(armMeasurement);
        await app.typeKeys('x');
        runs.push(await awaitMeasurement(app, 120_000));
      }
      const ms = median(runs.map((r) => r.ms));
      const stalls = runs.map((r) => r.longestStall.toFixed(0)).join(', ');
      row(`${label}, ${place}`, `${ms.toFixed(0).padStart(6)} ms   longest timer stalls ${stalls} ms   (${runs.map((r) => r.outcome).join(', ')})`);
    }
  }
}

// The text goes into the editor whole, as a paste or an open would put it. The
// editor's first frame of it (laying out a line of 100 KB takes the engine 50 ms)
// is told apart from what the render costs the page after it.
async function benchPathological(app) {
  console.log('\nPathological inputs: how each ends, when, and the longest timer stall meanwhile');
  console.log(`  ${''.padEnd(36)}${'outcome'.padEnd(19)} ${'when'.padStart(9)}   ${'editor takes the text'.padEnd(24)}then until painted`);
  for (const { name, build } of PATHOLOGICAL_CASES) {
    await loadDocument(app, '# Good');
    // Each input on a quiet page: collecting the garbage of the documents before is not its work.
    await pageSettled(app);
    // Armed in the same call that sets the text, so a quick render is not missed.
    await app.execute(
      `(${armMeasurement})();
      const editor = document.getElementById('editor');
      editor.value = arguments[0];
      editor.dispatchEvent(new Event('input'));
      requestAnimationFrame(() => setTimeout(window.__measure.split));`,
      build(),
    );
    const result = await awaitMeasurement(app, 120_000);
    const stall = (ms) => `stall ${ms.toFixed(0).padStart(4)} ms`;
    row(name, `${result.outcome.padEnd(19)} ${result.ms.toFixed(0).padStart(6)} ms   ${stall(result.editorStall).padEnd(24)}${stall(result.longestStall)}`);
  }
}

// A key typed at the end of the first heading, then Backspace, and so on: each
// renames it, and so renumbers every later heading of the same name.
async function benchRenumbering(app) {
  console.log('\nKeys that renumber every heading of a 5 MB document of 88,863 headings "Notes": to painted preview');
  const block = '## Notes\n\nSome *words* and `code`.\n\n- item one\n- item two\n\n';
  await loadDocument(app, block.repeat(Math.ceil((5 * 1024 * 1024) / block.length)));
  for (const [label, key] of [['a key typed', 'x'], ['Backspace', keys.Backspace], ['a key typed', 'x']]) {
    await app.execute(() => {
      const editor = document.getElementById('editor');
      const headingEnd = editor.value.indexOf('\n');
      editor.focus();
      editor.setSelectionRange(headingEnd, headingEnd);
    });
    await app.execute(armMeasurement);
    await app.typeKeys(key);
    const result = await awaitMeasurement(app, 120_000);
    row(label, `${result.ms.toFixed(0).padStart(6)} ms   longest timer stall ${result.longestStall.toFixed(0)} ms`);
  }
}

// The editor's view sent to a far place, as a scroll-bar drag or Ctrl+End would:
// the longest stall of a 10 ms timer over the next second, while the editor
// draws the lines there and the preview shows the blocks it scrolls to.
async function benchJumps(app) {
  console.log('\nJumps far into a document, the preview following: longest timer stall');
  for (const [label, size] of SIZES.filter(([, bytes]) => bytes >= 1024 * 1024)) {
    await loadDocument(app, mixedDocument(size, { rich: true }));
    const stalls = [];
    for (const where of [0.5, 1, 0.25]) {
      stalls.push(
        await app.execute(
          (where) =>
            new Promise((done) => {
              let longest = 0;
              let tick = performance.now();
              const ticker = setInterval(() => {
                const now = performance.now();
                longest = Math.max(longest, now - tick - 10);
                tick = now;
              }, 10);
              setTimeout(() => {
                clearInterval(ticker);
                done(longest);
              }, 1000);
              const editor = document.getElementById('editor');
              editor.scrollTop = where * editor.view.scrollDOM.scrollHeight;
            }),
          where,
        ),
      );
    }
    row(label, `to the middle, the end, a quarter: ${stalls.map((ms) => ms.toFixed(0)).join(', ')} ms`);
  }
}

const app = await launchScrivlet();
try {
  await app.waitFor(() => document.getElementById('preview'), { timeout: 15000 });
  await benchKeystrokes(app);
  if (process.env.CASES !== '0') await benchPathological(app);
  await benchRenumbering(app);
  await benchJumps(app);
} finally {
  await app.quit();
}
