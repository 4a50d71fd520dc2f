// The live preview and contents list on the built page in headless Chromium.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { openApp } from './harness.js';
import { renderMarkdown } from '../../ui/render/markdown.js';
import { loadEditorText } from './editor-cases.js';
import { previewBlocks, previewMarkup, wholeRenderMarkup } from './preview-markup.js';
import { casesParsedOtherwise, rawHtmlBlockCases } from './raw-html-blocks.js';

let app;
let page;
before(async () => {
  app = await openApp();
  page = app.page;
});
after(async () => app?.close());

/** Loads text into the editor the way a tab load does, then waits for the render it triggers. */
const load = (text) => page.evaluate(loadEditorText, text);

/** The preview's HTML, and the whole render of `text` parsed in one piece, as a render from scratch would show it. */
const previewAndWholeRender = async (text) => ({
  html: await page.evaluate(previewMarkup),
  whole: await wholeRenderMarkup(page, text),
});

/** How many of the preview's blocks now are among the `kept` ones (a handle to elements in the page). */
async function keptAmong(kept) {
  const now = await page.evaluateHandle(previewBlocks);
  return page.evaluate(({ before, after }) => ({ same: after.filter((el) => before.includes(el)).length, total: after.length }), {
    before: kept,
    after: now,
  });
}

