// The native host in a real window: geometry, title, zoom, the private origin, link clicks,
// persistent storage and closing.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { promisify } from 'node:util';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { SCREEN, createDataHome, launchScrivlet } from './harness/index.js';
import { sharedDisplay } from './harness/xvfb.js';

const BINARY = process.env.SCRIVLET_BINARY ?? new URL('../../build/host/scrivlet', import.meta.url).pathname;

const APP_IDENTIFIER = '7D2E9A41-5B3C-4F80-9E16-A4C05B7D3E92.Scrivlet';

async function typeIntoEditor(app, text) {
  await app.execute((value) => {
    const editor = document.querySelector('#editor');
    editor.focus();
    editor.value = value;
    editor.dispatchEvent(new Event('input', { bubbles: true }));
  }, text);
}

describe('main window', () => {
  let app;
  before(async () => {
    app = await launchScrivlet();
  });
  after(() => app?.quit());

  test('opens focused, titled Scrivlet, at 1200x750, centred on the screen, with the program icon', async () => {
    const window = await app.nativeWindow();
    assert.equal(window.title, 'Scrivlet');
    assert.equal(window.wmClass, '"scrivlet", "Scrivlet"');
    assert.deepEqual(
      { x: window.x, y: window.y, width: window.width, height: window.height },
      { x: (SCREEN.width - 1200) / 2, y: (SCREEN.height - 750) / 2, width: 1200, height: 750 },
    );
    assert.deepEqual(await app.windowRect(), { x: 200, y: 125, width: 1200, height: 750 });
    assert.deepEqual(await app.execute(() => [innerWidth, innerHeight]), [1200, 750]);
    assert.equal(await app.execute(() => document.hasFocus()), true, 'the window has the keyboard focus');
    const icon = await app.windowProperty('_NET_WM_ICON');
    const sizes = [...icon.matchAll(/Icon \((\d+) x \1\)/g)].map((m) => Number(m[1]));
    assert.deepEqual(sizes, [16, 24, 32, 48, 64, 128]);
  });

  test('serves the interface from its private origin and runs its module scripts', async () => {
    assert.match(await app.execute(() => location.href), /^scrivlet:\/\/app\//);
    await typeIntoEditor(app, '# Hello from the host test');
    const heading = await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('h1')?.textContent, {
      message: 'the preview never rendered the heading',
    });
    assert.equal(heading.trim(), 'Hello from the host test');
  });

  test('paints the rendered page into the window', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'scrivlet-shot-'));
    try {
      const png = join(folder, 'window.png');
      await app.screenshot(png);
      const { stdout } = await promisify(execFile)('identify', ['-format', '%w %h %[fx:standard_deviation]', png]);
      const [width, height, deviation] = stdout.split(' ').map(Number);
      assert.deepEqual([width, height], [1200, 750]);
      assert.ok(deviation > 0.02, `the window looks blank (deviation ${deviation})`);
    } finally {
      await rm(folder, { recursive: true, force: true });
    }
  });

  test('answers requests by the asset rules, with script and page types', async () => {
    const answers = await app.execute(async () => {
      const script = document.querySelector('script[type="module"]').src;
      const probe = async (url) => {
        const response = await fetch(url);
        const text = await response.text();
        return { status: response.status, type: response.headers.get('content-type'), page: text.includes('id="preview"') };
      };
      return {
        script: await probe(`${script}?v=2#x`),
        missing: await probe('/no/such/file.js'),
        root: await probe('/'),
        encoded: await probe(script.replace('/assets/', '/%61ssets/')),
      };
    });
    assert.deepEqual(answers.script, { status: 200, type: 'text/javascript', page: false });
    assert.deepEqual(answers.missing, { status: 200, type: 'text/html', page: true });
    assert.deepEqual(answers.root, { status: 200, type: 'text/html', page: true });
    assert.deepEqual(answers.encoded, answers.script);
  });

  test('keeps its native title when the page changes document.title', async () => {
    await app.execute(() => {
      document.title = 'notes.md - something else';
    });
    for (let i = 0; i < 5; i++) {
      await sleep(100);
      assert.equal((await app.nativeWindow()).title, 'Scrivlet');
    }
    assert.equal(await app.execute(() => document.title), 'notes.md - something else');
  });

  test('Ctrl with plus, minus or the wheel does not zoom, and the page still gets the keys', async () => {
    await app.execute(() => {
      window.seenKeys = [];
      window.seenWheels = 0;
      addEventListener('keydown', (e) => e.ctrlKey && e.key.length === 1 && window.seenKeys.push(e.key), true);
      addEventListener('wheel', (e) => e.ctrlKey && window.seenWheels++, { capture: true, passive: true });
    });
    const window = await app.nativeWindow();
    await app.xdotool(['mousemove', String(window.x + 900), String(window.y + 400)]);
    await app.xdotool(['key', 'ctrl+plus', 'ctrl+plus', 'ctrl+minus', 'ctrl+equal']);
    await app.xdotool(['keydown', 'ctrl', 'click', '4', 'click', '4', 'click', '5', 'keyup', 'ctrl']);
    await app.waitFor(() => window.seenKeys.length >= 4 && window.seenWheels >= 3, {
      message: 'the page did not receive the Ctrl keys and wheel turns',
    });
    const view = await app.execute(() => ({
      keys: window.seenKeys,
      width: innerWidth,
      ratio: devicePixelRatio,
      scale: visualViewport.scale,
    }));
    assert.deepEqual(view, { keys: ['+', '+', '-', '='], width: 1200, ratio: 1, scale: 1 });
  });

  test('document links never navigate the interface away or open windows', async () => {
    const start = await app.execute(() => location.href);
    for (const [href, target] of [
      ['https://example.com/', ''],
      ['about:blank', ''],
      ['file:///etc/hostname', ''],
      ['https://example.com/new', '_blank'],
    ]) {
      await app.execute(
        (address, where) => {
          document.querySelector('#probe-link')?.remove();
          const link = Object.assign(document.createElement('a'), { id: 'probe-link', href: address, target: where });
          link.textContent = 'probe';
          link.style.cssText = 'position:fixed;left:10px;top:10px;z-index:99999;padding:8px;background:#fff';
          document.body.append(link);
        },
        href,
        target,
      );
      await app.click('#probe-link');
      await sleep(300);
      assert.equal(await app.execute(() => location.href), start, `after clicking ${href}`);
    }
    assert.equal((await app.client.session('GET', '/window/handles')).length, 1);
    await app.execute(() => document.querySelector('#probe-link').remove());
  });

  test('the page can still build frames of its own', async () => {
    const loaded = await app.execute(async () => {
      const load = (setup) =>
        new Promise((done) => {
          const frame = document.createElement('iframe');
          setup(frame);
          frame.onload = () => {
            done(frame.contentDocument?.body?.textContent ?? 'no document');
            frame.remove();
          };
          setTimeout(() => done('not loaded'), 3000);
          document.body.append(frame);
        });
      return [await load((f) => (f.srcdoc = '<p>srcdoc</p>')), await load((f) => (f.src = 'about:blank'))];
    });
    assert.deepEqual(loaded, ['srcdoc', '']);
  });

  test('cannot be made smaller than 700x500', async () => {
    await app.setWindowRect({ width: 500, height: 300 });
    let window = await app.nativeWindow();
    assert.deepEqual([window.width, window.height], [700, 500]);
    await app.setWindowRect({ width: 650, height: 900 });
    window = await app.nativeWindow();
    assert.deepEqual([window.width, window.height], [700, 900]);
    await app.setWindowRect({ width: 1000, height: 600 });
    assert.deepEqual(await app.execute(() => [innerWidth, innerHeight]), [1000, 600]);
  });
});

