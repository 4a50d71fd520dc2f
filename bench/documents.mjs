// Documents benchmark in the real program (WebKitGTK under Xvfb), measured in the page:
//  - opening a 10 MB Markdown file by path ("file-open") until its text is in the editor, to the
//    frame that shows it, and until the preview has rendered it: the program's first open, and
//    six opens of other files after it, with their median;
//  - saving it (Save on the active, edited tab) until the tab is clean again, the page settled;
//  - one bridge round trip (a file stamp), averaged;
//  - switching between two 5 MB tabs, to the next painted frame: the median, the longest, and
//    how many took over 100 ms.
// Run: scripts/build.sh && node bench/documents.mjs
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchScrivlet } from '../tests/e2e/harness/index.js';
import { pageSettled } from './page-settled.mjs';

const MB = 1024 * 1024;
const ROUND_TRIPS = 200;
const SWITCHES = 30;
const SAVES = 7;
const OPENS = 7;

function markdown(bytes) {
  const block = '## Section\n\nSome *words* in a paragraph with `code` and a [link](https://example.com).\n\n- item one\n- item two\n\n';
  return block.repeat(Math.ceil(bytes / block.length)).slice(0, bytes);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// In the page: hands the path to the file-open listener; records when the text reaches the editor
// and when the preview has rendered it (read later with renderedAfter, a 10 MB render takes long).
async function openByPath(app, path, length) {
  return app.execute(
    (file, length) =>
      new Promise((done) => {
        const start = performance.now();
        window.scrivletBenchOpen = { start, rendered: null };
        const editor = document.getElementById('editor');
        editor.addEventListener('input', function loaded() {
          if (editor.view.state.doc.length !== length) return;
          editor.removeEventListener('input', loaded);
          window.addEventListener('preview-updated', function rendered() {
            window.removeEventListener('preview-updated', rendered);
            window.scrivletBenchOpen.rendered = performance.now() - start;
          });
          // The text is in the editor once the handlers of its change have run; the user sees it
          // at the next painted frame.
          const inEditor = performance.now() - start;
          requestAnimationFrame(() => setTimeout(() => done({ inEditor, painted: performance.now() - start })));
        });
        const detail = JSON.stringify({ name: 'file-open', payload: file });
        document.dispatchEvent(new CustomEvent('scrivlet-host-event', { detail }));
      }),
    path,
    length,
  );
}

// Until the frame after the render, which the engine paints once it has laid the new preview out.
const renderedAfter = async (app) => {
  await app.waitFor(() => window.scrivletBenchOpen.rendered, { timeout: 240000, interval: 200 });
  return app.waitFor(
    () =>
      new Promise((done) =>
        requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - window.scrivletBenchOpen.start))),
      ),
    { timeout: 240000, interval: 200 },
  );
};

// Closes the active tab, which holds no unsaved change.
const closeActiveTab = (app) => app.execute(() => document.querySelector('#tab-bar .tab.active .tab-close').click());

const folder = await mkdtemp(join(tmpdir(), 'scrivlet-bench-'));
const app = await launchScrivlet();
try {
  // The first open runs the page's code for the first time; the later ones, of other files,
  // run it warm. Each waits for the one before to have rendered and its tab to be closed.
  const opens = [];
  let big = null;
  for (let i = 0; i < OPENS; i++) {
    if (big !== null) await closeActiveTab(app);
    big = join(folder, `big-${i}.md`);
    await writeFile(big, markdown(10 * MB));
    // Once start-up's own work is over, as for every case below.
    await pageSettled(app);
    opens.push({ ...(await openByPath(app, big, 10 * MB)), rendered: await renderedAfter(app) });
  }
  const [cold, ...warm] = opens;
  const figures = (key) => {
    const later = warm.map((open) => open[key]);
    return `${cold[key].toFixed(0)} ms, then ${later.map((ms) => ms.toFixed(0)).join(', ')} ms (median ${median(later).toFixed(0)} ms)`;
  };
  console.log(`open 10 MB by path, the first and ${warm.length} more: text in the editor ${figures('inEditor')} (target 300)`);
  console.log(`  to the frame that shows it ${figures('painted')}`);
  console.log(`  preview rendered and painted ${figures('rendered')}`);

  // As a user saves: an edit at the end (one at the start would turn the first heading into
  // text and renumber every heading id after it), the preview updated, then Save until the tab is
  // clean again.
  const saves = [];
  for (let i = 0; i < SAVES; i++) {
    await app.execute(() => {
      const editor = document.getElementById('editor');
      const end = editor.view.state.doc.length;
      editor.applyEdit({ from: end, to: end, insert: 'x' });
    });
    await pageSettled(app);
    saves.push(
      await app.execute(
        () =>
          new Promise((done) => {
            const bar = document.getElementById('tab-bar');
            const start = performance.now();
            let clean = null;
            // The tab is clean once its mark goes; the user sees it at the next painted frame.
            const watch = new MutationObserver(() => {
              if (clean !== null || bar.querySelector('.tab.active.dirty')) return;
              clean = performance.now() - start;
              watch.disconnect();
              requestAnimationFrame(() => requestAnimationFrame(() => done({ clean, painted: performance.now() - start })));
            });
            watch.observe(bar, { subtree: true, childList: true, attributes: true });
            document.querySelector('[data-action="save"]').click();
          }),
      ),
    );
  }
  const cleanTimes = saves.map((save) => save.clean);
  const paintTimes = saves.map((save) => save.painted);
  console.log(`save 10 MB (an edit at the end): written, tab clean: median ${median(cleanTimes).toFixed(0)} ms, max ${Math.max(...cleanTimes).toFixed(0)} ms (target 200)`);
  console.log(`  to the frame that shows it: median ${median(paintTimes).toFixed(0)} ms, max ${Math.max(...paintTimes).toFixed(0)} ms`);

  await pageSettled(app);
  const trip = await app.execute(async (path, count) => {
    await window.scrivletHost.call('fileStamp', { path });
    const start = performance.now();
    for (let i = 0; i < count; i++) await window.scrivletHost.call('fileStamp', { path });
    return (performance.now() - start) / count;
  }, big, ROUND_TRIPS);
  console.log(`bridge round trip: ${trip.toFixed(2)} ms (target 2)`);

  const first = join(folder, 'five-a.md');
  const second = join(folder, 'five-b.md');
  await writeFile(first, markdown(5 * MB));
  await writeFile(second, markdown(5 * MB).replaceAll('Section', 'Chapter'));
  await openByPath(app, first, 5 * MB);
  await renderedAfter(app);
  await openByPath(app, second, 5 * MB);
  await renderedAfter(app);
  // The contents list of a long document fills in after the render.
  await pageSettled(app);
  const switches = await app.execute(async (count) => {
    const times = [];
    const tabOf = (name) =>
      [...document.querySelectorAll('#tab-bar .tab')].find((tab) => tab.querySelector('.tab-name').textContent === name);
    for (let i = 0; i < count; i++) {
      const target = tabOf(i % 2 ? 'five-b.md' : 'five-a.md');
      const start = performance.now();
      target.click();
      await new Promise((frame) => requestAnimationFrame(() => requestAnimationFrame(frame)));
      times.push(performance.now() - start);
    }
    return times;
  }, SWITCHES);
  const over = switches.filter((ms) => ms > 100).length;
  console.log(
    `switch between two 5 MB tabs, to a painted frame: median ${median(switches).toFixed(0)} ms, max ${Math.max(...switches).toFixed(0)} ms, ${over} of ${switches.length} over 100 ms (target 100)`,
  );
} finally {
  await app.quit();
  await rm(folder, { recursive: true, force: true });
}