describe('rendering', () => {
  test('typing renders 150 ms after the last keystroke and not before', async () => {
    await load('');
    // The first tab's own load at start-up may still have a render on its way.
    await page.waitForTimeout(400);
    await page.evaluate(() => {
      window.__log = [];
      const preview = document.getElementById('preview').shadowRoot;
      new MutationObserver(() => window.__log.push(['render', performance.now()])).observe(preview, {
        childList: true,
        subtree: true,
        characterData: true,
      });
      document.getElementById('editor').addEventListener('input', () => window.__log.push(['input', performance.now()]));
    });
    await page.focus('#editor');
    await page.keyboard.type('# Title here', { delay: 40 });
    await page.waitForFunction(() => document.getElementById('preview').shadowRoot.querySelector('h1')?.textContent === 'Title here');
    const log = await page.evaluate(() => window.__log);
    const lastInput = Math.max(...log.filter(([kind]) => kind === 'input').map(([, t]) => t));
    const firstRender = Math.min(...log.filter(([kind]) => kind === 'render').map(([, t]) => t));
    assert.equal(log.filter(([kind]) => kind === 'input').length, '# Title here'.length);
    assert.ok(firstRender - lastInput >= 150, `rendered ${firstRender - lastInput} ms after the last keystroke`);
    assert.equal(await page.$eval('#preview h1', (h) => h.id), 'title-here');
  });

  test('tables are wrapped for sideways scrolling', async () => {
    await load('| a | b |\n|---|:-:|\n| 1 | 2 |');
    const html = await page.evaluate(previewMarkup);
    assert.match(html, /^<div class="table-wrapper"><table>/);
    assert.match(html, /<\/table><\/div>\s*$/);
  });

  test('highlighted code and hard line breaks', async () => {
    await load('one\ntwo\n\n```js\nconst x = 1;\n```');
    assert.equal(await page.$eval('#preview p', (p) => p.innerHTML), 'one<br>two');
    assert.equal(await page.$eval('#preview pre code', (c) => c.className), 'hljs language-js');
    assert.ok(await page.$('#preview pre code .hljs-keyword'));
  });

  test('past its deadline the last good render stays, with a notice until the next success; the page stays responsive', async () => {
    await load('# Good');
    const start = Date.now();
    // Unclosed emphasis openers keep the converter busy for half a minute.
    await page.evaluate(() => {
      const editor = document.getElementById('editor');
      editor.value = 'a*'.repeat(150_000);
      editor.dispatchEvent(new Event('input'));
      window.__ticks = 0;
      window.__ticker = setInterval(() => window.__ticks++, 50);
    });
    await page.waitForFunction(() => !document.getElementById('preview-notice').classList.contains('hidden'), null, {
      timeout: 20000,
    });
    const ticks = await page.evaluate(() => {
      clearInterval(window.__ticker);
      return window.__ticks;
    });
    const elapsed = Date.now() - start;
    assert.ok(ticks >= elapsed / 50 / 3, `page timers ran ${ticks} times in ${elapsed} ms`);
    const notice = () => page.$eval('#preview-notice', (n) => n.textContent);
    assert.equal(await notice(), 'Vista previa sin actualizar: convertir el documento tardó más de 6 s y se detuvo.');
    assert.equal(await page.evaluate(previewMarkup), '<h1 id="good">Good</h1>\n');
    assert.equal(await page.$eval('#toc-content', (t) => t.textContent), 'Good');

    await page.click('#language-toggle');
    assert.equal(await notice(), 'Preview out of date: converting the document took longer than 6 s and was stopped.');
    await page.click('#language-toggle');

    await load('# Back');
    assert.equal(await page.$eval('#preview h1', (h) => h.textContent), 'Back');
    assert.ok(await page.$eval('#preview-notice', (n) => n.classList.contains('hidden')));
  });

  test('a conversion that throws shows the error paragraph, and the contents the empty text', async () => {
    await load('# Good');
    await load(`${'>'.repeat(100_000)} deep`);
    const paragraph = await page.$eval('#preview .markdown-preview', (p) => [p.children.length, p.firstChild.getAttribute('style'), p.textContent]);
    assert.deepEqual(paragraph.slice(0, 2), [1, 'color: var(--danger)']);
    assert.match(paragraph[2], /^Error al renderizar: \S/);
    assert.ok(await page.$eval('#preview-notice', (n) => n.classList.contains('hidden')));
    assert.equal(await page.$eval('#toc-content', (t) => t.textContent), 'Sin encabezados');
  });

  test('an edit replaces only the blocks that changed, and the preview reads as a whole render', async () => {
    const parts = Array.from({ length: 30 }, (_, i) => `## Part ${i}\n\nText ${i} with *em* and :smile:.`);
    await load(parts.join('\n\n'));
    const kept = await page.evaluateHandle(previewBlocks);
    parts[10] = '## Part 10 changed\n\nNew text.\n\n- a list';
    const text = parts.join('\n\n');
    await load(text);
    const { same, total } = await keptAmong(kept);
    const { html, whole } = await previewAndWholeRender(text);
    // 60 elements before; part 10's two replaced by three, the other 58 kept.
    assert.equal(total, 61);
    assert.equal(same, 58);
    assert.match(html, /<h2 id="part-9">[^]*<h2 id="part-10-changed">Part 10 changed<\/h2>\n<p>New text.<\/p>\n<ul>\n<li>a list<\/li>\n<\/ul>\n<h2 id="part-11">/);
    assert.equal(html, whole);
  });

  test('a long document shows in chunks that read as a whole render, edit after edit', async () => {
    const part = (i) => `## Part ${i}\n\nText ${i}.`;
    const parts = Array.from({ length: 400 }, (_, i) => part(i)); // 800 blocks
    const chunks = () => page.evaluate(() => {
      const content = document.getElementById('preview').shadowRoot.firstElementChild;
      return [...content.children].map((chunk) => (chunk.matches('.preview-chunk') ? chunk.childElementCount : -1));
    });
    const steps = [
      ['from scratch', parts],
      ['a word typed in the middle', parts.with(200, '## Part 200, typed\n\nText 200.')],
      ['a few blocks pasted inside a chunk', parts.toSpliced(60, 0, part('a'), part('b'))],
      ['many blocks pasted inside a chunk', parts.toSpliced(60, 0, ...Array.from({ length: 300 }, (_, i) => part(`new ${i}`)))],
      ['a chunk and a half cut out', parts.toSpliced(100, 200)],
      ['the start cut', parts.slice(300)],
      ['everything cut but the end', parts.slice(-1)],
    ];
    for (const [what, blocks] of steps) {
      const text = blocks.join('\n\n');
      await load(text);
      const { html, whole } = await previewAndWholeRender(text);
      assert.equal(html, whole, what);
      const sizes = await chunks();
      assert.equal(sizes.reduce((sum, size) => sum + size, 0), blocks.length * 2, `${what}: ${sizes}`);
      assert.ok(sizes.every((size) => size > 0), `${what}: only chunks, none empty: ${sizes}`);
    }
    assert.deepEqual(await chunks(), [2]);
    await load('');
    assert.deepEqual(await chunks(), []);
    await load(parts.join('\n\n'));
    assert.deepEqual(await chunks(), [250, 250, 250, 50]);
    // Long blocks come fewer to a chunk: a chunk's HTML stays within a few screens' worth.
    const paragraphs = Array.from({ length: 60 }, (_, i) => `${i} ${'word '.repeat(200)}`);
    await load(paragraphs.join('\n\n'));
    const lengths = await page.evaluate(() =>
      [...document.getElementById('preview').shadowRoot.firstElementChild.children].map((chunk) => [chunk.childElementCount, chunk.innerHTML.length]));
    assert.equal(lengths.reduce((sum, [count]) => sum + count, 0), 60);
    assert.ok(lengths.length >= 5 && lengths.every(([, length]) => length < 13_000), JSON.stringify(lengths));
  });

  test('headings renumbered by an edit keep their nodes, with the new ids, and the contents list follows', async () => {
    // Every later "Notes" heading's id moves when one before it comes, goes or is renamed.
    const parts = Array.from({ length: 40 }, (_, i) => `## Notes\n\nText ${i}.\n\n> ### Notes\n> quoted ${i}`);
    const targets = () => page.$$eval('#toc-content .toc-item', (buttons) => buttons.map((b) => b.dataset.target));
    // [what, the edited parts, how many of the 120 blocks shown it changes or removes, how many it adds]
    for (const [what, edited, gone, added] of [
      ['a heading renamed', parts.with(3, parts[3].replace('## Notes', '## Other')), 1, 1],
      ['a heading added', parts.toSpliced(2, 0, '## Notes'), 0, 1],
      ['a heading removed', parts.with(5, parts[5].replace('## Notes\n\n', '')), 1, 0],
    ]) {
      await load(parts.join('\n\n'));
      const kept = await page.evaluateHandle(previewBlocks);
      const text = edited.join('\n\n');
      await load(text);
      const { same, total } = await keptAmong(kept);
      const { html, whole } = await previewAndWholeRender(text);
      assert.equal(html, whole, what);
      assert.deepEqual([same, total], [120 - gone, 120 - gone + added], what);
      assert.deepEqual(await targets(), await page.evaluate(() =>
        [...document.getElementById('preview').shadowRoot.querySelectorAll('h1, h2, h3, h4')].map((h) => h.id)), what);
    }
  });

  test('renumbering thousands of headings gives the page its turns, and ends as a whole render', async () => {
    const parts = Array.from({ length: 3_000 }, (_, i) => `## Notes\n\nText ${i}.`);
    await load(parts.join('\n\n'));
    const kept = await page.evaluateHandle(previewBlocks);
    // The page's clock runs 40 ms on at every look, so each look ends a slice of the work: the
    // comparison and the renumbering then go in many turns, whatever this machine's speed.
    await page.evaluate(() => {
      const now = performance.now.bind(performance);
      let skew = 0;
      performance.now = () => now() + (skew += 40);
      window.__restoreClock = () => (performance.now = now);
      window.__turnsAfterReply = null;
      const post = Worker.prototype.postMessage;
      Worker.prototype.postMessage = function (message) {
        this.addEventListener('message', () => {
          // The reply's own task has run the showing as far as it goes at once.
          if (window.__turnsAfterReply !== null) return;
          window.__turnsAfterReply = 0;
          const turn = () => {
            window.__turnsAfterReply++;
            setTimeout(turn);
          };
          setTimeout(turn);
          window.addEventListener('preview-updated', () => (window.__turns = window.__turnsAfterReply), { once: true });
        });
        Worker.prototype.postMessage = post;
        return post.call(this, message);
      };
    });
    const text = parts.with(0, parts[0].replace('## Notes', '## Renamed')).join('\n\n');
    await load(text);
    assert.ok((await page.evaluate(() => window.__turns)) >= 5, 'the page had its turns while the headings were renumbered');
    await page.evaluate(() => window.__restoreClock());
    const { same, total } = await keptAmong(kept);
    assert.deepEqual([same, total], [5_999, 6_000]);
    const { html, whole } = await previewAndWholeRender(text);
    assert.equal(html, whole);
    const ids = await page.evaluate(() => [...document.getElementById('preview').shadowRoot.querySelectorAll('h2')].map((h) => h.id));
    assert.deepEqual(ids.slice(0, 3), ['renamed', 'notes', 'notes-1']);
    assert.equal(ids.at(-1), 'notes-2998');
  });

  test('edit after edit, only the changed blocks come from the worker, and the preview reads as a whole render', async () => {
    const start = [
      '# Same', 'Intro with a note[^n].', '## Part', 'Text one.', '| a | b |\n|---|---|\n| 1 | 2 |', '## Part', 'Text two.',
      '```js\nlet a = 1;\n```', '[^n]: The note.',
    ].join('\n\n');
    const steps = [
      start,
      start.replace('Text one.', 'Text one, typed on.'),
      start.replace('Text one.', 'Text one, typed on.\n\n- a new list'),
      start.replace('| 1 | 2 |', '| 1 | 2 |\n| 3 | 4 |'),
      // The first "## Part" renamed: the second one's id changes from part-1 to part.
      start.replace('## Part', '## Parts'),
      start.replace('Text two.', 'Text two <div>raw, left open.'),
      start.replace('Text two.', 'Text two, raw gone.'),
      start.replace('```js\nlet a = 1;\n```\n\n', ''),
    ];
    await page.evaluate(() => {
      window.__replies = [];
      window.__posted = [];
      const post = Worker.prototype.postMessage;
      Worker.prototype.postMessage = function (message) {
        window.__posted.push(message.edit ? 'edit' : 'text');
        if (!this.__counted) {
          this.__counted = true;
          this.addEventListener('message', ({ data }) => window.__replies.push(Object.keys(data).find((key) => key !== 'id')));
        }
        return post.call(this, message);
      };
    });
    for (const text of steps) {
      await load(text);
      const { html, whole } = await previewAndWholeRender(text);
      assert.equal(html, whole, text);
    }
    const replies = await page.evaluate(() => window.__replies);
    // After the first text: changes, the raw HTML whole, then a full list (the page held no list), then a change again.
    assert.deepEqual(replies.slice(1 - steps.length), ['splice', 'splice', 'splice', 'splice', 'html', 'blocks', 'splice']);
    // A text put in whole goes whole; typed keys go as an edit of the text the worker has.
    assert.deepEqual(await page.evaluate((count) => window.__posted.slice(-count), steps.length), steps.map(() => 'text'));
    await page.evaluate(() => {
      const editor = document.getElementById('editor');
      editor.focus();
      editor.setSelectionRange(editor.value.indexOf('Intro') + 5, editor.value.indexOf('Intro') + 5);
    });
    const rendered = page.evaluate(() => new Promise((done) => window.addEventListener('preview-updated', done, { once: true })));
    await page.keyboard.type(', typed,');
    await rendered;
    const typed = await page.evaluate(() => document.getElementById('editor').value);
    assert.match(typed, /^# Same\n\nIntro, typed, with a note/);
    const { html, whole } = await previewAndWholeRender(typed);
    assert.equal(html, whole);
    assert.equal(await page.evaluate(() => window.__posted.at(-1)), 'edit');
  });

  test('raw HTML that closes what it opens parses the same block by block as in one piece', async () => {
    const cases = rawHtmlBlockCases();
    assert.ok(cases.length > 80, `${cases.length} cases`);
    assert.deepEqual(await page.evaluate(casesParsedOtherwise, cases), []);
  });

  test('raw HTML whose tags stay open renders as in one piece', async () => {
    const text = '# A\n\nsome <b>bold\n\nstill bold?';
    await load(`${text} no`);
    await load(text);
    const { html, whole } = await previewAndWholeRender(text);
    assert.equal(html, whole);
  });

  test('with raw HTML, an edit keeps the unchanged top-level nodes, and the preview reads as a whole render', async () => {
    const parts = Array.from({ length: 20 }, (_, i) => `## Part ${i}\n\n<div class="note">Note ${i}</div>`);
    await load(parts.join('\n\n'));
    const kept = await page.evaluateHandle(previewBlocks);
    parts[5] = '## Part 5 changed\n\n<div class="note">Note <b>open';
    const text = parts.join('\n\n');
    await load(text);
    const { same } = await keptAmong(kept);
    const { html, whole } = await previewAndWholeRender(text);
    assert.equal(html, whole);
    // Parts 0 to 4 stand before the open tag and are kept; from part 5 on, the parse differs.
    assert.equal(same, 10);
  });

  test('the same text again is not converted again', async () => {
    await load('# Same');
    await page.evaluate(() => {
      window.__mutations = 0;
      new MutationObserver(() => window.__mutations++).observe(document.getElementById('preview').shadowRoot, { childList: true, subtree: true });
    });
    await load('# Same');
    assert.equal(await page.evaluate(() => window.__mutations), 0);
    await load('# Other');
    assert.equal(await page.$eval('#preview h1', (h) => h.textContent), 'Other');
  });
});

describe('tabs', () => {
  test("going back to another tab's document shows its render at once, without converting it again", async () => {
    const first = '# First\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nA note.[^n]\n\n[^n]: Here.';
    const second = '# Second\n\nPlain text.';
    await load(first);
    await page.click('[data-action="new"]');
    await load(second);
    await page.evaluate(() => {
      window.__postsAfterSwitch = 0;
      const post = Worker.prototype.postMessage;
      Worker.prototype.postMessage = function (message) {
        window.__postsAfterSwitch++;
        return post.call(this, message);
      };
    });
    for (const [tab, text] of [[0, first], [1, second], [0, first]]) {
      const updated = page.evaluate(() => new Promise((done) => window.addEventListener('preview-updated', done, { once: true })));
      await page.locator('#tab-bar .tab').nth(tab).click();
      await updated;
      const { html, whole } = await previewAndWholeRender(text);
      assert.equal(html, whole);
    }
    assert.equal(await page.evaluate(() => window.__postsAfterSwitch), 0);
    // The export takes the conversion kept with the document, which the other one's did not change.
    await page.click('#export-toggle');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('.export-item[data-format="html"]')]);
    const exported = await readFile(await download.path(), 'utf8');
    assert.ok(exported.includes(renderMarkdown(first)), 'the HTML page holds the first document');
    // An edit of the document shown converts again.
    await page.focus('#editor');
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' More.');
    await page.waitForFunction(() => document.getElementById('preview').shadowRoot.textContent.includes('Here. More.'));
    assert.equal(await page.evaluate(() => window.__postsAfterSwitch), 1);
    const { html, whole } = await previewAndWholeRender(`${first} More.`);
    assert.equal(html, whole);
  });
});

