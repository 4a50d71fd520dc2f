// Opens the built interface (build/ui) in headless Chromium, served from loopback.
//
//   const app = await openApp();          // { page, browser, url, close }
//   await app.page.fill('#editor', '# Hi');
//   await app.close();
//
// Run `npx vite build` first (the test scripts do). Uses Debian's Chromium; never
// downloads a browser.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const UI_DIR = resolve(import.meta.dirname, '../../build/ui');
const CHROMIUM = ['/usr/bin/chromium', '/usr/lib/chromium/chromium'].find((p) => existsSync(p));

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
};

/** A static server over build/ui; paths that name no file get the page, as in the host. */
export async function serveUi(root = UI_DIR) {
  if (!existsSync(join(root, 'index.html'))) {
    throw new Error(`no interface build at ${root}: run "npx vite build" first`);
  }
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = normalize(join(root, path));
    if (!file.startsWith(root) || path.endsWith('/') || !existsSync(file)) file = join(root, 'index.html');
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'content-type': MIME[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch (err) {
      res.writeHead(500).end(String(err));
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, close: () => new Promise((ok) => server.close(ok)) };
}

export async function launchChromium() {
  if (!CHROMIUM) throw new Error('Chromium not found: install the Debian package "chromium"');
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
  // launch() gives every browser a fresh temporary profile of its own and deletes it on close.
  return { browser, close: () => browser.close() };
}

/**
 * Serves the interface, opens it in a fresh page and waits for the first render.
 * `viewport` defaults to the host window's 1200 × 750; `locale` is the browser's own (its number
 * format). Console errors are collected in `errors`.
 */
export async function openApp({ viewport = { width: 1200, height: 750 }, storage, locale } = {}) {
  const server = await serveUi();
  const chrome = await launchChromium();
  const context = await chrome.browser.newContext({ viewport, ...(locale && { locale }) });
  if (storage) {
    await context.addInitScript((entries) => {
      if (!sessionStorage.getItem('__seeded')) {
        for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v);
        sessionStorage.setItem('__seeded', '1');
      }
    }, storage);
  }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err.message));
  page.on('console', (msg) => { if (msg.type() === 'error') errors.push(msg.text()); });
  await page.goto(server.url);
  await page.waitForSelector('#preview');
  return {
    page,
    browser: chrome.browser,
    url: server.url,
    errors,
    close: async () => { await chrome.close(); await server.close(); },
  };
}
