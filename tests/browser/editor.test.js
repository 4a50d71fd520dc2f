// The editor on the built page in headless Chromium: formatting commands, keys,
// gutter, statistics, font size and the find panel.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openApp } from './harness.js';
import {
  COMMAND_CASES, KEY_CASES, formatState, loadEditorText, parseState, putEditorState, readEditorState,
} from './editor-cases.js';

let app;
let page;
before(async () => {
  app = await openApp();
  page = app.page;
});
after(async () => app?.close());

const load = (text) => page.evaluate(loadEditorText, text);
const setEditor = (marked) => page.evaluate(putEditorState, parseState(marked));
const editorState = async () => formatState(await page.evaluate(readEditorState));
const text = () => page.$eval('#editor', (e) => e.value);

describe('formatting commands', () => {
  test('each toolbar command gives its text and selection, and one Ctrl+Z undoes it', async () => {
    for (const [action, before, expected] of COMMAND_CASES) {
      await setEditor(before);
      await page.click(`#toolbar [data-action="${action}"]`);
      assert.equal(await editorState(), expected, `${action} on ${JSON.stringify(before)}`);
      await page.keyboard.press('Control+z');
      assert.equal(await text(), parseState(before).text, `undo of ${action} on ${JSON.stringify(before)}`);
      await page.keyboard.press('Control+Shift+Z');
      assert.equal(await text(), parseState(expected).text, `redo of ${action} on ${JSON.stringify(before)}`);
    }
  });

  test('with the editor hidden (preview only) a command still edits it and the preview follows', async () => {
    await load('abc');
    await page.click('#toolbar [data-action="view-preview"]');
    try {
      await setEditor('‹abc›');
      await page.click('#toolbar [data-action="bold"]');
      assert.equal(await editorState(), '**abc**|');
      await page.waitForFunction(() => document.getElementById('preview').shadowRoot.querySelector('strong')?.textContent === 'abc');
    } finally {
      await page.click('#toolbar [data-action="view-split"]');
    }
  });

  test('a command click raises input events that mark the document dirty and re-render it', async () => {
    await load('');
    await setEditor('‹hello›');
    await page.evaluate(() => {
      window.__inputs = 0;
      document.getElementById('editor').addEventListener('input', () => window.__inputs++);
      window.__rendered = false;
      window.addEventListener('preview-updated', () => { window.__rendered = true; }, { once: true });
    });
    await page.click('#toolbar [data-action="bold"]');
    await page.waitForFunction(() => window.__rendered);
    assert.equal(await page.evaluate(() => window.__inputs), 2, 'the command\'s own input and the dispatcher\'s');
    assert.equal(await page.$eval('#preview strong', (s) => s.textContent), 'hello');
    assert.match(await page.title(), /^● /);
  });
});

describe('editor keys', () => {
  test('Tab, Shift+Tab, Enter and Shift+Enter', async () => {
    for (const [key, before, expected] of KEY_CASES) {
      await setEditor(before);
      await page.keyboard.press(key);
      assert.equal(await editorState(), expected, `${key} on ${JSON.stringify(before)}`);
      if (before.replace(/[|‹›]/g, '') !== expected.replace(/[|‹›]/g, '')) {
        await page.keyboard.press('Control+z');
        assert.equal(await text(), parseState(before).text, `one undo after ${key} on ${JSON.stringify(before)}`);
      }
    }
  });

  test('Ctrl+B, Ctrl+Shift+B, Ctrl+I, Ctrl+K and Ctrl+E format through the toolbar', async () => {
    const cases = [
      ['Control+b', '**a**|'],
      ['Control+Shift+B', '**a**|'],
      ['Control+i', '*a*|'],
      ['Control+k', '[a](https://)|'],
      ['Control+e', '`a`|'],
    ];
    for (const [keys, expected] of cases) {
      await setEditor('‹a›');
      await page.keyboard.press(keys);
      assert.equal(await editorState(), expected, keys);
    }
  });

  test('Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Shift+S click their buttons, only from the editor', async () => {
    const clicked = async (keys, focus) => {
      await page.evaluate(() => {
        window.__clicked = [];
        window.__recorder = new AbortController();
        for (const action of ['new', 'open', 'save', 'save-as']) {
          const button = document.querySelector(`#toolbar [data-action="${action}"]`);
          // Recorded and stopped at the button, so that no file command runs.
          button.addEventListener('click', (event) => {
            window.__clicked.push(action);
            event.stopPropagation();
          }, { signal: window.__recorder.signal });
        }
      });
      await page.focus(focus);
      await page.keyboard.press(keys);
      return page.evaluate(() => {
        window.__recorder.abort();
        return window.__clicked;
      });
    };
    assert.deepEqual(await clicked('Control+n', '#editor'), ['new']);
    assert.deepEqual(await clicked('Control+o', '#editor'), ['open']);
    assert.deepEqual(await clicked('Control+s', '#editor'), ['save']);
    assert.deepEqual(await clicked('Control+Shift+S', '#editor'), ['save-as']);
    assert.deepEqual(await clicked('Control+s', '#toolbar [data-action="bold"]'), []);
  });
});