describe('contents list', () => {
  test('lists h1 to h4 at any depth, escapes labels, skips h5 and h6', async () => {
    await load('# One\n## A <b>&amp; B\n> ### Quoted\n- #### In list\n##### Five\n###### Six\n<h2>Raw</h2>');
    const items = await page.$$eval('#toc-content .toc-item', (buttons) =>
      buttons.map((b) => [b.dataset.level, b.dataset.target, b.textContent]),
    );
    assert.deepEqual(items, [
      ['1', 'one', 'One'],
      ['2', 'a--b', 'A & B'],
      ['3', 'quoted', 'Quoted'],
      ['4', 'in-list', 'In list'],
      ['2', '', 'Raw'],
    ]);
  });

  test('an edit that leaves the headings alone keeps the list; one that changes a heading rebuilds it', async () => {
    const text = '# One\n\nText.\n\n## Two\n\nMore *text*.';
    await load(text);
    const entries = () => page.$$eval('#toc-content .toc-item', (buttons) => buttons.map((b) => [b.dataset.target, b.textContent]));
    await page.evaluate(() => (window.__firstEntry = document.querySelector('#toc-content .toc-item')));
    const firstEntryKept = () => page.evaluate(() => document.querySelector('#toc-content .toc-item') === window.__firstEntry);
    const typedOn = text.replace('Text.', 'Text, and more.');
    for (const edit of [typedOn, typedOn.replace('More *text*.', '- a list\n\n> a quote')]) {
      await load(edit);
      assert.equal(await firstEntryKept(), true, edit);
      assert.deepEqual(await entries(), [['one', 'One'], ['two', 'Two']]);
    }
    for (const [edit, expected] of [
      [text.replace('## Two', '## Two again'), [['one', 'One'], ['two-again', 'Two again']]],
      [text.replace('Text.', '### Three'), [['one', 'One'], ['three', 'Three'], ['two', 'Two']]],
      [text.replace('# One\n\n', ''), [['two', 'Two']]],
    ]) {
      await load(edit);
      assert.deepEqual(await entries(), expected, edit);
    }
  });

  test('a document without h1 to h4 shows the empty text', async () => {
    await load('##### five\n\ntext');
    assert.equal(await page.$eval('#toc-content', (t) => t.innerHTML), '<div class="toc-empty">Sin encabezados</div>');
  });

  test('clicking an entry scrolls the preview to its own heading; an entry without id does nothing', async () => {
    const filler = Array.from({ length: 80 }, (_, i) => `line ${i}`).join('\n\n');
    await load(`# Same\n\n${filler}\n\n# Same\n\n${filler}\n\n<h2>No id</h2>\n\n${filler}`);
    await page.evaluate(() => document.getElementById('toc-sidebar').classList.remove('hidden'));
    // Distance of the heading from the preview's top edge after clicking the entry.
    const clickEntry = async (index, headingSelector) => {
      await page.evaluate(() => { document.getElementById('preview').scrollTop = 0; });
      await page.click(`#toc-content .toc-item:nth-child(${index})`);
      await page.waitForTimeout(1000);
      return page.evaluate((sel) => {
        const preview = document.getElementById('preview');
        const heading = preview.shadowRoot.querySelector(sel);
        return { offset: heading.getBoundingClientRect().top - preview.getBoundingClientRect().top, scrollTop: preview.scrollTop };
      }, headingSelector);
    };
    const second = await clickEntry(2, '#same-1');
    assert.ok(second.scrollTop > 500 && Math.abs(second.offset) < 2, JSON.stringify(second));
    const first = await clickEntry(1, '#same');
    assert.ok(first.scrollTop < 30, JSON.stringify(first));
    const none = await clickEntry(3, 'h2');
    assert.equal(none.scrollTop, 0);
    await page.evaluate(() => document.getElementById('toc-sidebar').classList.add('hidden'));
  });
});

