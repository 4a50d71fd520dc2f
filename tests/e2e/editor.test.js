// The editor in the real program (WebKitGTK through WebDriver): every formatting
// command and editor key on the shared table of states, undo, font size keys, the
// find panel; real keys in a large text, one history per document, a command in the
// preview-only view, find in wrapped and long lines, the gutter beside wrapped lines
// and the clipboard keys. Grouped into one session: each launch costs a second or two.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { keys, launchScrivlet } from './harness/index.js';
import {
  COMMAND_CASES, KEY_CASES, formatState, loadEditorText, parseState, putEditorState, readEditorState,
} from '../browser/editor-cases.js';

let app;
before(async () => {
  app = await launchScrivlet();
  await app.waitFor(() => document.getElementById('language-toggle')?.textContent === 'ES');
});
after(() => app?.quit());

const setEditor = (marked) => app.execute(putEditorState, parseState(marked));
const editorState = async () => formatState(await app.execute(readEditorState));
const editorText = async () => (await app.execute(readEditorState)).text;
const load = (text) => app.execute(loadEditorText, text);

// "Shift+Tab" -> the chord of WebDriver key values.
const chord = (combination) => combination.split('+').map((name) => (name.length === 1 ? name.toLowerCase() : name));

const setView = (mode) => app.click(`#toolbar [data-action="view-${mode}"]`);

const MB = 1024 * 1024;
function largeText(bytes) {
  const line = 'Some *Markdown* text with `code` and a [link](https://example.org) in it.\n';
  return line.repeat(Math.ceil(bytes / line.length)).slice(0, bytes);
}

describe('editing in the real program', () => {
  test('each toolbar command gives its text and selection, and one Ctrl+Z undoes it', async () => {
    for (const [action, before, expected] of COMMAND_CASES) {
      await setEditor(before);
      await app.click(`#toolbar [data-action="${action}"]`);
      assert.equal(await editorState(), expected, `${action} on ${JSON.stringify(before)}`);
      await app.pressChord(['Control', 'z']);
      assert.equal(await editorText(), parseState(before).text, `undo of ${action} on ${JSON.stringify(before)}`);
      await app.pressChord(['Control', 'Shift', 'z']);
      assert.equal(await editorText(), parseState(expected).text, `redo of ${action} on ${JSON.stringify(before)}`);
    }
  });

  test('Tab, Shift+Tab, Enter and Shift+Enter', async () => {
    for (const [key, before, expected] of KEY_CASES) {
      await setEditor(before);
      await app.pressChord(chord(key));
      assert.equal(await editorState(), expected, `${key} on ${JSON.stringify(before)}`);
      if (parseState(before).text !== parseState(expected).text) {
        await app.pressChord(['Control', 'z']);
        assert.equal(await editorText(), parseState(before).text, `one undo after ${key} on ${JSON.stringify(before)}`);
      }
    }
  });

  test('the gutter follows typing, line feeds and deletions', async () => {
    const numbers = () => app.execute(() => [...document.querySelectorAll('#editor .cm-lineNumbers .cm-gutterElement')]
      .filter((e) => e.style.visibility !== 'hidden').map((e) => e.textContent));
    await load('a\nb');
    await setEditor('a\nb|');
    await app.typeKeys(keys.Backspace);
    assert.deepEqual(await numbers(), ['1', '2']);
    await app.typeKeys(keys.Backspace);
    assert.deepEqual(await numbers(), ['1']);
    await app.typeKeys(`x${keys.Enter}y${keys.Enter}`);
    assert.deepEqual(await numbers(), ['1', '2', '3']);
    await app.typeKeys(`${keys.ArrowUp}${keys.End}${keys.Delete}`);
    assert.deepEqual(await numbers(), ['1', '2']);
  });

  test('a caret set while the toolbar has the focus is where typing goes once the editor has it back', async () => {
    // The page's own selection, left in the editor's text when the focus went to the toolbar,
    // must not come back with the focus: that moved the caret, in about half the tries.
    for (let i = 0; i < 6; i++) {
      await load('Línea con 😀 y acentos.\n'.repeat(50));
      await app.execute(() => document.getElementById('editor').focus());
      await app.typeKeys('x');
      await app.click('#toolbar [data-action="bold"]');
      await app.execute(() => {
        const editor = document.getElementById('editor');
        editor.view.dispatch({ changes: { from: 0, to: 2 } });
        editor.setSelectionRange(10, 10);
        editor.focus();
      });
      await app.typeKeys('!');
      assert.equal(await app.execute(() => document.getElementById('editor').value.indexOf('!')), 10, `try ${i + 1}`);
    }
  });

  test('Ctrl+B formats through the toolbar, and Ctrl with plus and minus set the font size instead of zooming', async () => {
    await setEditor('‹a›');
    await app.pressChord(['Control', 'b']);
    assert.equal(await editorState(), '**a**|');

    const size = () => app.execute(() => [
      document.getElementById('font-size-display').textContent,
      getComputedStyle(document.querySelector('#editor .cm-content')).fontSize,
      getComputedStyle(document.getElementById('preview')).fontSize,
      window.innerWidth,
    ]);
    const [, , , width] = await size();
    await app.pressChord(['Control', '=']);
    assert.deepEqual(await size(), ['15', '15px', '15px', width], 'one step up, and the page is not zoomed');
    await app.pressChord(['Control', '-']);
    assert.deepEqual(await size(), ['14', '14px', '14px', width]);
  });
});