test('local storage written just before closing is there in the next run', async () => {
  const dataHome = await createDataHome();
  // Closed as a user does, by ending the WebDriver session, and by a termination signal (as at
  // logout); each write comes right before the close, when nothing has reached the disk yet.
  const closings = [
    (app) => app.closeNatively(),
    (app) => app.client.deleteSession(),
    async (app) => process.kill(await app.programPid(), 'SIGTERM'),
  ];
  let previous = null;
  for (const [round, close] of closings.entries()) {
    const app = await launchScrivlet({ dataHome });
    try {
      assert.equal(await app.execute(() => localStorage.getItem('scrivlet-e2e-probe')), previous);
      previous = `kept-${round}-${Date.now()}`;
      await app.execute((v) => localStorage.setItem('scrivlet-e2e-probe', v), previous);
      await close(app);
      assert.equal(await app.waitForExit(), 0);
    } finally {
      await app.quit();
    }
  }
  const last = await launchScrivlet({ dataHome });
  try {
    assert.equal(await last.execute(() => localStorage.getItem('scrivlet-e2e-probe')), previous);
  } finally {
    await last.quit();
  }
  const folders = await readdir(join(dataHome, 'data'));
  assert.ok(folders.includes(APP_IDENTIFIER), `data folders: ${folders}`);
});

// With unsaved work the window asks first (tests/e2e/documents.test.js); the page's own
// leave guard never plays a part.
test('closing the window with nothing unsaved ends the program with status 0 at once', async () => {
  const app = await launchScrivlet();
  try {
    await app.execute(() => {
      addEventListener('beforeunload', (event) => {
        event.preventDefault();
        event.returnValue = 'unsaved';
      });
    });
    await app.closeNatively();
    assert.equal(await app.waitForExit({ timeout: 10000 }), 0);
    assert.equal(await app.stderr(), '');
  } finally {
    await app.quit();
  }
});

test('ending the WebDriver session closes the program with status 0', async () => {
  const app = await launchScrivlet();
  assert.deepEqual(await app.quit(), { status: 0 });
  assert.deepEqual(await app.quit(), { status: 0 }, 'a second quit is harmless');
});

test('a data folder that cannot be created stops start-up with "Failed to setup app:" and 101', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'scrivlet-blocked-'));
  try {
    const blocker = join(folder, 'not-a-folder');
    await writeFile(blocker, '');
    const run = promisify(execFile)(BINARY, [], {
      env: { ...process.env, DISPLAY: await sharedDisplay(), XDG_DATA_HOME: blocker, HOME: folder, GSETTINGS_BACKEND: 'memory', NO_AT_BRIDGE: '1' },
      timeout: 20000,
    });
    const failure = await run.then(() => null, (error) => error);
    assert.ok(failure, 'the program should have failed');
    assert.equal(failure.code, 101);
    assert.equal(failure.stderr, `Failed to setup app: cannot create the folder ${blocker}/${APP_IDENTIFIER}: Not a directory\n`);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
});
