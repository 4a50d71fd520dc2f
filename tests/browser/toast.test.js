// Notifications in a real engine, with the page's clock under the test's control.
import { after, before, beforeEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openModulePage } from './module-page.js';

let page;
let close;
let errors;
before(async () => {
  ({ page, close, errors } = await openModulePage('<div id="app"><div id="statusbar"></div></div>', {
    fakeClock: true,
  }));
  await page.evaluate(async () => {
    window.toast = await import('/core/toast.js');
  });
});
after(async () => {
  assert.deepEqual(errors, []);
  await close?.();
});

// Each test starts once the previous test's notifications are gone.
beforeEach(() => page.clock.runFor(5000));

const show = (...args) => page.evaluate((a) => window.toast.showToast(...a), args);
const advance = (ms) => page.clock.runFor(ms);

/** Every notification on the page, top to bottom: its text, classes and state. */
function toasts() {
  return page.$$eval('#toast-container .toast', (nodes) =>
    nodes.map((n) => ({
      text: n.textContent,
      className: n.className,
      leaving: n.dataset.dismissing === '1',
      role: n.getAttribute('role'),
      live: n.getAttribute('aria-live'),
    })),
  );
}

const texts = async () => (await toasts()).map((t) => t.text);
const leaving = async () => (await toasts()).filter((t) => t.leaving).map((t) => t.text);

describe('one notification', () => {
  test('shows on the next frame, leaves after 3000 ms and is gone 220 ms later', async () => {
    await show('Archivo guardado', 'success');
    assert.deepEqual(await toasts(), [
      { text: 'Archivo guardado', className: 'toast toast-success', leaving: false, role: 'status', live: 'polite' },
    ]);
    await advance(20);
    assert.equal((await toasts())[0].className, 'toast toast-success toast-show');
    await advance(2979);
    assert.deepEqual(await leaving(), []);
    await advance(1);
    assert.equal((await toasts())[0].className, 'toast toast-success toast-show toast-leaving');
    await advance(219);
    assert.deepEqual(await texts(), ['Archivo guardado']);
    await advance(1);
    assert.deepEqual(await texts(), []);
  });

  test('the container is created once, as the last child of app', async () => {
    await show('uno');
    await show('dos');
    const layout = await page.evaluate(() => ({
      containers: document.querySelectorAll('#toast-container').length,
      lastOfApp: document.getElementById('app').lastElementChild.id,
      tag: document.getElementById('toast-container').tagName,
    }));
    assert.deepEqual(layout, { containers: 1, lastOfApp: 'toast-container', tag: 'DIV' });
  });

  const kinds = [
    [['a', 'error'], 'toast toast-error', 'a'],
    [['a', 'info'], 'toast toast-info', 'a'],
    [['a', 'warning'], 'toast toast-info', 'a'],
    [['a'], 'toast toast-info', 'a'],
    [[], 'toast toast-info', ''],
    [[null, 'success'], 'toast toast-success', ''],
    [[42, 'toString'], 'toast toast-info', '42'],
    [['<b>bold</b> & "quoted"', 'error'], 'toast toast-error', '<b>bold</b> & "quoted"'],
  ];
  for (const [args, className, text] of kinds) {
    test(`showToast(${args.map((a) => JSON.stringify(a)).join(', ')})`, async () => {
      await show(...args);
      const [shown] = await toasts();
      assert.deepEqual([shown.className, shown.text], [className, text]);
      assert.equal(await page.$eval('#toast-container .toast', (n) => n.children.length), 0, 'plain text only');
    });
  }

  test('an empty notification stays for the usual time', async () => {
    await show();
    await advance(2990);
    assert.deepEqual(await leaving(), []);
    await advance(10 + 220);
    assert.deepEqual(await texts(), []);
  });
});

describe('the limit of three', () => {
  test('five within one second: the first two leave at once, the three newest stay', async () => {
    for (const text of ['1', '2', '3', '4']) {
      await show(text);
      await advance(100);
    }
    await show('5');
    assert.deepEqual(await leaving(), ['1', '2']);
    assert.deepEqual(await texts(), ['1', '2', '3', '4', '5']);
    await advance(220);
    assert.deepEqual(await texts(), ['3', '4', '5']);
    // The three left leave on their own timers, 100 ms apart.
    await advance(3000 - 220 - 200 - 1);
    assert.deepEqual(await leaving(), []);
    await advance(1);
    assert.deepEqual(await leaving(), ['3']);
    await advance(200);
    assert.deepEqual(await leaving(), ['3', '4', '5']);
  });

  test('pushed-out notifications are removed 220 ms after they start leaving', async () => {
    for (const text of ['1', '2', '3', '4']) await show(text);
    assert.deepEqual(await leaving(), ['1']);
    await advance(219);
    assert.deepEqual(await texts(), ['1', '2', '3', '4']);
    await advance(1);
    assert.deepEqual(await texts(), ['2', '3', '4']);
  });

  test('a fourth while the oldest of three is leaving makes no other leave', async () => {
    for (const text of ['1', '2', '3']) await show(text);
    await page.evaluate(() => window.toast.dismissToast(document.querySelector('#toast-container .toast')));
    await show('4');
    assert.deepEqual(await texts(), ['1', '2', '3', '4']);
    assert.deepEqual(await leaving(), ['1']);
  });

  test('dismissing twice, or nothing, is harmless', async () => {
    await show('once');
    await page.evaluate(() => {
      const shown = document.querySelector('#toast-container .toast');
      window.toast.dismissToast(shown);
      window.toast.dismissToast(shown);
      window.toast.dismissToast(null);
      window.toast.dismissToast(undefined);
    });
    await advance(220);
    assert.deepEqual(await texts(), []);
  });
});

describe('the container', () => {
  test('removed from the page, it is created again by the next notification', async () => {
    await show('before');
    await page.evaluate(() => document.getElementById('toast-container').remove());
    await show('after');
    assert.deepEqual(await texts(), ['after']);
    assert.equal(await page.evaluate(() => document.getElementById('app').lastElementChild.id), 'toast-container');
    await advance(3220);
    assert.deepEqual(await texts(), []);
  });

  test('without an app block it goes into the page body', async () => {
    await page.evaluate(() => {
      document.getElementById('toast-container').remove();
      document.getElementById('app').remove();
    });
    await show('in the body');
    assert.equal(await page.evaluate(() => document.body.lastElementChild.id), 'toast-container');
    assert.deepEqual(await texts(), ['in the body']);
  });
});
