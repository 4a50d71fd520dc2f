// A bare page in headless Chromium that loads interface modules straight from ui/,
// for modules that need a real DOM but not the whole built interface.
//
//   const { page, close } = await openModulePage('<div id="app"></div>');
//   await page.evaluate(() => import('/core/toast.js'));
import { readFile } from 'node:fs/promises';
import { join, normalize, resolve } from 'node:path';
import { launchChromium } from './harness.js';

const UI_DIR = resolve(import.meta.dirname, '../../ui');
const ORIGIN = 'http://scrivlet.test';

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
      const html = `<!doctype html><html lang="es"><meta charset="utf-8"><body>${body}</body></html>`;
      await route.fulfill({ contentType: 'text/html; charset=utf-8', body: html });
      return;
    }
    const file = normalize(join(UI_DIR, path));
    if (!file.startsWith(UI_DIR) || !file.endsWith('.js')) return route.fulfill({ status: 404 });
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