describe('find panel in the real program', () => {
  const counter = () => app.execute(() => {
    const count = document.getElementById('search-count');
    return [count.textContent, count.classList.contains('no-results')];
  });

  test('counts, wraps, scrolls line 500 to a third of the editor, marks the preview and cleans up', async () => {
    const lines = Array.from({ length: 800 }, (_, i) => `line ${i + 1}`);
    lines[4] = 'a **Needle** near the top';
    lines[499] = 'the needle on line 500';
    await load(lines.join('\n'));
    const clean = await app.execute(() => document.getElementById('preview').shadowRoot.firstElementChild.innerHTML);
    await app.execute(() => document.getElementById('editor').setSelectionRange(0, 0));
    await app.pressChord(['Control', 'f']);
    assert.equal(await app.execute(() => document.activeElement.closest('[id]')?.id), 'search-input');
    await app.typeKeys('needle');
    assert.deepEqual(await counter(), ['1 de 2', false]);
    assert.equal(await app.execute(() => document.getElementById('editor').scrollTop), 0);
    await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelectorAll('mark.search-highlight').length === 2, {
      message: 'the preview did not get its two marks',
    });
    assert.deepEqual(
      await app.execute(() => [...document.getElementById('preview').shadowRoot.querySelectorAll('mark.search-highlight')].map((m) => m.textContent)),
      ['Needle', 'needle'],
    );

    await app.typeKeys(keys.Enter);
    assert.deepEqual(await counter(), ['2 de 2', false]);
    // Selected and marked in the editor, a third of the way down, while the field keeps the focus.
    const view = await app.execute(() => {
      const editor = document.getElementById('editor');
      const mark = editor.querySelector('.cm-find-current')?.getBoundingClientRect();
      return {
        selection: editor.value.slice(editor.selectionStart, editor.selectionEnd),
        marked: editor.querySelector('.cm-find-current')?.textContent,
        markTop: mark && mark.top - editor.getBoundingClientRect().top,
        height: editor.clientHeight,
        focus: document.activeElement.closest('[id]')?.id,
      };
    });
    assert.equal(view.selection, 'needle');
    assert.equal(view.marked, 'needle');
    assert.equal(view.focus, 'search-input');
    assert.ok(Math.abs(view.markTop - view.height / 3) <= 2, JSON.stringify(view));
    await app.typeKeys(keys.Enter);
    assert.deepEqual(await counter(), ['1 de 2', false], 'next on the last goes to the first');
    await app.pressChord(['Shift', 'Enter']);
    assert.deepEqual(await counter(), ['2 de 2', false], 'previous on the first goes to the last');

    await app.typeKeys('zz');
    assert.deepEqual(await counter(), ['Sin resultados', true]);

    await app.execute(() => {
      window.__escapesAtPage = 0;
      document.addEventListener('keydown', (event) => { if (event.key === 'Escape') window.__escapesAtPage++; });
    });
    await app.typeKeys(keys.Escape);
    const closed = await app.execute(() => ({
      hidden: document.getElementById('search-bar').classList.contains('hidden'),
      escapesAtPage: window.__escapesAtPage,
      focus: document.activeElement.closest('[id]')?.id,
      marks: document.getElementById('preview').shadowRoot.querySelectorAll('mark.search-highlight').length,
      html: document.getElementById('preview').shadowRoot.firstElementChild.innerHTML,
    }));
    assert.deepEqual(closed, { hidden: true, escapesAtPage: 0, focus: 'editor', marks: 0, html: clean });
  });
});