describe('long documents', () => {
  const PARTS = 3000; // 6,000 blocks: 24 chunks
  const text = Array.from({ length: PARTS }, (_, i) => `## Part ${i}\n\nText ${i}, [to the top](#part-0).`).join('\n\n');

  /** Per chunk: whether it shows its blocks, and the display of its first block. */
  const chunkStates = () =>
    page.evaluate(() =>
      [...document.getElementById('preview').shadowRoot.querySelectorAll('.preview-chunk')].map((chunk) => ({
        shown: !chunk.classList.contains('far'),
        display: getComputedStyle(chunk.firstElementChild).display,
      })),
    );

  /** Where the heading stands below the preview's top edge, over two frames (the stand-ins around it show meanwhile). */
  const headingOffsets = (id) =>
    page.evaluate(async (target) => {
      const preview = document.getElementById('preview');
      const offset = () => preview.shadowRoot.getElementById(target).getBoundingClientRect().top - preview.getBoundingClientRect().top;
      const first = offset();
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      await new Promise((done) => setTimeout(done, 200));
      return [first, offset()].map(Math.round);
    }, id);

  test('most of a long document replaced: the chunks that stay keep their nodes, in order, as a whole render', async () => {
    await load(text);
    const parts = text.split('\n\n');
    const kept = await page.evaluateHandle(previewBlocks);
    // The first 5,000 of 6,000 blocks replaced by 200 others: 20 of the 24 chunks go.
    const replaced = [...Array.from({ length: 100 }, (_, i) => `## Other ${i}\n\nNew ${i}.`), ...parts.slice(5_000)].join('\n\n');
    await load(replaced);
    const { same, total } = await keptAmong(kept);
    assert.deepEqual([same, total], [1_000, 1_200]);
    const { html, whole } = await previewAndWholeRender(replaced);
    assert.equal(html, whole);
    // And all of it replaced.
    await load('# Short');
    assert.equal((await previewAndWholeRender('# Short')).html, await wholeRenderMarkup(page, '# Short'));
  });

  test('the nodes of a document replaced are let go once it is gone', async () => {
    await load(text);
    await page.evaluate(() => {
      const shown = document.getElementById('preview').shadowRoot.querySelectorAll('.markdown-preview > *');
      window.__goneNodes = [shown[0], shown[Math.floor(shown.length / 2)], shown[shown.length - 1]].map((node) => new WeakRef(node));
    });
    await load('# Short');
    const session = await page.context().newCDPSession(page);
    await session.send('HeapProfiler.collectGarbage');
    assert.deepEqual(await page.evaluate(() => window.__goneNodes.map((node) => node.deref() === undefined)), [true, true, true]);
    await session.detach();
  });

  test('only the chunks near the view show their blocks; on paper, all of them', async () => {
    await load(text);
    await page.evaluate(() => { document.getElementById('preview').scrollTop = 0; });
    const states = await chunkStates();
    assert.equal(states.length, 24);
    assert.deepEqual(states[0], { shown: true, display: 'block' });
    assert.deepEqual(states.at(-1), { shown: false, display: 'none' });
    assert.ok(states.filter((state) => state.shown).length <= 3, JSON.stringify(states));
    await page.emulateMedia({ media: 'print' });
    assert.deepEqual(new Set((await chunkStates()).map((state) => state.display)), new Set(['block']));
    // The document's first heading sits at the top; one that opens a later chunk keeps its margin.
    const margins = await page.evaluate(() =>
      ['part-0', 'part-125'].map((id) => getComputedStyle(document.getElementById('preview').shadowRoot.getElementById(id)).marginTop),
    );
    assert.equal(margins[0], '0px');
    assert.notEqual(margins[1], '0px');
    await page.emulateMedia({ media: null });
  });

  test('a scroll shows the chunks it brings near the view and hides those it leaves far', async () => {
    await load(text);
    const settle = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await page.evaluate(() => { document.getElementById('preview').scrollTop = 0; });
    await settle();
    await page.evaluate(() => {
      const preview = document.getElementById('preview');
      preview.scrollTop = preview.scrollHeight / 2;
    });
    await settle();
    const shown = (await chunkStates()).flatMap((state, index) => (state.shown ? [index] : []));
    assert.ok(shown.length >= 1 && shown.length <= 3 && shown.every((index) => index >= 8 && index <= 16), JSON.stringify(shown));
    // What the view holds is blocks, not a stand-in.
    const atCentre = await page.evaluate(() => {
      const preview = document.getElementById('preview');
      const box = preview.getBoundingClientRect();
      const element = preview.shadowRoot.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return element.closest('.preview-chunk')?.classList.contains('far') ?? 'not in a chunk';
    });
    assert.equal(atCentre, false);
  });

  test('a new long preview goes in a few chunks at a time, the page getting its turn in between', async () => {
    const long = Array.from({ length: 20000 }, (_, i) => `## Part ${i}\n\nText ${i} with *emphasis* and \`code\`.`).join('\n\n');
    await load('');
    const order = await page.evaluate((text) => {
      const content = document.getElementById('preview').shadowRoot.firstElementChild;
      const events = [];
      const watcher = new MutationObserver(() => {
        if (!content.querySelector('#part-0')) return;
        watcher.disconnect();
        events.push('first chunk in');
        setTimeout(() => events.push('a timer set then'));
      });
      watcher.observe(content, { childList: true });
      return new Promise((done) => {
        window.addEventListener('preview-updated', function updated() {
          if (!content.querySelector('#part-19999')) return;
          window.removeEventListener('preview-updated', updated);
          done([...events, 'preview-updated']);
        });
        document.getElementById('editor').value = text;
      });
    }, long);
    assert.deepEqual(order, ['first chunk in', 'a timer set then', 'preview-updated']);
    const { html, whole } = await previewAndWholeRender(long);
    assert.equal(html, whole);
  });

  /**
   * Loads `longText`, and `newerText` once the first chunk of the long one (holding #part-0) is in.
   * Resolves at the first "preview-updated" that shows `newerMark` (a selector), with what each of
   * those events showed, and whether #part-0 then is still the node that went in first.
   */
  const overtakeLongPreview = (longText, newerText, newerMark) =>
    page.evaluate(
      (texts) =>
        new Promise((done) => {
          const content = document.getElementById('preview').shadowRoot.firstElementChild;
          const editor = document.getElementById('editor');
          const updates = [];
          let first = null;
          const watcher = new MutationObserver(() => {
            first = content.querySelector('#part-0');
            if (!first) return;
            watcher.disconnect();
            editor.value = texts.newerText;
          });
          watcher.observe(content, { childList: true });
          window.addEventListener('preview-updated', function updated() {
            updates.push(content.querySelector(texts.newerMark) ? 'newer' : 'other');
            if (updates.at(-1) !== 'newer') return;
            window.removeEventListener('preview-updated', updated);
            done({ updates, firstKept: content.querySelector('#part-0') === first });
          });
          editor.value = texts.longText;
        }),
      { longText, newerText, newerMark },
    );

  test('a long preview still going in stops for a newer text, which then shows in its place', async () => {
    const long = Array.from({ length: 60000 }, (_, i) => `## Part ${i}\n\nText ${i}.`).join('\n\n');
    const short = '# Short\n\nThe newer text.';
    await load('');
    const { updates } = await overtakeLongPreview(long, short, '#short');
    assert.deepEqual(updates, ['newer']);
    const { html, whole } = await previewAndWholeRender(short);
    assert.equal(html, whole);
  });

  test('a newer text that overtakes a long preview going in keeps what went in, and shows whole', async () => {
    // Headings only at the start: the newer text changes none, yet the contents list must come.
    // Long enough that it is still going in when the newer text's render comes, 150 ms later.
    const parts = Array.from({ length: 150000 }, (_, i) => (i < 300 ? `## Part ${i}\n\nText ${i}.` : `Text ${i}.`));
    const newer = [...parts, '<p id="end">edited</p>'].join('\n\n');
    await load('');
    const { updates, firstKept } = await overtakeLongPreview(parts.join('\n\n'), newer, '#end');
    assert.deepEqual(updates, ['newer']);
    assert.equal(firstKept, true, 'the first block stays the node that went in first');
    const { html, whole } = await previewAndWholeRender(newer);
    assert.equal(html, whole);
    assert.equal(await page.$$eval('#toc-content .toc-item', (items) => items.length), 300);
  });

  test('a long contents list fills in after the render, and the next render replaces it whole', async () => {
    const entries = () =>
      page.evaluate(() => [...document.querySelectorAll('#toc-content .toc-item')].map((item) => item.textContent));
    await load(text);
    // Rendered again with other headings as soon as the first list has begun to fill in.
    const others = Array.from({ length: 2500 }, (_, i) => `## Other ${i}`).join('\n\n');
    await load(others);
    await page.waitForFunction(() => document.querySelectorAll('#toc-content .toc-item').length >= 2500);
    await page.waitForTimeout(300);
    const listed = await entries();
    assert.equal(listed.length, 2500);
    assert.deepEqual([listed[0], listed[1999], listed[2000], listed.at(-1)], ['Other 0', 'Other 1999', 'Other 2000', 'Other 2499']);
  });

  test('a contents entry or a link to a hidden heading brings it to the top, where it stays', async () => {
    await load(text);
    await page.evaluate(() => {
      document.getElementById('preview').scrollTop = 0;
      document.getElementById('toc-sidebar').classList.remove('hidden');
    });
    await page.click('#toc-content .toc-item[data-target="part-2900"]');
    const [jumped, settled] = await headingOffsets('part-2900');
    assert.ok(Math.abs(jumped) < 2 && Math.abs(settled - jumped) < 2, `${jumped} then ${settled}`);
    assert.deepEqual((await chunkStates())[0], { shown: false, display: 'none' });
    // The heading's own link, back to the first one, in a chunk hidden by now.
    await page.evaluate(() => document.getElementById('preview').shadowRoot.querySelector('#part-2900 + p a').click());
    const [back, stays] = await headingOffsets('part-0');
    assert.ok(Math.abs(back) < 2 && Math.abs(stays - back) < 2, `${back} then ${stays}`);
    assert.ok((await page.evaluate(() => document.getElementById('preview').scrollTop)) < 30);
    await page.evaluate(() => document.getElementById('toc-sidebar').classList.add('hidden'));
  });
});

