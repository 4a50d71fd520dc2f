// Takes docs/screenshot.png, the README's picture: the real program under Xvfb with a sample
// document in the editor and its preview beside it.
//   node scripts/readme-screenshot.mjs
import { fileURLToPath } from 'node:url';

import { loadEditorText } from '../tests/browser/editor-cases.js';
import { launchScrivlet } from '../tests/e2e/harness/index.js';

const SAMPLE = `# Trip notes

Scrivlet shows the **rendered document** beside the text as you type.

## To pack

- [x] Passport
- [ ] Charger
- [ ] Rain jacket :umbrella:

> [!TIP]
> Ctrl+/ lists every keyboard shortcut.

| Day | Place     | Distance |
|-----|-----------|---------:|
| 1   | Lisbon    |    12 km |
| 2   | Sintra    |    28 km |

\`\`\`js
const total = days.reduce((sum, day) => sum + day.km, 0);
\`\`\`

A footnote for later.[^1]

[^1]: Check the train times.
`;

const app = await launchScrivlet();
try {
  await app.execute(loadEditorText, SAMPLE);
  await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('table'), { timeout: 10000 });
  await new Promise((done) => setTimeout(done, 500));
  const target = fileURLToPath(new URL('../docs/screenshot.png', import.meta.url));
  await app.screenshot(target);
  console.log(`wrote ${target}`);
} finally {
  await app.quit();
}