describe('typing in a large document', () => {
  test('real keys at the start, middle and end of a 1 MB text land there, and each undoes', async () => {
    const text = largeText(MB);
    await load(text);
    for (const at of [0, text.length >> 1, text.length]) {
      await app.execute((offset) => {
        const editor = document.getElementById('editor');
        editor.focus();
        editor.setSelectionRange(offset, offset);
      }, at);
      await app.typeKeys('héllo');
      const now = await app.execute(() => {
        const editor = document.getElementById('editor');
        return { length: editor.value.length, around: editor.value.slice(editor.selectionStart - 5, editor.selectionStart), caret: editor.selectionStart };
      });
      assert.deepEqual(now, { length: text.length + 5, around: 'héllo', caret: at + 5 }, `typed at ${at}`);
      // Typing coalesces while the keys come less than half a second apart; a loaded
      // machine may split the word once.
      await app.pressChord(['Control', 'z']);
      if ((await editorText()) !== text) await app.pressChord(['Control', 'z']);
      assert.equal(await editorText(), text, `undo of the typing at ${at}`);
    }
  });
});

describe('undo history', () => {
  test('Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; a command is one step of its own', async () => {
    await load('');
    await setEditor('|');
    await app.typeKeys('one two');
    await app.pressChord(['Control', 'b']);
    assert.equal(await editorState(), 'one two**‹texto en negrita›**');
    await app.pressChord(['Control', 'z']);
    assert.equal(await editorState(), 'one two|');
    await app.pressChord(['Control', 'z']);
    assert.equal(await editorText(), '');
    await app.pressChord(['Control', 'Shift', 'z']);
    assert.equal(await editorText(), 'one two');
    await app.pressChord(['Control', 'y']);
    assert.equal(await editorText(), 'one two**texto en negrita**');
  });

  test('each document keeps its own history: undo after switching never brings the other text', async () => {
    await load('first document');
    await setEditor('first document|');
    await app.typeKeys(' edited');
    const first = await app.execute(() => {
      const editor = document.getElementById('editor');
      window.__firstDocument = editor.currentDocument();
      editor.value = 'second document';
      return editor.value;
    });
    assert.equal(first, 'second document');
    await app.execute(() => document.getElementById('editor').focus());
    await app.pressChord(['Control', 'z']);
    assert.equal(await editorText(), 'second document', 'a loaded document has no history');
    await app.execute(() => {
      const editor = document.getElementById('editor');
      editor.showDocument(window.__firstDocument);
      editor.focus();
    });
    assert.equal(await editorState(), 'first document edited|');
    await app.pressChord(['Control', 'z']);
    assert.equal(await editorText(), 'first document');
  });

  test('a command in the preview-only view edits the hidden editor and is undoable there', async () => {
    await load('abc');
    await setEditor('‹abc›');
    await setView('preview');
    await app.click('#toolbar [data-action="bold"]');
    assert.equal(await editorText(), '**abc**');
    await app.waitFor(() => document.getElementById('preview').shadowRoot.querySelector('strong')?.textContent === 'abc');
    await app.pressChord(['Control', 'z']);
    assert.equal(await editorText(), 'abc');
    await app.pressChord(['Control', 'y']);
    assert.equal(await editorText(), '**abc**');
    await setView('split');
  });
});