describe('scroll sync', () => {
  test('the preview follows the editor proportionally', async () => {
    await load(Array.from({ length: 400 }, (_, i) => `Paragraph ${i}`).join('\n\n'));
    const ratioAfter = async (fraction) => {
      await page.evaluate((f) => {
        const editor = document.getElementById('editor');
        editor.scrollTop = f * (editor.scrollHeight - editor.clientHeight);
      }, fraction);
      await page.waitForTimeout(100);
      return page.evaluate(() => {
        const p = document.getElementById('preview');
        return p.scrollTop / (p.scrollHeight - p.clientHeight);
      });
    };
    assert.ok(Math.abs((await ratioAfter(0.5)) - 0.5) < 0.02);
    assert.ok(Math.abs((await ratioAfter(1)) - 1) < 0.02);
  });
});

describe('documents cannot run code', () => {
  test('scripts, event handlers, javascript: links and srcdoc scripts do not run; the markup renders', async () => {
    await page.evaluate(() => { window.__pwned = 0; });
    await load(
      [
        '<img src="x" onerror="window.__pwned++">',
        '<script>window.__pwned++</script>',
        '[click](javascript:window.__pwned++)',
        '<a id="raw" href="javascript:window.__pwned++">raw</a>',
        '<iframe srcdoc="<script>parent.__pwned++</script>"></iframe>',
        '<svg><image href="x" onerror="window.__pwned++"/></svg>',
      ].join('\n\n'),
    );
    await page.click('#preview a[href^="javascript"]').catch(() => {});
    await page.click('#raw').catch(() => {});
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => window.__pwned), 0);
    assert.ok(await page.$('#preview img[src="x"]'), 'the raw HTML is still rendered');
  });
});

