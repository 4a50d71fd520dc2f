// The editor in the real program (WebKitGTK through WebDriver): every formatting
// command and editor key on the shared table of states, native undo, font size keys,
// and the find panel. Grouped into one session: each launch costs a second or two.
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
    const clean = await app.execute(() => document.getElementById('preview').innerHTML);
    await app.execute(() => document.getElementById('editor').setSelectionRange(0, 0));
    await app.pressChord(['Control', 'f']);
    assert.equal(await app.execute(() => document.activeElement.closest('[id]')?.id), 'search-input');
    await app.typeKeys('needle');
    assert.deepEqual(await counter(), ['1 de 2', false]);
    assert.equal(await app.execute(() => document.getElementById('editor').scrollTop), 0);
    await app.waitFor(() => document.querySelectorAll('#preview mark.search-highlight').length === 2, {
      message: 'the preview did not get its two marks',
    });
    assert.deepEqual(
      await app.execute(() => [...document.querySelectorAll('#preview mark.search-highlight')].map((m) => m.textContent)),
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
      marks: document.querySelectorAll('#preview mark.search-highlight').length,
      html: document.getElementById('preview').innerHTML,
    }));
    assert.deepEqual(closed, { hidden: true, escapesAtPage: 0, focus: 'editor', marks: 0, html: clean });
  });
});
