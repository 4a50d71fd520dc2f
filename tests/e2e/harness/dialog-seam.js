/**
 * Answers the program's native dialogs in end-to-end tests, through the host's test seam.
 *
 *   const dialogs = await createDialogSeam();
 *   const app = await launchScrivlet({ env: dialogs.env });
 *   await dialogs.answer('/tmp/x/plan.md');   // next open/save dialog chooses this path
 *   await dialogs.answer('cancel', 'yes');   // then a cancel, then Yes to a question
 *   await dialogs.shown()                     // every dialog so far: [{ dialog, proposed | title, message, kind }]
 *   await dialogs.opened()                    // URLs handed to the system browser
 *
 *   const { app, dialogs, folder, close } = await launchWithDialogs('scrivlet-x-');
 *     the program with answerable dialogs and an empty scratch folder; close() removes all
 */
import { mkdtemp, readFile, rm, writeFile, appendFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchScrivlet } from './index.js';

async function readLines(path) {
  try {
    return (await readFile(path, 'utf8')).split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

export async function createDialogSeam() {
  const folder = await mkdtemp(join(tmpdir(), 'scrivlet-dialogs-'));
  const answers = join(folder, 'answers');
  await writeFile(answers, '');
  const log = async () => (await readLines(`${answers}.log`)).map((line) => JSON.parse(line));
  return {
    folder,
    env: { SCRIVLET_TEST_DIALOG_ANSWERS: answers },
    answer: (...lines) => appendFile(answers, lines.map((line) => `${line}\n`).join('')),
    pending: () => readLines(answers),
    shown: async () => (await log()).filter((entry) => entry.dialog),
    opened: async () => (await log()).filter((entry) => entry.opened).map((entry) => entry.opened),
    clear: async () => {
      await writeFile(answers, '');
      await writeFile(`${answers}.log`, '');
    },
    remove: () => rm(folder, { recursive: true, force: true }),
  };
}

export async function launchWithDialogs(prefix) {
  const folder = await mkdtemp(join(tmpdir(), prefix));
  const dialogs = await createDialogSeam();
  const app = await launchScrivlet({ env: dialogs.env });
  return {
    app,
    dialogs,
    folder,
    close: async () => {
      await app.quit();
      await dialogs.remove();
      await rm(folder, { recursive: true, force: true });
    },
  };
}