// Blocks too long to show whole at once.
const around = (block) => `# Before\n\n${block}\n\nAfter\n`;

// [what, a long block alone]
const LONG_BLOCKS = [
  ['a line a megabyte long', 'word *em* '.repeat(100_000)],
  ['a code block of 20,000 lines', `\`\`\`js\n${'let x = "a<b>" + f(1);\n'.repeat(20_000)}\`\`\``],
  ['a table of 5,000 rows', `| a | b |\n|---|---|\n${'| cell | more |\n'.repeat(5_000)}`],
  ['a heading of 200,000 "<a"', `# ${'<a'.repeat(200_000)}`],
];

/** Per top-level block of the preview: its tag, or the bar's text. */
const blockSummary = () =>
  page.evaluate(() =>
    [...document.getElementById('preview').shadowRoot.firstElementChild.querySelectorAll(
      ':scope > .preview-chunk > *, :scope > :not(.preview-chunk)',
    )].map((block) => (block.matches('.preview-cut') ? `bar: ${block.textContent}` : block.tagName)),
  );

/** Waits for the next "preview-updated" after `act` runs in the page. */
const updatedAfter = (act) =>
  page.evaluate(
    (body) =>
      new Promise((done) => {
        window.addEventListener('preview-updated', ({ detail }) => done(detail && detail.inserted.length), { once: true });
        new Function(body)();
      }),
    `(${act})()`,
  );

