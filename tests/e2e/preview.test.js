// The live preview and contents list in the real program.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { keys, launchScrivlet } from './harness/index.js';
import { casesParsedOtherwise, rawHtmlBlockCases } from '../browser/raw-html-blocks.js';
import { loadEditorText } from '../browser/editor-cases.js';
import { previewMarkup, wholeRenderMarkup } from '../browser/preview-markup.js';

let app;
before(async () => {
  app = await launchScrivlet();
});
after(async () => app?.quit());

async function typeIntoEmptyEditor(text) {
  await app.execute(() => {
    const editor = document.getElementById('editor');
    editor.value = '';
    editor.dispatchEvent(new Event('input'));
    editor.focus();
  });
  await app.waitFor(() => document.getElementById('preview').shadowRoot.firstElementChild.childElementCount === 0);
  await app.typeKeys(text.replaceAll('\n', keys.Enter));
}

test('typing renders after the debounce, not before, then the contents list follows', async () => {
  // The first tab's own load at start-up may still have a render on its way.
  await new Promise((settled) => setTimeout(settled, 400));
  await app.execute(() => {
    window.__log = [];
    new MutationObserver(() => window.__log.push(['render', performance.now()])).observe(
      document.getElementById('preview').shadowRoot,
      { childList: true, subtree: true, characterData: true },
    );
    document.getElementById('editor').addEventListener('input', () => window.__log.push(['input', performance.now()]));
  });
  await typeIntoEmptyEditor('# First\n\n## Second *part*\n\n```cpp\nint x;\n```\n');
  // A render may land mid-typing on a loaded machine: wait for the one of the whole text.
  await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('pre code')?.textContent === 'int x;\n');
  // Every render follows a pause of at least 150 ms in the typing: some keystroke before
  // it with no other keystroke in the 150 ms after it. (On a loaded machine the keys may
  // come slower than that, and a render may then land just after a later keystroke.)
  const unpaused = await app.execute(() => {
    const log = window.__log;
    const inputs = log.filter(([k]) => k === 'input').map(([, t]) => t);
    const pausedBefore = (renderAt) =>
      inputs.some((t, i) => t + 150 <= renderAt && !(inputs[i + 1] < t + 150));
    return log.filter(([k, t]) => k === 'render' && !pausedBefore(t)).map(([, t]) => t);
  });
  assert.deepEqual(unpaused, [], 'a render came without a pause of 150 ms in the typing before it');

  const preview = await app.execute(() => document.getElementById('preview').shadowRoot.firstElementChild.innerHTML);
  assert.match(preview, /<h1 id="first">First<\/h1>/);
  assert.match(preview, /<h2 id="second-part">Second <em>part<\/em><\/h2>/);
  assert.match(preview, /<pre><code class="hljs language-cpp"><span class="hljs-type">int<\/span> x;\n<\/code><\/pre>/);

  const entries = await app.waitFor(() => {
    const items = [...document.querySelectorAll('#toc-content .toc-item')];
    return items.length === 2 && items.map((b) => `${b.dataset.level}:${b.dataset.target}:${b.textContent}`);
  });
  assert.deepEqual(entries, ['1:first:First', '2:second-part:Second part']);
});

test('a contents click scrolls the preview to the heading', async () => {
  const filler = Array.from({ length: 120 }, (_, i) => `Paragraph ${i}`).join('\n\n');
  await app.execute((text) => {
    const editor = document.getElementById('editor');
    editor.value = text;
    editor.dispatchEvent(new Event('input'));
    document.getElementById('toc-sidebar').classList.remove('hidden');
  }, `# Top\n\n${filler}\n\n## Far below\n\n${filler}`);
  await app.waitFor(() => document.querySelector('#toc-content .toc-item[data-target="far-below"]'));
  await app.click('#toc-content .toc-item[data-target="far-below"]');
  const offset = await app.waitFor(
    () => {
      const preview = document.getElementById('preview');
      const top = preview.shadowRoot.getElementById('far-below').getBoundingClientRect().top - preview.getBoundingClientRect().top;
      return Math.abs(top) < 2 && preview.scrollTop > 0 && String(top);
    },
    { timeout: 4000, message: 'the heading did not reach the top of the preview' },
  );
  assert.ok(Math.abs(Number(offset)) < 2);
});