describe('find follows the text', () => {
  // Where the current match's mark stands in the editor's visible box.
  const markPlace = () => app.execute(() => {
    const editor = document.getElementById('editor');
    const mark = editor.querySelector('.cm-find-current');
    const box = editor.querySelector('.cm-scroller').getBoundingClientRect();
    const gutter = editor.querySelector('.cm-gutters')?.getBoundingClientRect().width ?? 0;
    if (!mark) return null;
    const rect = mark.getBoundingClientRect();
    return {
      text: mark.textContent,
      top: rect.top - box.top,
      visible: rect.top >= box.top && rect.bottom <= box.bottom && rect.left >= box.left + gutter && rect.right <= box.right,
      height: box.height,
      focus: document.activeElement.id,
    };
  });

  test('a match deep in wrapped text is marked, a third of the way down, while the field keeps the focus', async () => {
    const paragraph = 'lorem ipsum dolor sit amet '.repeat(40);
    const lines = Array.from({ length: 400 }, (_, i) => `${i} ${paragraph}`);
    lines[300] = `${paragraph} the hidden needle ${paragraph}`;
    await load(lines.join('\n'));
    await app.execute(() => document.getElementById('editor').setSelectionRange(0, 0));
    await app.pressChord(['Control', 'f']);
    await app.typeKeys('needle');
    const place = await markPlace();
    assert.equal(place.text, 'needle');
    assert.equal(place.focus, 'search-input');
    assert.ok(place.visible, JSON.stringify(place));
    assert.ok(Math.abs(place.top - place.height / 3) <= 2, JSON.stringify(place));
    await app.typeKeys(keys.Escape);
  });

  test('with wrapping off, a match far to the right is scrolled into view sideways', async () => {
    await app.click('#toolbar [data-action="toggle-word-wrap"]');
    try {
      await load(`start\n${'x'.repeat(3000)} needle ${'y'.repeat(100)}\nend`);
      await app.execute(() => document.getElementById('editor').setSelectionRange(0, 0));
      await app.pressChord(['Control', 'f']);
      await app.typeKeys('needle');
      const place = await markPlace();
      assert.equal(place.text, 'needle');
      assert.ok(place.visible, JSON.stringify(place));
      assert.ok((await app.execute(() => document.getElementById('editor').scrollLeft)) > 1000);
      await app.typeKeys(keys.Escape);
    } finally {
      await app.click('#toolbar [data-action="toggle-word-wrap"]');
    }
  });

  test('a new document starts at the top left, wherever the one before was scrolled', async () => {
    await app.click('#toolbar [data-action="toggle-word-wrap"]');
    try {
      const offsets = () => app.execute(() => [document.getElementById('editor').scrollTop, document.getElementById('editor').scrollLeft]);
      const lines = (letter) => `${letter.repeat(3000)}\n`.repeat(2000);
      await load(lines('x'));
      await app.execute(() => {
        const editor = document.getElementById('editor');
        editor.scrollTop = 5000;
        editor.scrollLeft = 800;
      });
      await app.waitFor(() => document.getElementById('editor').scrollTop > 0);
      const [top, left] = await offsets();
      assert.ok(top > 1000 && left > 500, `scrolled to ${top}, ${left} first`);
      await load(lines('y'));
      await app.waitFor(() => document.getElementById('editor').scrollTop === 0, { timeout: 3000 }).catch(() => {});
      assert.deepEqual(await offsets(), [0, 0]);
    } finally {
      await app.click('#toolbar [data-action="toggle-word-wrap"]');
    }
  });

  test('opening find in the preview-only view shows the split view, and what is typed is kept', async () => {
    await load('alpha beta alpha');
    await setView('preview');
    await app.pressChord(['Control', 'f']);
    await app.typeKeys('alpha');
    const state = await app.execute(() => ({
      workspace: document.getElementById('workspace').className,
      field: document.getElementById('search-input').value,
      width: document.getElementById('search-bar').getBoundingClientRect().width,
      counter: document.getElementById('search-count').textContent,
    }));
    assert.equal(state.workspace, 'view-split');
    assert.equal(state.field, 'alpha');
    assert.ok(state.width > 100);
    assert.equal(state.counter, '1 de 2');
    await app.typeKeys(keys.Escape);
  });
});