/** Clicks the first bar's button, which goes grey at once; waits for the block to show whole. */
const clickShowWhole = () =>
  updatedAfter(() => {
    const button = document.getElementById('preview').shadowRoot.querySelector('.preview-cut button');
    button.click();
    if (!button.disabled) throw new Error('the button stayed as it was');
  });

describe('long blocks', () => {
  test('each shows its beginning and a bar; its button shows it whole, as a whole render', async () => {
    for (const [what, block] of LONG_BLOCKS) {
      await load(around(block));
      const summary = await blockSummary();
      assert.equal(summary.length, 4, `${what}: ${summary}`);
      assert.deepEqual(
        [summary[0], summary[2], summary[3]],
        ['H1', 'bar: Bloque demasiado largo para mostrarlo entero sin hacer esperar: se muestra su principio. Mostrar entero', 'P'],
        what,
      );
      const cutText = await page.evaluate(
        () => document.getElementById('preview').shadowRoot.querySelector('.preview-cut').previousElementSibling.textContent,
      );
      const wholeText = await page.evaluate((whole) => {
        const holder = document.createElement('div');
        holder.innerHTML = whole;
        return holder.children[1].textContent;
      }, await wholeRenderMarkup(page, around(block)));
      assert.ok(cutText.length > 1_000 && cutText.length < 45_000, `${what}: ${cutText.length} characters shown`);
      assert.ok(wholeText.startsWith(cutText), `${what}: the beginning of the block`);

      assert.ok((await clickShowWhole()) > 0, `${what}: told as a change`);
      assert.equal(await page.evaluate(previewMarkup), await wholeRenderMarkup(page, around(block)), what);
    }
  });
});