test('a long document shows only the chunks near the view; a contents click reaches a hidden heading and it stays put', async () => {
  const text = Array.from({ length: 3000 }, (_, i) => `## Part ${i}\n\nText ${i}.`).join('\n\n');
  await app.execute((longText) => {
    const editor = document.getElementById('editor');
    editor.value = longText;
    editor.dispatchEvent(new Event('input'));
    document.getElementById('preview').scrollTop = 0;
    document.getElementById('toc-sidebar').classList.remove('hidden');
  }, text);
  await app.waitFor(() => document.querySelector('#toc-content .toc-item[data-target="part-2900"]'), { timeout: 15000 });
  const shownChunks = () =>
    app.execute(() =>
      [...document.getElementById('preview').shadowRoot.querySelectorAll('.preview-chunk')].map((chunk) =>
        chunk.classList.contains('far') ? 0 : 1,
      ).join(''),
    );
  // One to three chunks at the top show; the other 21 or more stand in.
  await app.waitFor(() => document.getElementById('preview').scrollTop === 0);
  assert.match(await shownChunks(), /^1{1,3}0{21,}$/);
  await app.click('#toc-content .toc-item[data-target="part-2900"]');
  // Where the heading stands below the preview's top, then again once the chunks around it have shown.
  const offsets = await app.execute(
    () =>
      new Promise((done) => {
        const preview = document.getElementById('preview');
        const offset = () => Math.round(preview.shadowRoot.getElementById('part-2900').getBoundingClientRect().top - preview.getBoundingClientRect().top);
        const first = offset();
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => done([first, offset()]), 300)));
      }),
  );
  assert.ok(offsets.every((offset) => Math.abs(offset) < 2), String(offsets));
  assert.match(await shownChunks(), /^0{20,}1{1,3}0*$/);
  await app.execute(() => document.getElementById('toc-sidebar').classList.add('hidden'));
});

test('a line a megabyte long shows its beginning under a bar, whose button shows it whole', async () => {
  const line = 'word *em* '.repeat(100_000);
  await app.execute((text) => {
    const editor = document.getElementById('editor');
    editor.value = text;
    editor.dispatchEvent(new Event('input'));
  }, `# Before\n\n${line}\n\nAfter\n`);
  await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('.preview-cut'), { timeout: 30000 });
  const shown = () =>
    app.execute(() => {
      const content = document.getElementById('preview').shadowRoot.firstElementChild;
      const paragraph = content.querySelector('h1 + p');
      return {
        ems: paragraph.querySelectorAll('em').length,
        startsRight: paragraph.textContent.startsWith('word em word em'),
        bar: content.querySelector('.preview-cut')?.textContent ?? null,
        after: [...content.querySelectorAll('p')].at(-1).textContent,
      };
    });
  const cut = await shown();
  assert.ok(cut.ems > 500 && cut.ems < 5000, `${cut.ems} emphases shown`);
  assert.ok(cut.startsRight);
  assert.equal(cut.bar, 'Bloque demasiado largo para mostrarlo entero sin hacer esperar: se muestra su principio. Mostrar entero');
  assert.equal(cut.after, 'After');
  await app.execute(() => document.getElementById('preview').shadowRoot.querySelector('.preview-cut button').click());
  await app.waitFor(() => !document.getElementById('preview').shadowRoot.querySelector('.preview-cut'), { timeout: 30000 });
  assert.deepEqual(await shown(), { ems: 100_000, startsRight: true, bar: null, after: 'After' });
});

test('a document cannot run code in the preview, and its raw HTML still renders', async () => {
  await app.execute((text) => {
    window.__pwned = 0;
    const editor = document.getElementById('editor');
    editor.value = text;
    editor.dispatchEvent(new Event('input'));
  }, [
    '<img id="bad-img" src="missing.png" onerror="window.__pwned++">',
    '<script>window.__pwned++</script>',
    '[md link](javascript:window.__pwned++)',
    '<a id="raw-link" href="javascript:window.__pwned++">raw link</a>',
    '<iframe srcdoc="<script>parent.__pwned++</script>"></iframe>',
    '<kbd>Ctrl</kbd>',
  ].join('\n\n'));
  await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('kbd'));
  await app.clickInPreview('a[href^="javascript:"]');
  await app.clickInPreview('#raw-link');
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(await app.execute(() => window.__pwned), 0);
  assert.equal(await app.execute(() => !!document.getElementById('preview').shadowRoot.getElementById('bad-img')), true);
  assert.equal(await app.execute(() => location.protocol), 'scrivlet:', 'the interface is still the page shown');
});