// Scrolls the editor to `top` and pairs every line drawn with its number in the gutter:
// [number, the number's top, the top of the line's first row], for the lines on screen.
async function gutterRows(top) {
  const editor = document.getElementById('editor');
  editor.scrollTop = top;
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const numbers = new Map();
  for (const element of editor.querySelectorAll('.cm-lineNumbers .cm-gutterElement')) {
    if (element.style.visibility !== 'hidden') numbers.set(element.textContent, element.getBoundingClientRect().top);
  }
  // Only the lines on screen: the view also keeps the caret's line drawn, far off it.
  const box = editor.getBoundingClientRect();
  const onScreen = (line) => {
    const { top, bottom } = line.getBoundingClientRect();
    return bottom > box.top && top < box.bottom;
  };
  const lines = [...editor.querySelectorAll('.cm-line')].filter(onScreen);
  return {
    wrapped: lines.some((line) => line.getBoundingClientRect().height > 60),
    pairs: lines.map((line) => {
      const number = String(editor.view.state.doc.lineAt(editor.view.posAtDOM(line)).number);
      // A line's box starts with its first row.
      return [number, numbers.get(number), line.getBoundingClientRect().top];
    }),
  };
}

describe('gutter, statistics and caret', () => {
  // The gutter draws the numbers of the rows on screen; its hidden width probe is no number.
  const gutterNumbers = () => page.$$eval('#editor .cm-lineNumbers .cm-gutterElement', (elements) =>
    elements.filter((e) => e.style.visibility !== 'hidden').map((e) => e.textContent));

  test('the gutter numbers logical lines and follows edits', async () => {
    await load('');
    assert.deepEqual(await gutterNumbers(), ['1']);
    await load('a\n');
    assert.deepEqual(await gutterNumbers(), ['1', '2']);
    await setEditor('a\n|');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    assert.deepEqual(await gutterNumbers(), ['1', '2', '3', '4']);
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Backspace');
    assert.deepEqual(await gutterNumbers(), ['1']);
    const edits = [
      ['a\nb|', ['Backspace'], ['1', '2']],
      ['a\nb|', ['Backspace', 'Backspace'], ['1']],
      ['|a\nb', ['Delete', 'Delete'], ['1']],
      ['a|b', ['Enter'], ['1', '2']],
      ['a|b', ['x', 'Shift+Enter', 'y'], ['1', '2']],
      ['a‹\nb›', ['x'], ['1']],
    ];
    for (const [before, presses, numbers] of edits) {
      await load(parseState(before).text);
      await setEditor(before);
      for (const key of presses) await page.keyboard.press(key);
      assert.deepEqual(await gutterNumbers(), numbers, `${presses} on ${JSON.stringify(before)}`);
    }
  });

  test('each number stands level with the first row of its line, also when lines wrap and after scrolling', async () => {
    const long = 'word '.repeat(120);
    await load(Array.from({ length: 300 }, (_, i) => (i % 3 === 0 ? `${i + 1} ${long}` : `line ${i + 1}`)).join('\n'));
    const rows = await page.evaluate(gutterRows, 3000);
    assert.ok(rows.wrapped, 'some lines wrap');
    assert.ok(rows.pairs.length > 5, JSON.stringify(rows));
    for (const [number, numberTop, lineTop] of rows.pairs) {
      assert.ok(Math.abs(numberTop - lineTop) < 1, `number ${number} at ${numberTop}, its line at ${lineTop}`);
    }
  });

  test('turning line numbers off and on shows the current count at the current offset', async () => {
    await load('one');
    await page.click('#toolbar [data-action="toggle-line-numbers"]');
    assert.equal(await page.$eval('#editor-wrap', (w) => w.classList.contains('no-line-numbers')), true);
    assert.equal(await page.$eval('#toolbar [data-action="toggle-line-numbers"]', (b) => b.classList.contains('active')), false);
    assert.deepEqual(await gutterNumbers(), []);
    await setEditor(`${'x\n'.repeat(199)}|`);
    await page.keyboard.type('y');
    await page.evaluate(() => { document.getElementById('editor').scrollTop = 500; });
    await page.click('#toolbar [data-action="toggle-line-numbers"]');
    assert.equal(await page.$eval('#editor-wrap', (w) => w.classList.contains('no-line-numbers')), false);
    assert.equal(await page.$eval('#toolbar [data-action="toggle-line-numbers"]', (b) => b.classList.contains('active')), true);
    const rows = await page.evaluate(gutterRows, 500);
    assert.ok(rows.pairs.length > 5);
    for (const [number, numberTop, lineTop] of rows.pairs) {
      assert.ok(Math.abs(numberTop - lineTop) < 1, `number ${number} at ${numberTop}, its line at ${lineTop}`);
    }
    const last = await page.evaluate(gutterRows, 1e6);
    assert.equal(last.pairs.at(-1)[0], '200', 'the last number is the current count');
  });

  test('the editable text keeps spell checking, autocorrection and capitalisation off', async () => {
    const attributes = await page.$eval('#editor .cm-content', (c) => [c.spellcheck, c.getAttribute('autocorrect'), c.getAttribute('autocapitalize'), c.contentEditable]);
    assert.deepEqual(attributes, [false, 'off', 'off', 'true']);
  });

  test('word wrap switches the editor\'s no-wrap class and its button; a long word wraps or scrolls', async () => {
    await load(`short\n${'*'.repeat(3000)}\nshort`);
    // [no-wrap class, button active, the text wider than the editor, the long word's rows]
    const wrapState = () => page.evaluate(async () => {
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      const editor = document.getElementById('editor');
      const scroller = editor.view.scrollDOM;
      const [first, long] = editor.view.contentDOM.querySelectorAll('.cm-line');
      return [
        editor.classList.contains('no-wrap'),
        document.querySelector('#toolbar [data-action="toggle-word-wrap"]').classList.contains('active'),
        scroller.scrollWidth > scroller.clientWidth,
        Math.round(long.getBoundingClientRect().height / first.getBoundingClientRect().height) > 1,
      ];
    });
    assert.deepEqual(await wrapState(), [false, true, false, true]);
    await page.click('#toolbar [data-action="toggle-word-wrap"]');
    assert.deepEqual(await wrapState(), [true, false, true, false]);
    await page.click('#toolbar [data-action="toggle-word-wrap"]');
    assert.deepEqual(await wrapState(), [false, true, false, true]);
  });

  test('a document shown before the view is built is read from at once, and the view starts with it', async () => {
    const seen = await page.evaluate(() => {
      const surface = document.createElement('scrivlet-editor');
      let inputs = 0;
      surface.addEventListener('input', () => inputs++);
      surface.value = 'first line\nsecond';
      const before = { value: surface.value, caret: surface.selectionStart, built: surface.querySelector('.cm-editor') !== null, inputs };
      document.body.append(surface);
      const view = surface.view;
      const after = { text: view.state.doc.toString(), shown: surface.querySelector('.cm-content').textContent };
      surface.remove();
      return { before, after };
    });
    assert.deepEqual(seen, {
      before: { value: 'first line\nsecond', caret: 0, built: false, inputs: 1 },
      after: { text: 'first line\nsecond', shown: 'first linesecond' },
    });
  });

  test('a new document is sized from the lines measured before: its height is right at once, a long line drawn once', async () => {
    await load('measured\nlines');
    const seen = await page.evaluate(async () => {
      const editor = document.getElementById('editor');
      const view = editor.view;
      const frames = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      editor.value = Array.from({ length: 5000 }, (_, i) => `line ${i}`).join('\n');
      const estimated = view.contentHeight;
      await frames();
      const measured = view.contentHeight;
      editor.value = 'word '.repeat(60_000);
      const drawnFirst = view.contentDOM.textContent.length;
      await frames();
      const drawnMeasured = view.contentDOM.textContent.length;
      return { estimated, measured, drawnFirst, drawnMeasured };
    });
    assert.ok(Math.abs(seen.estimated - seen.measured) < seen.measured / 200, `estimated ${seen.estimated} px, measured ${seen.measured} px`);
    assert.ok(seen.drawnFirst < 60_000 * 5, 'the long line is drawn in part');
    assert.equal(seen.drawnMeasured, seen.drawnFirst, 'characters of the long line drawn, first and once measured');
  });

  test('a document read back before the view has scrolled it keeps the place it was shown at, also while hidden', async () => {
    const tops = await page.evaluate(async () => {
      const editor = document.getElementById('editor');
      const frames = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      editor.value = 'first\n'.repeat(3000);
      await frames();
      editor.scrollTop = 3000;
      await frames();
      const scrolled = editor.currentDocument();
      // Read back in the same task, as tabs do when several files open at once.
      editor.value = 'second\n'.repeat(3000);
      const fresh = editor.currentDocument();
      editor.showDocument(scrolled);
      const shownAgain = editor.currentDocument();
      editor.showDocument(fresh);
      await frames();
      const freshTop = editor.scrollTop;
      editor.showDocument(shownAgain);
      await frames();
      const scrolledTop = editor.scrollTop;
      // Shown and read back while the editor is hidden (preview only), where the view does not scroll.
      const view = (mode) => document.querySelector(`[data-action="view-${mode}"]`).click();
      view('preview');
      editor.showDocument(fresh);
      await frames();
      editor.showDocument(scrolled);
      await frames();
      const readWhileHidden = editor.currentDocument();
      view('split');
      editor.showDocument(fresh);
      await frames();
      editor.showDocument(readWhileHidden);
      await frames();
      return { freshTop, scrolledTop, hiddenTop: editor.scrollTop };
    });
    assert.equal(tops.freshTop, 0);
    for (const top of [tops.scrolledTop, tops.hiddenTop]) assert.ok(Math.abs(top - 3000) < 30, JSON.stringify(tops));
  });

  test('the text read after edits near each other and far apart holds every one of them', async () => {
    // Long enough for edits at both ends to lie too far apart to be read from the lines between.
    await load('line one\n'.repeat(20_000));
    const reads = await page.evaluate(() => {
      const editor = document.getElementById('editor');
      const pairs = [];
      const read = () => pairs.push([editor.value, editor.view.state.doc.toString()]);
      const end = () => editor.view.state.doc.length;
      for (const edit of [
        { from: 90, to: 90, insert: 'a' },
        { from: 91, to: 91, insert: 'b' },
        { from: 40, to: 45, insert: '' },
        { from: 3, to: 3, insert: '\n😀\n' },
      ]) {
        editor.applyEdit(edit);
        read();
      }
      editor.applyEdit({ from: end(), to: end(), insert: 'far end' });
      read();
      editor.applyEdit({ from: 10, to: 10, insert: 'near start' });
      editor.undo();
      read();
      editor.applyEdit({ from: end() - 3, to: end(), insert: '' });
      read();
      return pairs.map(([value, text]) => [value === text, value.length, text.length]);
    });
    for (const [index, [same, length, expected]] of reads.entries()) assert.ok(same, `read ${index}: ${length} for ${expected}`);
  });

  test('the text read after edits left unread holds every one of them, undone ones too', async () => {
    await load('line one\n'.repeat(500));
    const [read, joined] = await page.evaluate(() => {
      const editor = document.getElementById('editor');
      const reads = [];
      const edits = [
        { from: 0, to: 0, insert: 'start ' },
        { from: 100, to: 130, insert: '' },
        { from: 50, to: 50, insert: 'é😀\n' },
        { from: 2000, to: 2010, insert: 'middle' },
      ];
      for (const [index, edit] of edits.entries()) {
        editor.applyEdit(edit);
        if (index === 1) reads.push(editor.value);
      }
      editor.view.dispatch({ changes: [{ from: 10, insert: 'A' }, { from: 3000, to: 3001, insert: 'B' }] });
      editor.undo();
      editor.applyEdit({ from: editor.view.state.doc.length, to: editor.view.state.doc.length, insert: 'end' });
      reads.push(editor.value);
      return [reads, [editor.view.state.doc.sliceString(0), editor.view.state.doc.toString()]];
    });
    assert.equal(read[1], joined[1]);
    assert.ok(read[1].startsWith('start line one\n'), read[1].slice(0, 40));
    assert.ok(read[1].endsWith('end'));
    assert.equal(read[0].length, 'line one\n'.length * 500 + 'start '.length - 30);
  });

  test('a burst of typing publishes the statistics once, 100 ms later', async () => {
    await load('');
    await page.evaluate(() => {
      window.__statsChanges = [];
      const chars = document.getElementById('status-chars');
      let shown = chars.textContent;
      // The status bar is rewritten on every caret move too: record only new counts.
      new MutationObserver(() => {
        if (chars.textContent !== shown) window.__statsChanges.push([chars.textContent, performance.now()]);
        shown = chars.textContent;
      }).observe(document.getElementById('status-chars'), { childList: true, characterData: true, subtree: true });
      window.__lastInput = 0;
      window.__burstInputs = 0;
      document.getElementById('editor').addEventListener('input', () => {
        window.__lastInput = performance.now();
        window.__burstInputs++;
      });
    });
    // Typed in the page, 5 ms apart: key presses sent from here can lag by more than 100 ms on a busy machine.
    await page.evaluate(async () => {
      document.getElementById('editor').focus();
      for (const ch of 'ab cd efgh') {
        document.execCommand('insertText', false, ch);
        await new Promise((done) => setTimeout(done, 5));
      }
    });
    await page.waitForFunction(() => window.__statsChanges.length > 0);
    await page.waitForTimeout(250);
    const changes = await page.evaluate(() => window.__statsChanges);
    const lastInput = await page.evaluate(() => window.__lastInput);
    assert.equal(await page.evaluate(() => window.__burstInputs), 10);
    assert.equal(changes.length, 1, JSON.stringify(changes));
    assert.match(changes[0][0], /^10 /);
    assert.ok(changes[0][1] - lastInput >= 99, `statistics ${changes[0][1] - lastInput} ms after the last edit`);
    assert.match(await page.$eval('#status-words', (s) => s.textContent), /^3 /);
    assert.match(await page.$eval('#status-reading', (s) => s.textContent), /1/);
  });

  test('the caret position follows clicks and key releases', async () => {
    await load('ab\nc');
    const cursor = () => page.$eval('#status-cursor', (s) => s.textContent.match(/\d+/g).map(Number));
    await setEditor('|ab\nc');
    await page.keyboard.press('ArrowLeft');
    assert.deepEqual(await cursor(), [1, 1]);
    await page.keyboard.press('Control+End');
    assert.deepEqual(await cursor(), [2, 2]);
    await page.click('#editor', { position: { x: 200, y: 200 } });
    assert.deepEqual(await cursor(), [2, 2], 'a click below the text puts the caret at its end');
  });
});