describe('a long block shown whole', () => {
  const text = around('word *em* '.repeat(20_000));
  const bars = () => page.evaluate(() => document.getElementById('preview').shadowRoot.querySelectorAll('.preview-cut').length);

  test('stays whole while it is edited, and is cut again in a newly loaded document', async () => {
    await load(text);
    await clickShowWhole();
    await page.evaluate(() => {
      const editor = document.getElementById('editor');
      editor.focus();
      editor.setSelectionRange(20, 20);
    });
    const typed = await page.evaluate(
      () =>
        new Promise((done) => {
          window.addEventListener('preview-updated', () => done(document.getElementById('editor').value), { once: true });
          document.getElementById('editor').view.dispatch({ changes: { from: 20, insert: 'TYPED' } });
        }),
    );
    assert.equal(await bars(), 0);
    assert.equal(await page.evaluate(previewMarkup), await wholeRenderMarkup(page, typed));
    await load(text);
    assert.equal(await bars(), 1);
  });

  test('every long block shows whole on paper', async () => {
    await load(`${text}\n\n${'```\n' + 'line\n'.repeat(50_000) + '```'}`);
    assert.equal(await bars(), 2);
    await updatedAfter(() => window.dispatchEvent(new Event('beforeprint')));
    assert.equal(await bars(), 0);
  });

  test('the bar speaks the active language', async () => {
    await load(text);
    const switchLanguage = () => page.click('[data-action="language"]');
    await switchLanguage();
    const bar = () => page.evaluate(() => document.getElementById('preview').shadowRoot.querySelector('.preview-cut').textContent);
    assert.equal(await bar(), 'This block is too long to show whole without a wait: its beginning is shown. Show whole');
    await switchLanguage();
    assert.match(await bar(), /^Bloque demasiado largo/);
  });

  test("a document's own look-alike bar shows nothing whole", async () => {
    await load(`${text}\n\n<p class="preview-cut"><span>mine</span> <button type="button">mine</button></p>\n`);
    const told = await page.evaluate(() => {
      let count = 0;
      window.addEventListener('preview-updated', () => count++);
      const button = document.getElementById('preview').shadowRoot.querySelectorAll('.preview-cut button')[1];
      button.click();
      return new Promise((done) => setTimeout(() => done({ count, disabled: button.disabled }), 300));
    });
    assert.deepEqual(told, { count: 0, disabled: false });
    assert.equal(await bars(), 2);
  });
});
