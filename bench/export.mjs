// Export benchmark on a 1 MB mixed document.
//  - in the real program (WebKitGTK under Xvfb; build first): each file export from the
//    menu click to the success notification, which shows once the host has written the
//    file (the save dialog answered by the test seam); then printing to PDF through the
//    print-to-file seam, from the click to the finished PDF;
//  - in Node beside it, for comparison: the conversions and the packaging alone.
// Run: scripts/build.sh && node bench/export.mjs   (ROUNDS=n repeats, default 3;
// PARTS=files,pdf,node chooses parts)
import { mkdtemp, rm, stat, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { mixedDocument } from './corpus.mjs';
import { launchScrivlet } from '../tests/e2e/harness/index.js';
import { loadEditorText } from '../tests/browser/editor-cases.js';
import { markdownToPlainText } from '../ui/export/plain-text.js';
import { htmlExportPage } from '../ui/export/html-page.js';
import { wordExportHtml } from '../ui/export/word-html.js';
import { loadWordPackager } from '../tests/unit/word-package.js';

const MB = 1024 * 1024;
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const PARTS = (process.env.PARTS ?? 'files,pdf,node').split(',');
const FORMATS = [
  { id: 'txt', ext: '.txt' },
  { id: 'html', ext: '.html' },
  { id: 'docx', ext: '.docx' },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figure = (values) => `median ${median(values).toFixed(0)} ms (max ${Math.max(...values).toFixed(0)} ms)`;
const row = (label, values) => console.log(`  ${label.padEnd(34)}${figure(values)}`);

/** Clicks the format in the page and resolves with the ms until a notification with `prefix` shows. */
function clickAndTime(format, prefix) {
  return new Promise((done) => {
    const container = () => document.getElementById('toast-container');
    const seen = new Set(container() ? container().children : []);
    const start = performance.now();
    const observer = new MutationObserver(() => {
      const fresh = [...(container()?.children ?? [])].find((t) => !seen.has(t) && t.textContent.startsWith(prefix));
      if (!fresh) return;
      observer.disconnect();
      done({ ms: performance.now() - start, text: fresh.textContent });
    });
    observer.observe(document.body, { childList: true, subtree: true });
    document.getElementById('export-toggle').click();
    document.querySelector(`#export-dropdown .export-item[data-format="${format}"]`).click();
  });
}

async function benchmarkProgram(text) {
  const folder = await mkdtemp(join(tmpdir(), 'scrivlet-bench-export-'));
  const answers = join(folder, 'answers');
  const pdf = join(folder, 'out.pdf');
  await writeFile(answers, '');
  const app = await launchScrivlet({ env: { SCRIVLET_TEST_DIALOG_ANSWERS: answers, SCRIVLET_TEST_PRINT_TO: pdf } });
  try {
    await app.execute(loadEditorText, text);
    // Let the page lay out the 1 MB preview before the first click.
    await app.execute(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 1000))));
    console.log(`\n${(text.length / MB).toFixed(2)} MB document in the real program (WebKitGTK), ${ROUNDS} rounds`);
    for (const { id, ext } of PARTS.includes('files') ? FORMATS : []) {
      const times = [];
      for (let round = 0; round < ROUNDS; round++) {
        const target = join(folder, `out-${round}${ext}`);
        await writeFile(answers, `${target}\n`);
        const { ms, text: shown } = await app.execute(clickAndTime, id, 'Export');
        if (!shown.includes(`out-${round}${ext}`)) throw new Error(`export ${id} reported: ${shown}`);
        await stat(target);
        times.push(ms);
      }
      row(`${id}: click to file written`, times);
    }
    const prints = [];
    for (let round = 0; round < (PARTS.includes('pdf') ? ROUNDS : 0); round++) {
      const before = (await app.stderr()).split('print to file finished').length;
      const start = performance.now();
      await app.execute(() => {
        document.getElementById('export-toggle').click();
        document.querySelector('#export-dropdown .export-item[data-format="pdf"]').click();
      });
      while ((await app.stderr()).split('print to file finished').length === before) {
        await new Promise((done) => setTimeout(done, 20));
      }
      prints.push(performance.now() - start);
    }
    if (prints.length) row('pdf: click to PDF written', prints);
  } finally {
    await app.quit();
    await rm(folder, { recursive: true, force: true });
  }
}

async function benchmarkNode(text) {
  const packager = loadWordPackager();
  const steps = {
    'plain text (Node)': () => markdownToPlainText(text),
    'HTML page (Node)': () => htmlExportPage(text),
    'Word HTML and package (Node)': () => packager.asBlob(wordExportHtml(text), {}),
  };
  console.log('\nThe same work in Node (V8), for comparison');
  for (const [label, step] of Object.entries(steps)) {
    await step();
    const times = [];
    for (let round = 0; round < ROUNDS; round++) {
      const start = performance.now();
      await step();
      times.push(performance.now() - start);
    }
    row(label, times);
  }
}

const text = mixedDocument(MB, { rich: true });
if (PARTS.includes('files') || PARTS.includes('pdf')) await benchmarkProgram(text);
if (PARTS.includes('node')) await benchmarkNode(text);