describe('font size', () => {
  const fontState = () => page.evaluate(() => [
    document.documentElement.style.getPropertyValue('--editor-font-size'),
    document.documentElement.style.getPropertyValue('--preview-font-size'),
    document.getElementById('font-size-display').textContent,
    getComputedStyle(document.querySelector('#editor .cm-content')).fontSize,
    getComputedStyle(document.querySelector('#editor .cm-gutters')).fontSize,
  ]);

  test('Ctrl +/- and the toolbar buttons change one size for editor, gutter and preview, within 12..22', async () => {
    assert.deepEqual(await fontState(), ['14px', '14px', '14', '14px', '14px']);
    await page.focus('#editor');
    await page.keyboard.press('Control+Equal');
    await page.keyboard.press('Control+NumpadAdd');
    assert.deepEqual(await fontState(), ['16px', '16px', '16', '16px', '16px']);
    for (let i = 0; i < 8; i++) await page.click('#toolbar [data-action="font-increase"]');
    assert.deepEqual(await fontState(), ['22px', '22px', '22', '22px', '22px']);
    await page.keyboard.press('Control+Equal');
    assert.equal((await fontState())[2], '22');
    await page.focus('#toolbar [data-action="bold"]');
    for (let i = 0; i < 12; i++) await page.keyboard.press('Control+Minus');
    assert.deepEqual(await fontState(), ['12px', '12px', '12', '12px', '12px']);
    await page.keyboard.press('Control+NumpadSubtract');
    assert.equal((await fontState())[2], '12');
    for (let i = 0; i < 2; i++) await page.click('#toolbar [data-action="font-increase"]');
    assert.equal((await fontState())[2], '14');
  });
});