describe('gutter beside wrapped lines', () => {
  // [number, top of the number, top of its line's first row] for the lines on screen.
  const gutterRows = () => app.execute(() => {
    const editor = document.getElementById('editor');
    const box = editor.getBoundingClientRect();
    const numbers = new Map();
    for (const element of editor.querySelectorAll('.cm-lineNumbers .cm-gutterElement')) {
      if (element.style.visibility !== 'hidden') numbers.set(element.textContent, element.getBoundingClientRect().top);
    }
    return [...editor.querySelectorAll('.cm-line')]
      .filter((line) => {
        const { top, bottom } = line.getBoundingClientRect();
        return bottom > box.top && top < box.bottom;
      })
      .map((line) => {
        const number = String(editor.view.state.doc.lineAt(editor.view.posAtDOM(line)).number);
        // A line's box starts with its first row.
        const { top, height } = line.getBoundingClientRect();
        return [number, numbers.get(number), top, height];
      });
  });

  for (const width of [1200, 700]) {
    test(`each number stands level with the first row of its line at a window width of ${width}`, async () => {
      await app.setWindowRect({ width, height: 750 });
      await app.waitFor((w) => innerWidth === w, { message: `the window did not become ${width} wide` }, width);
      const words = 'wrapping words '.repeat(30);
      await load(Array.from({ length: 200 }, (_, i) => (i % 2 ? `${i + 1} ${words}` : `short ${i + 1}`)).join('\n'));
      await app.execute(() => {
        document.getElementById('editor').scrollTop = 2500;
      });
      await app.execute(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const rows = await gutterRows();
      assert.ok(rows.length >= 3, JSON.stringify(rows));
      assert.ok(rows.some(([, , , height]) => height > 40), 'some lines wrap');
      for (const [number, numberTop, lineTop] of rows) {
        assert.ok(Math.abs(numberTop - lineTop) < 1, `line ${number}: number at ${numberTop}, first row at ${lineTop}`);
      }
    });
  }
});

describe('clipboard keys', () => {
  test('Ctrl+C, Ctrl+V and Ctrl+X copy, paste and cut through the clipboard, each one undo step', async () => {
    await load('');
    await setEditor('one ‹two› three');
    await app.pressChord(['Control', 'c']);
    await app.execute(() => {
      const editor = document.getElementById('editor');
      editor.setSelectionRange(editor.value.length, editor.value.length);
    });
    await app.pressChord(['Control', 'v']);
    await app.waitFor(() => document.getElementById('editor').value === 'one two threetwo', { message: 'the paste did not arrive' });
    await setEditor('‹one› two threetwo');
    await app.pressChord(['Control', 'x']);
    await app.waitFor(() => document.getElementById('editor').value === ' two threetwo', { message: 'the cut did not happen' });
    await app.pressChord(['Control', 'z']);
    assert.equal(await editorText(), 'one two threetwo');
  });
});
