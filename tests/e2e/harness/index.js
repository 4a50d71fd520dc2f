/**
 * Drives the real program in a real window for end-to-end tests (node:test files in tests/e2e/).
 *
 *   import { launchScrivlet, keys } from './harness/index.js';
 *
 *   const app = await launchScrivlet({ dataHome?, args?, env? });
 *     Starts the process's shared Xvfb (1600x1000, own display number) if not yet running, then
 *     WebKitWebDriver on a free port and a session on build/host/scrivlet --automation (override
 *     the binary with SCRIVLET_BINARY). Resolves once document.readyState is "complete".
 *     Every launch gets fresh XDG_DATA_HOME/XDG_CACHE_HOME/XDG_CONFIG_HOME/HOME folders, removed
 *     at quit; pass dataHome (from createDataHome()) to keep them across launches (restart tests).
 *   await app.execute(fnOrSource, ...args)  runs a function (or a function body) in the page;
 *                                           a returned Promise is awaited; returns its value
 *   await app.waitFor(fnOrSource, { timeout = 5000, interval = 50, message }, ...args)
 *                                           polls until the result is truthy, returns it
 *   await app.click(cssSelector)            WebDriver element click
 *   await app.setEditorText(text)           replaces the editor's text as a tab load does
 *   await app.clickAt(x, y)                 a mouse click at viewport coordinates
 *   await app.clickInPreview(cssSelector)   a mouse click on an element of the rendered document
 *   await app.typeKeys(text)                key presses to the focused element; special keys as
 *                                           keys.Enter, keys.ArrowLeft, ...
 *   await app.pressChord(['Control', 'f'])  holds the keys in order, releases them in reverse
 *   await app.wheel({ x, y, deltaX, deltaY, modifiers: ['Control'] })
 *                                           WebDriver wheel scroll at viewport coordinates
 *   await app.screenshot(pngPath)           the program's window as the X server shows it
 *   await app.screenshotScreen(pngPath)     the whole X screen
 *   await app.windowRect() / app.setWindowRect({ x, y, width, height })
 *   await app.nativeWindow()                { id, title, wmClass, x, y, width, height } from the
 *                                           X server (the real title bar text and geometry)
 *   await app.windowProperty('_NET_WM_ICON') xprop output for a property of that window
 *   await app.closeNatively()               WM_DELETE_WINDOW, as a window manager's close button
 *   await app.xdotool([...args])            real X input on the app's display
 *   await app.waitForExit({ timeout })      the program's exit status once it has ended by itself
 *   await app.quit()                        DELETE /session, waits for the program to end, stops
 *                                           the driver, returns { status }; always safe to call
 *   app.pid, app.display, app.dataHome, app.stderr()
 *   const dataHome = await createDataHome() a folder for several launches, removed at exit
 */