describe('find panel', () => {
  const counter = () => page.$eval('#search-count', (c) => [c.textContent, c.classList.contains('no-results')]);
  const selection = () => page.$eval('#editor', (e) => [e.selectionStart, e.selectionEnd]);
  const marks = () => page.$$eval('#preview mark.search-highlight', (m) => m.map((x) => x.textContent));

  async function search(query) {
    await page.fill('#search-input', query);
  }

  test('opens with Ctrl+F, counts, wraps around and marks the preview', async () => {
    await load('Foo and foo.\n\nFOO **x** end foo');
    await setEditor('|Foo and foo.\n\nFOO **x** end foo');
    await page.keyboard.press('Control+f');
    assert.equal(await page.$eval('#search-bar', (b) => b.classList.contains('hidden')), false);
    assert.equal(await page.evaluate(() => document.activeElement.closest('[id]')?.id), 'search-input');
    await search('foo');
    assert.deepEqual(await counter(), ['1 de 4', false]);
    assert.deepEqual(await selection(), [0, 3]);
    assert.deepEqual(await marks(), ['Foo', 'foo', 'FOO', 'foo']);
    await page.keyboard.press('Enter');
    assert.deepEqual(await counter(), ['2 de 4', false]);
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    assert.deepEqual(await selection(), [28, 31]);
    await page.keyboard.press('Enter');
    assert.deepEqual(await counter(), ['1 de 4', false], 'next on the last goes to the first');
    await page.keyboard.press('Shift+Enter');
    assert.deepEqual(await counter(), ['4 de 4', false], 'previous on the first goes to the last');
    await page.click('#search-prev');
    assert.deepEqual(await counter(), ['3 de 4', false]);
    assert.equal(await page.evaluate(() => document.activeElement.closest('[id]')?.id), 'search-input');
    await page.click('#search-next');
    assert.deepEqual(await counter(), ['4 de 4', false]);

    await search('**x**');
    assert.deepEqual(await counter(), ['1 de 1', false]);
    assert.deepEqual(await marks(), [], 'the rendered bold x is not "**x**"');

    const before = await selection();
    await search('zzz');
    assert.deepEqual(await counter(), ['Sin resultados', true]);
    assert.deepEqual(await selection(), before, 'no match leaves the selection alone');
    await search('');
    assert.deepEqual(await counter(), ['0 de 0', false]);
    assert.deepEqual(await marks(), []);
    await page.keyboard.press('Escape');
  });

  test('opening seeds the field from a one-line selection and starts at it', async () => {
    await load('hello a hello b hello');
    await setEditor('hello a ‹hello› b hello');
    await page.click('#toolbar [data-action="search"]');
    assert.equal(await page.$eval('#search-input', (i) => i.value), 'hello');
    assert.deepEqual(await counter(), ['2 de 3', false]);
    assert.deepEqual(await selection(), [8, 13]);
    await page.click('#toolbar [data-action="search"]');
    assert.equal(await page.$eval('#search-bar', (b) => b.classList.contains('hidden')), true);

    await setEditor('hello ‹a\nb› hello');
    await page.keyboard.press('Control+f');
    assert.equal(await page.$eval('#search-input', (i) => i.value), 'hello', 'a two-line selection keeps the field');
    await page.keyboard.press('Escape');

    await setEditor('hello a hello b hello|');
    await page.keyboard.press('Control+f');
    assert.deepEqual(await counter(), ['1 de 3', false], 'after the last match the search starts at the first');
    await page.keyboard.press('Escape');
  });

  test('a match on line 500 is scrolled to a third of the editor; a visible one is not', async () => {
    const lines = Array.from({ length: 800 }, (_, i) => `line ${i + 1}`);
    lines[4] = 'needle near the top';
    lines[499] = 'the needle on line 500';
    await load(lines.join('\n'));
    await setEditor(`|${lines.join('\n')}`);
    await page.keyboard.press('Control+f');
    await search('needle');
    assert.deepEqual(await counter(), ['1 de 2', false]);
    assert.equal(await page.$eval('#editor', (e) => e.scrollTop), 0, 'line 5 is visible: no scrolling');
    await page.keyboard.press('Enter');
    // The current match is marked in the editor, a third of the way down, while the field keeps the focus.
    // The editor scrolls in its next measuring frame.
    const view = await page.$eval('#editor', async (e) => {
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      const mark = e.querySelector('.cm-find-current')?.getBoundingClientRect();
      const box = e.querySelector('.cm-scroller').getBoundingClientRect();
      return {
        markTop: mark && mark.top - box.top,
        marked: e.querySelector('.cm-find-current')?.textContent,
        height: e.clientHeight,
        selection: e.value.slice(e.selectionStart, e.selectionEnd),
        focused: e.contains(document.activeElement),
      };
    });
    assert.equal(view.marked, 'needle');
    assert.equal(view.selection, 'needle');
    assert.ok(Math.abs(view.markTop - view.height / 3) <= 2, JSON.stringify(view));
    assert.equal(view.focused, false, 'the focus stays in the find field');
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#editor', (e) => e.querySelectorAll('.cm-find-current').length), 0, 'closing removes the mark');
  });

  test('edits update the total; the current match moves back when the last one goes', async () => {
    await load('ab ab ab');
    await setEditor('ab ab ab|');
    await page.keyboard.press('Control+f');
    await search('ab');
    await page.keyboard.press('Shift+Enter');
    assert.deepEqual(await counter(), ['3 de 3', false]);
    await page.focus('#editor');
    await page.evaluate(() => document.getElementById('editor').setSelectionRange(8, 8));
    await page.keyboard.press('Backspace');
    assert.deepEqual(await counter(), ['2 de 2', false]);
    await page.keyboard.press('End');
    await page.keyboard.type(' ab');
    assert.deepEqual(await counter(), ['2 de 3', false]);
    await page.waitForFunction(() => document.getElementById('preview').shadowRoot.querySelectorAll('mark.search-highlight').length === 3);
    await page.keyboard.press('Escape');
  });

  test('closing removes every mark, merges the text nodes and focuses the editor', async () => {
    await load('# Title foo\n\nsome foo text with *foo* and foo.\n\n- foo item');
    const clean = await page.$eval('#preview .markdown-preview', (p) => p.innerHTML);
    await page.keyboard.press('Control+f');
    await search('foo');
    assert.equal((await marks()).length, 5);
    await page.click('#search-close');
    const after = await page.evaluate(() => {
      const preview = document.getElementById('preview').shadowRoot.firstElementChild;
      let adjacentTextNodes = 0;
      const walker = document.createTreeWalker(preview, NodeFilter.SHOW_TEXT);
      while (walker.nextNode()) if (walker.currentNode.nextSibling?.nodeType === Node.TEXT_NODE) adjacentTextNodes++;
      return { html: preview.innerHTML, adjacentTextNodes, focused: document.activeElement.closest('[id]')?.id };
    });
    assert.equal(after.html, clean);
    assert.equal(after.adjacentTextNodes, 0);
    assert.equal(after.focused, 'editor');
    assert.equal(await page.$eval('#search-input', (i) => i.value), 'foo', 'the field keeps its text');
  });

  test('Escape in the find field closes the panel without reaching the page', async () => {
    await page.keyboard.press('Control+f');
    await page.evaluate(() => {
      window.__escapes = 0;
      document.addEventListener('keydown', (event) => { if (event.key === 'Escape') window.__escapes++; });
    });
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#search-bar', (b) => b.classList.contains('hidden')), true);
    assert.equal(await page.evaluate(() => window.__escapes), 0);
    assert.equal(await page.evaluate(() => document.activeElement.closest('[id]')?.id), 'editor');
  });

  test('the counter follows the language', async () => {
    await load('x');
    await page.keyboard.press('Control+f');
    await search('');
    await page.click('#toolbar [data-action="language"]');
    assert.deepEqual(await counter(), ['0 of 0', false]);
    await search('nothing');
    assert.deepEqual(await counter(), ['No results', true]);
    await page.click('#toolbar [data-action="language"]');
    assert.deepEqual(await counter(), ['Sin resultados', true]);
    await page.keyboard.press('Escape');
  });
});
