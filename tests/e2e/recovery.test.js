// Recovery copies in the real program: unsaved text survives a killed program; a saved tab leaves
// no copy behind.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { createDataHome, launchScrivlet } from './harness/index.js';
import { createDialogSeam } from './harness/dialog-seam.js';

const APP_IDENTIFIER = '7D2E9A41-5B3C-4F80-9E16-A4C05B7D3E92.Scrivlet';
const recoveryFolder = (dataHome) => join(dataHome, 'data', APP_IDENTIFIER, 'recovery');
const copiesIn = async (dataHome) => (await readdir(recoveryFolder(dataHome)).catch(() => [])).filter((f) => f.endsWith('.json'));

const dirtyTabs = (app) =>
  app.execute(() => [...document.querySelectorAll('#tab-bar .tab.dirty .tab-name')].map((n) => n.textContent));

async function typeInEditor(app, text) {
  await app.execute(() => document.getElementById('editor').focus());
  await app.typeKeys(text);
}

describe('recovery copies', () => {
  const running = [];
  after(() => Promise.all(running.map((app) => app.quit())));
  const launch = async (options) => {
    const app = await launchScrivlet(options);
    running.push(app);
    await app.waitFor(() => document.querySelector('#tab-bar .tab'));
    return app;
  };

  test('text typed before the program is killed comes back in a dirty tab, with a notification', async () => {
    const dataHome = await createDataHome();
    const first = await launch({ dataHome });
    await typeInEditor(first, 'lost? never');
    await sleep(2500);
    process.kill(await first.programPid(), 'SIGKILL');
    await first.waitForExit();

    const second = await launch({ dataHome });
    await second.waitFor(() => document.getElementById('editor').value === 'lost? never', { timeout: 10000 });
    assert.equal((await dirtyTabs(second)).length, 1);
    assert.equal(await second.execute(() => document.querySelectorAll('#tab-bar .tab').length), 1);
    const toasts = await second.execute(() => [...document.querySelectorAll('.toast')].map((t) => t.textContent));
    assert.ok(toasts.some((text) => /recuper|recovered/i.test(text)), toasts.join(' | '));
    // The restored tab keeps its copy until it is saved or closed.
    assert.equal((await copiesIn(dataHome)).length, 1);
  });

  test('a saved tab leaves no recovery copy', async () => {
    const dataHome = await createDataHome();
    const dialogs = await createDialogSeam();
    const app = await launch({ dataHome, env: dialogs.env });
    await typeInEditor(app, 'to be saved');
    await sleep(2500);
    assert.equal((await copiesIn(dataHome)).length, 1);
    await dialogs.answer(join(dataHome, 'saved.md'));
    await app.pressChord(['Control', 's']);
    await app.waitFor(() => !document.querySelector('#tab-bar .tab.dirty'));
    const deadline = Date.now() + 5000;
    while ((await copiesIn(dataHome)).length > 0 && Date.now() < deadline) await sleep(50);
    assert.deepEqual(await copiesIn(dataHome), []);
    assert.equal(await readFile(join(dataHome, 'saved.md'), 'utf8'), 'to be saved');
    await dialogs.remove();
  });
});