test('a conversion past its deadline keeps the last good render under a notice, until the next success', async () => {
  await app.setEditorText('# Kept\n\nThe last good render.');
  await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('h1')?.id === 'kept');
  // Unclosed emphasis openers keep the converter busy far past the 6 s deadline.
  await app.setEditorText('a*'.repeat(150_000));
  const notice = await app.waitFor(
    () => {
      const element = document.getElementById('preview-notice');
      return !element.classList.contains('hidden') && element.textContent;
    },
    { timeout: 15000 },
  );
  assert.equal(notice, 'Vista previa sin actualizar: convertir el documento tardó más de 6 s y se detuvo.');
  assert.equal(await app.execute(() => document.getElementById('preview').shadowRoot.querySelector('h1')?.textContent), 'Kept');
  if (process.env.SCREENSHOTS) await app.screenshot(`${process.env.SCREENSHOTS}/preview-out-of-date.png`);
  await app.setEditorText('# Fresh');
  await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('h1')?.id === 'fresh');
  assert.equal(await app.execute(() => document.getElementById('preview-notice').classList.contains('hidden')), true);
});

test('raw HTML that closes what it opens parses the same block by block as in one piece in the program\'s engine', async () => {
  const cases = rawHtmlBlockCases();
  assert.ok(cases.length > 80, `${cases.length} cases`);
  assert.deepEqual(await app.execute(casesParsedOtherwise, cases), []);
});

test('edit after edit in a long document, the preview in chunks reads as a whole render in the program\'s engine', async () => {
  const section = (i) =>
    [
      `## ${i % 7 === 0 ? 'Same' : `Part ${i}`}`,
      `Text ${i} with *words*, a note[^n${i % 5}] and \`code\`.`,
      `- item ${i}\n- [ ] task`,
      i % 4 === 0 ? `| a | b |\n|---|---|\n| ${i} | x |` : `> quoted ${i}`,
      i % 9 === 0 ? '<div class="raw">raw <b>HTML</b></div>' : `\`\`\`js\nlet x = ${i};\n\`\`\``,
    ].join('\n\n');
  const notes = Array.from({ length: 5 }, (_, i) => `[^n${i}]: Note ${i}.`).join('\n\n');
  // About 2,000 blocks: several chunks, so edits land inside chunks, at their edges and across them.
  const text = `${Array.from({ length: 400 }, (_, i) => section(i)).join('\n\n')}\n\n${notes}\n`;
  await app.execute(loadEditorText, text);

  // Seeded, so that a failure comes back the same.
  let seed = 7;
  const random = (n) => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) % n);
  const edits = [
    (doc, at) => ({ from: at, to: at, insert: 'x' }),
    (doc, at) => ({ from: at, to: at, insert: '\n\n' }),
    (doc, at) => ({ from: at, to: Math.min(doc.length, at + 1 + random(60)), insert: '' }),
    (doc, at) => ({ from: at, to: at, insert: '\n\n## Same\n\nA new block.\n\n' }),
    // More blocks than a chunk holds, pasted between two blocks: they go in as chunks of their own.
    (doc, at) => {
      const gap = doc.indexOf('\n\n', at);
      const place = gap < 0 ? doc.length : gap;
      return { from: place, to: place, insert: `\n\n${'Pasted *line*.\n\n'.repeat(300)}` };
    },
    (doc) => {
      const heading = doc.indexOf('## Same', random(doc.length));
      return heading < 0 ? { from: 0, to: 0, insert: 'Start ' } : { from: heading + 3, to: heading + 7, insert: 'Renamed' };
    },
  ];
  for (let step = 0; step < 30; step++) {
    const doc = await app.execute(() => document.getElementById('editor').value);
    const edit = edits[random(edits.length)](doc, random(doc.length + 1));
    const next = doc.slice(0, edit.from) + edit.insert + doc.slice(edit.to);
    const caret = edit.from + edit.insert.length;
    await app.execute(
      (change) =>
        new Promise((done) => {
          window.addEventListener('preview-updated', () => done(), { once: true });
          document.getElementById('editor').applyEdit(change);
        }),
      { ...edit, selectionStart: caret, selectionEnd: caret },
    );
    const whole = await wholeRenderMarkup({ evaluate: (parse, html) => app.execute(parse, html) }, next);
    assert.equal(await app.execute(previewMarkup), whole, `step ${step}: ${JSON.stringify(edit)}`);
  }
});
