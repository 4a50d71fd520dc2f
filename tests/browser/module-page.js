// A bare page in headless Chromium that loads interface modules straight from ui/
// (and the packages they import from node_modules), for modules that need a real
// DOM but not the whole built interface.
//
//   const { page, close } = await openModulePage('<div id="app"></div>');
//   await page.evaluate(() => import('/core/toast.js'));
import { readFile } from 'node:fs/promises';
import { join, normalize, resolve } from 'node:path';
import { launchChromium } from './harness.js';

const UI_DIR = resolve(import.meta.dirname, '../../ui');
const MODULES_DIR = resolve(import.meta.dirname, '../../node_modules');
const ORIGIN = 'http://scrivlet.test';

// The ES module entry of an installed package, as a path under node_modules.
async function moduleEntry(name) {
  const meta = JSON.parse(await readFile(join(MODULES_DIR, name, 'package.json'), 'utf8'));
  const exported = meta.exports?.['.'];
  const entry = exported?.import?.default ?? exported?.import ?? meta.module ?? meta.main;
  return typeof entry === 'string' ? `/node_modules/${name}/${entry.replace(/^\.\//, '')}` : null;
}

/** An import map for the packages the interface imports and the packages they import, as a bundler would resolve them. */
async function importMap() {
  const imports = {};
  const pending = Object.keys(JSON.parse(await readFile(join(MODULES_DIR, '../package.json'), 'utf8')).dependencies);
  while (pending.length > 0) {
    const name = pending.pop();
    if (Object.hasOwn(imports, name)) continue;
    const entry = await moduleEntry(name).catch(() => null);
    if (!entry) continue;
    imports[name] = entry;
    const meta = JSON.parse(await readFile(join(MODULES_DIR, name, 'package.json'), 'utf8'));
    pending.push(...Object.keys(meta.dependencies ?? {}));
  }
  return JSON.stringify({ imports });
}

// A stylesheet taken in as text (`import css from './x.css?inline'`), its imports
// inlined as the bundler does.
async function inlineStylesheet(file) {
  const text = await readFile(file, 'utf8');
  const parts = text.split(/@import\s+"([^"]+)";/);
  for (let i = 1; i < parts.length; i += 2) parts[i] = await inlineStylesheet(join(file, '..', parts[i]));
  return parts.join('');
}

/**
 * Opens `body` as the page at http://scrivlet.test/ with modules of ui/ served
 * under the same origin. With `fakeClock`, timers and animation frames run only
 * when the test advances `page.clock`.
 */
export async function openModulePage(body, { fakeClock = false } = {}) {
  const chrome = await launchChromium();
  const context = await chrome.browser.newContext();
  await context.route(`${ORIGIN}/**`, async (route) => {
    const path = new URL(route.request().url()).pathname;
    if (path === '/') {
      const map = `<script type="importmap">${await importMap()}</script>`;
      const html = `<!doctype html><html lang="es"><meta charset="utf-8">${map}<body>${body}</body></html>`;
      await route.fulfill({ contentType: 'text/html; charset=utf-8', body: html });
      return;
    }
    const root = path.startsWith('/node_modules/') ? MODULES_DIR : UI_DIR;
    const file = normalize(join(root, path.replace(/^\/node_modules\//, '/')));
    if (file.startsWith(UI_DIR) && file.endsWith('.css') && new URL(route.request().url()).search === '?inline') {
      const css = await inlineStylesheet(file);
      return route.fulfill({ contentType: 'text/javascript; charset=utf-8', body: `export default ${JSON.stringify(css)};` });
    }
    if (!file.startsWith(root) || !/\.(m|c)?js$/.test(file)) return route.fulfill({ status: 404 });
    await route.fulfill({ contentType: 'text/javascript; charset=utf-8', body: await readFile(file, 'utf8') });
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err.message));
  if (fakeClock) await page.clock.install({ time: 0 });
  await page.goto(`${ORIGIN}/`);
  if (fakeClock) await page.clock.pauseAt(1000);
  return { page, errors, close: chrome.close };
}
