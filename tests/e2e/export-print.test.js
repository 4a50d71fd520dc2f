// PDF export in the real program: the page prints itself through the print-to-file
// test seam (no dialog), and the PDF is read back with poppler's tools.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { loadEditorText } from '../browser/editor-cases.js';
import { launchScrivlet } from './harness/index.js';

const run = promisify(execFile);

const DOCUMENT = [
  '# Printed Report',
  '',
  'Body text with a [site](page.html) and a [jump](#printed-report).',
  '',
  '| Name | Value |',
  '|------|-------|',
  '| alpha | 1 |',
  '',
  '```js',
  'let answer = 42;',
  '```',
].join('\n');

let app;
let folder;
let pdf;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'scrivlet-print-'));
  pdf = join(folder, 'out.pdf');
  app = await launchScrivlet({ env: { SCRIVLET_TEST_PRINT_TO: pdf } });
});
after(async () => {
  await app?.quit();
  await rm(folder, { recursive: true, force: true });
});

/** Chooses PDF in the export menu and waits until the seam has written the file. */
async function printThroughMenu() {
  const printsBefore = (await app.stderr()).split('print to file finished').length;
  await app.click('#export-toggle');
  await app.click('#export-dropdown .export-item[data-format="pdf"]');
  const deadline = Date.now() + 30000;
  while ((await app.stderr()).split('print to file finished').length === printsBefore) {
    assert.ok(Date.now() < deadline, `no PDF written; stderr:\n${await app.stderr()}`);
    await new Promise((done) => setTimeout(done, 100));
  }
  return (await run('pdftotext', ['-layout', pdf, '-'])).stdout;
}

/** The first page at 30 dpi as { width, height, pixels: [r, g, b][] }. */
async function firstPage() {
  const prefix = join(folder, 'page');
  await run('pdftoppm', ['-r', '30', '-f', '1', '-l', '1', '-singlefile', pdf, prefix]);
  const data = await readFile(`${prefix}.ppm`);
  const header = data.toString('latin1', 0, 40).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const [width, height] = [Number(header[1]), Number(header[2])];
  const headerLength = header[0].length;
  const pixels = [];
  for (let i = headerLength; i + 2 < data.length; i += 3) pixels.push([data[i], data[i + 1], data[i + 2]]);
  return { width, height, pixels };
}

test('the sepia theme prints the rendered document alone, black on white, links with their address', async () => {
  await app.execute(() => {
    document.querySelector('[data-action="view-split"]').click();
    while (document.documentElement.dataset.theme !== 'sepia') document.querySelector('[data-action="theme"]').click();
  });
  await app.execute(loadEditorText, DOCUMENT);
  const text = await printThroughMenu();

  assert.match(text, /Printed Report/);
  assert.match(text, /site \(page\.html\)/);
  assert.match(text, /jump\s*\./, 'a link inside the document prints as its text alone');
  assert.doesNotMatch(text, /#printed-report/);
  assert.match(text, /alpha\s+1/);
  assert.match(text, /let answer = 42;/);
  for (const absent of ['# Printed', '[site]', 'Exportar', 'palabras', 'caracteres', 'Ln 1', 'Sin título']) {
    assert.ok(!text.includes(absent), `"${absent}" is on the printed page:\n${text}`);
  }

  // 1.8 cm is 51.02 pt.
  const boxes = [...(await run('pdftotext', ['-bbox', pdf, '-'])).stdout.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)"/g)];
  const left = Math.min(...boxes.map((m) => Number(m[1])));
  const top = Math.min(...boxes.map((m) => Number(m[2])));
  assert.ok(Math.abs(left - 51.02) < 0.5, `the text starts ${left} pt from the left edge`);
  assert.ok(top >= 51 && top < 60, `the text starts ${top} pt from the top edge`);
  const fonts = (await run('pdffonts', [pdf])).stdout;
  assert.match(fonts, /Serif/, 'body text in a serif font');

  const { width, height, pixels } = await firstPage();
  assert.ok(width > 0 && height > 0 && pixels.length === width * height);
  const white = pixels.filter(([r, g, b]) => r > 250 && g > 250 && b > 250).length;
  const tinted = pixels.filter(([r, , b]) => r - b > 24).length;
  const darkest = Math.min(...pixels.map(([r, g, b]) => Math.max(r, g, b)));
  assert.ok(white / pixels.length > 0.9, `only ${white} of ${pixels.length} pixels are white`);
  assert.equal(tinted, 0, 'no sepia background anywhere');
  assert.ok(darkest < 60, `the darkest pixel is ${darkest}`);
  const [r, g, b] = pixels[0];
  assert.deepEqual([r, g, b], [255, 255, 255], 'the page corner, inside the margin, is white');
});

test('from the editor-only view the page prints in split view and returns afterwards', async () => {
  await app.execute(() => {
    document.querySelector('[data-action="view-editor"]').click();
    window.__views = [];
    const workspace = document.getElementById('workspace');
    window.addEventListener('beforeprint', () => window.__views.push(['before', workspace.className]));
    window.addEventListener('afterprint', () => setTimeout(() => window.__views.push(['after', workspace.className])));
  });
  assert.equal(await app.execute(() => document.getElementById('workspace').className), 'view-editor');
  const text = await printThroughMenu();
  assert.match(text, /Printed Report/, 'the preview was laid out for printing');
  const views = await app.waitFor(() => window.__views.length === 2 && window.__views);
  assert.deepEqual(views, [['before', 'view-split'], ['after', 'view-editor']]);
  assert.equal(
    await app.execute(() => JSON.parse(localStorage.getItem('scrivlet-prefs')).viewMode),
    'editor',
    'the stored preference follows the view back',
  );
});