import { mkdtemp, mkdir, readFile, rm, writeFile, chmod, access, open } from 'node:fs/promises';
import { rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

import { keyValue } from './keys.js';
import { spawnWithLifeline } from './lifeline.js';
import { WebDriverClient } from './webdriver.js';
import { sharedDisplay } from './xvfb.js';
import {
  closeNativeWindow,
  findNativeWindow,
  screenshotScreen,
  screenshotWindow,
  windowProperty,
  xdotool,
} from './x11.js';

export { keys } from './keys.js';
export { SCREEN } from './xvfb.js';

const REPO = resolve(fileURLToPath(new URL('../../..', import.meta.url)));
const BINARY = process.env.SCRIVLET_BINARY ?? join(REPO, 'build/host/scrivlet');
const SESSION_TIMEOUT_MS = 30000;

const foldersToRemove = new Set();
process.on('exit', () => {
  for (const folder of foldersToRemove) rmSync(folder, { recursive: true, force: true });
});

async function temporaryFolder(prefix) {
  const folder = await mkdtemp(join(tmpdir(), prefix));
  foldersToRemove.add(folder);
  return folder;
}

/** A data home for several launches of the program; removed when the test process exits. */
export async function createDataHome() {
  return temporaryFolder('scrivlet-e2e-home-');
}

async function freePort() {
  const server = createServer();
  await new Promise((done, fail) => server.once('error', fail).listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

function environment(display, dataHome) {
  return {
    ...process.env,
    DISPLAY: display,
    XDG_DATA_HOME: join(dataHome, 'data'),
    XDG_CACHE_HOME: join(dataHome, 'cache'),
    XDG_CONFIG_HOME: join(dataHome, 'config'),
    HOME: join(dataHome, 'home'),
    GSETTINGS_BACKEND: 'memory',
    NO_AT_BRIDGE: '1',
  };
}

// The driver starts this wrapper instead of the program, so that the program's id, standard
// error and exit status can be read although the driver is its parent.
async function writeLauncher(runDir) {
  const launcher = join(runDir, 'launch.sh');
  const quote = (text) => `'${text.replaceAll("'", `'\\''`)}'`;
  await writeFile(
    launcher,
    `#!/bin/sh\n${quote(BINARY)} "$@" 2>>${quote(join(runDir, 'stderr.log'))} &\n` +
      `echo $! > ${quote(join(runDir, 'pid'))}\nwait $!\necho $? > ${quote(join(runDir, 'status'))}\n`,
  );
  await chmod(launcher, 0o755);
  return launcher;
}

async function startDriver(env, runDir) {
  const log = await open(join(runDir, 'driver.log'), 'a');
  try {
    for (let attempt = 1; ; attempt++) {
      const port = await freePort();
      const driver = spawnWithLifeline('WebKitWebDriver', [`--port=${port}`], { env, stdio: [log.fd, log.fd] });
      const client = new WebDriverClient(`http://127.0.0.1:${port}`);
      const deadline = Date.now() + 10000;
      let ended = false;
      driver.exited.then(() => (ended = true));
      while (!ended && Date.now() < deadline) {
        try {
          await client.request('GET', '/status', undefined, { timeout: 1000 });
          return { driver, client };
        } catch {
          await sleep(50);
        }
      }
      await driver.stop();
      // Another process may have taken the port between probing and binding it.
      if (attempt === 3) throw new Error(`WebKitWebDriver did not start (see ${runDir}/driver.log)`);
    }
  } finally {
    await log.close();
  }
}

async function readIfPresent(path) {
  try {
    return await readFile(path, 'utf8');
  } catch {
    return null;
  }
}

function scriptOf(fnOrSource) {
  return typeof fnOrSource === 'function' ? `return (${fnOrSource}).apply(null, arguments);` : fnOrSource;
}

class App {
  constructor({ driver, client, runDir, dataHome, ownsDataHome, display }) {
    this.driver = driver;
    this.client = client;
    this.runDir = runDir;
    this.dataHome = dataHome;
    this.ownsDataHome = ownsDataHome;
    this.display = display;
    this.pid = null;
    this.quitting = null;
  }

  async execute(fnOrSource, ...args) {
    return this.client.session('POST', '/execute/sync', { script: scriptOf(fnOrSource), args });
  }

  async waitFor(fnOrSource, { timeout = 5000, interval = 50, message } = {}, ...args) {
    const deadline = Date.now() + timeout;
    let last;
    for (;;) {
      try {
        last = await this.execute(fnOrSource, ...args);
        if (last) return last;
      } catch (error) {
        last = error;
      }
      if (Date.now() > deadline) {
        const detail = last instanceof Error ? `: ${last.message}` : ` (last value ${JSON.stringify(last)})`;
        throw new Error(`${message ?? `waitFor timed out after ${timeout} ms`}${detail}`);
      }
      await sleep(interval);
    }
  }

  async element(cssSelector) {
    const found = await this.client.session('POST', '/element', { using: 'css selector', value: cssSelector });
    return Object.values(found)[0];
  }

  async click(cssSelector) {
    await this.client.session('POST', `/element/${await this.element(cssSelector)}/click`, {});
  }

  /** A pointer click at viewport coordinates: reaches what WebDriver cannot select (a shadow tree). */
  async clickAt(x, y) {
    const at = { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 };
    const press = [at, { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }];
    await this.client.session('POST', '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: press }],
    });
    await this.client.session('DELETE', '/actions');
  }

  /** A mouse click at the middle of an element of the rendered document (in the preview's shadow root). */
  async clickInPreview(cssSelector) {
    const at = await this.execute((selector) => {
      const element = document.getElementById('preview').shadowRoot.querySelector(selector);
      element.scrollIntoView({ block: 'center' });
      const r = element.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, cssSelector);
    await this.clickAt(at.x, at.y);
  }

  async keyActions(actions) {
    await this.client.session('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await this.client.session('DELETE', '/actions');
  }

  /** Replaces the editor's text as a tab load does, raising "input". */
  async setEditorText(text) {
    await this.execute((value) => {
      const editor = document.getElementById('editor');
      editor.value = value;
      editor.dispatchEvent(new Event('input'));
    }, text);
  }

  async typeKeys(text) {
    const actions = [...text].flatMap((value) => [
      { type: 'keyDown', value },
      { type: 'keyUp', value },
    ]);
    await this.keyActions(actions);
  }

  async pressChord(names) {
    const values = names.map(keyValue);
    await this.keyActions([
      ...values.map((value) => ({ type: 'keyDown', value })),
      ...values.reverse().map((value) => ({ type: 'keyUp', value })),
    ]);
  }

  async wheel({ x = 100, y = 100, deltaX = 0, deltaY = 0, modifiers = [] } = {}) {
    const held = modifiers.map(keyValue);
    const keyTicks = [
      ...held.map((value) => ({ type: 'keyDown', value })),
      { type: 'pause', duration: 0 },
      ...held.map((value) => ({ type: 'keyUp', value })),
    ];
    const wheelTicks = [
      ...held.map(() => ({ type: 'pause', duration: 0 })),
      { type: 'scroll', x, y, deltaX, deltaY, origin: 'viewport', duration: 0 },
      ...held.map(() => ({ type: 'pause', duration: 0 })),
    ];
    await this.client.session('POST', '/actions', {
      actions: [
        { type: 'key', id: 'keyboard', actions: keyTicks },
        { type: 'wheel', id: 'wheel', actions: wheelTicks },
      ],
    });
    await this.client.session('DELETE', '/actions');
  }

  // Taken from the X server: WebDriver's own screenshot command never answers while the view
  // paints without GPU compositing, as the program does.
  async screenshot(pngPath) {
    const window = await this.nativeWindow();
    if (!window) throw new Error('the program has no visible window');
    await screenshotWindow(this.display, window.id, pngPath);
  }

  async screenshotScreen(pngPath) {
    await screenshotScreen(this.display, pngPath);
  }

  windowRect() {
    return this.client.session('GET', '/window/rect');
  }

  setWindowRect(rect) {
    return this.client.session('POST', '/window/rect', rect);
  }

  async nativeWindow() {
    return findNativeWindow(this.display, await this.programPid());
  }

  async windowProperty(name) {
    const window = await this.nativeWindow();
    if (!window) throw new Error('the program has no visible window');
    return windowProperty(this.display, window.id, name);
  }

  async closeNatively() {
    const window = await this.nativeWindow();
    if (!window) throw new Error('the program has no visible window');
    await closeNativeWindow(this.display, window.id);
  }

  xdotool(args) {
    return xdotool(this.display, args);
  }

  async programPid({ timeout = 5000 } = {}) {
    const deadline = Date.now() + timeout;
    while (this.pid === null) {
      const text = await readIfPresent(join(this.runDir, 'pid'));
      if (text) this.pid = Number(text);
      else if (Date.now() > deadline) throw new Error('the program was not started');
      else await sleep(20);
    }
    return this.pid;
  }

  /** The program's exit status once it has ended by itself. */
  async waitForExit({ timeout = 10000, signal } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const status = await readIfPresent(join(this.runDir, 'status'));
      if (status !== null && status.trim() !== '') return Number(status);
      if (signal?.aborted) throw new Error('no longer waiting for the program to end');
      if (Date.now() > deadline) throw new Error(`the program did not end within ${timeout} ms`);
      await sleep(25);
    }
  }

  async stderr() {
    return (await readIfPresent(join(this.runDir, 'stderr.log'))) ?? '';
  }

  quit() {
    this.quitting ??= this.shutDown();
    return this.quitting;
  }

  async shutDown() {
    let status = null;
    try {
      await this.client.deleteSession();
      status = await this.waitForExit({ timeout: 10000 });
    } catch {
      // The program or the driver is already gone, or hangs: the lifeline below ends them.
      status = await readIfPresent(join(this.runDir, 'status')).then((s) => (s ? Number(s) : null));
    }
    await this.driver.stop();
    await rm(this.runDir, { recursive: true, force: true });
    if (this.ownsDataHome) await rm(this.dataHome, { recursive: true, force: true });
    return { status };
  }
}

export async function launchScrivlet({ dataHome, args = [], env: extraEnv = {} } = {}) {
  try {
    await access(BINARY);
  } catch {
    throw new Error(`${BINARY} is missing: build the host first (cmake -S host -B build/host && cmake --build build/host)`);
  }
  const display = await sharedDisplay();
  const ownsDataHome = !dataHome;
  const home = dataHome ?? (await temporaryFolder('scrivlet-e2e-home-'));
  for (const sub of ['data', 'cache', 'config', 'home']) await mkdir(join(home, sub), { recursive: true });
  const runDir = await temporaryFolder('scrivlet-e2e-run-');
  const env = { ...environment(display, home), ...extraEnv };
  const launcher = await writeLauncher(runDir);
  const { driver, client } = await startDriver(env, runDir);
  const app = new App({ driver, client, runDir, dataHome: home, ownsDataHome, display });
  try {
    const session = client.newSession(
      {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: launcher, args: ['--automation', ...args] },
          timeouts: { script: 30000 },
        },
      },
      { timeout: SESSION_TIMEOUT_MS },
    );
    // The driver waits in vain for a program that has already ended: say so at once.
    const watching = new AbortController();
    const ended = app.waitForExit({ timeout: SESSION_TIMEOUT_MS + 1000, signal: watching.signal }).then((status) => {
      throw new Error(`the program ended with status ${status} before the session started`);
    });
    try {
      await Promise.race([session, ended]);
    } finally {
      watching.abort();
    }
    await app.waitFor(() => document.readyState === 'complete', { timeout: 15000 });
  } catch (error) {
    const stderr = await app.stderr();
    await app.quit();
    throw new Error(`could not start Scrivlet: ${error.message}${stderr ? `\nstderr:\n${stderr}` : ''}`, { cause: error });
  }
  return app;
}
