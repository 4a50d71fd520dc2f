// Every formatting command and editor key as (text with selection) -> (text with
// selection), run in Node on the editor state: the same tables as the real program.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { editorCommands } from '../../ui/editor/commands.js';
import { blockEdit, listEdit, prefixLineEdit, windowedEdit, wrapEdit } from '../../ui/editor/edits.js';
import { keyActions } from '../../ui/shell/key-bindings.js';
import { runKey } from '../../ui/shell/keymap.js';
import { COMMAND_CASES, KEY_CASES, parseState } from '../browser/editor-cases.js';
import { StateEditor } from './state-editor.js';
import { keyEvent } from './key-event.js';

describe('formatting commands', () => {
  for (const [action, before, expected] of COMMAND_CASES) {
    test(`${action} on ${JSON.stringify(before)}`, () => {
      const editor = new StateEditor(before);
      editorCommands[action](editor);
      assert.equal(String(editor), expected);
    });
  }

  test('on a long text, a command that reads only near the selection gives what reading it all gives', () => {
    // Told that every line starts at 0, the command reads the whole text before the selection.
    class WholeTextEditor extends StateEditor {
      lineStartAt() {
        return 0;
      }
    }
    const head = 'intro line\n'.repeat(2000);
    for (const [action, before] of COMMAND_CASES) {
      for (const text of [head + before, `${head}x${before}`]) {
        const windowed = new StateEditor(text);
        const whole = new WholeTextEditor(text);
        editorCommands[action](windowed);
        editorCommands[action](whole);
        assert.equal(String(windowed), String(whole), `${action} on ${JSON.stringify(before)} after 2000 lines`);
      }
    }
  });
});

describe('editor keys through the keymap', () => {
  for (const [key, before, expected] of KEY_CASES) {
    test(`${key} on ${JSON.stringify(before)}`, () => {
      const editor = new StateEditor(before);
      const event = keyEvent(key);
      assert.equal(runKey(event, 'editor', keyActions(editor)), true);
      assert.equal(event.defaultPrevented, true);
      assert.equal(String(editor), expected);
    });
  }

  test('WebKitGTK\'s Shift+Tab (no key value, only the key code) indents', () => {
    const editor = new StateEditor('ab|');
    const event = { ...keyEvent('Shift+Tab'), key: 'Unidentified', code: 'Tab' };
    runKey(event, 'editor', keyActions(editor));
    assert.equal(String(editor), 'ab  |');
  });

  test('Alt+Enter continues a list; Ctrl+Enter and keys of an input method are left alone', () => {
    const editor = new StateEditor('- a|');
    runKey(keyEvent('Alt+Enter'), 'editor', keyActions(editor));
    assert.equal(String(editor), '- a\n- |');
    const ctrlEnter = keyEvent('Ctrl+Enter');
    assert.equal(runKey(ctrlEnter, 'editor', keyActions(editor)), false);
    const composing = { ...keyEvent('Enter'), isComposing: true };
    assert.equal(runKey(composing, 'editor', keyActions(editor)), false);
    assert.equal(String(editor), '- a\n- |');
  });
});

describe('the pure edits', () => {
  test('an edit says what it replaces and the selection after it', () => {
    assert.deepEqual(wrapEdit('x abc y', 2, 5, '**', '**', 'bold'), {
      from: 2, to: 5, insert: '**abc**', selectionStart: 9, selectionEnd: 9,
    });
    assert.deepEqual(wrapEdit('ab', 1, 1, '[', '](https://)', 'link text'), {
      from: 1, to: 1, insert: '[link text](https://)', selectionStart: 2, selectionEnd: 11,
    });
    assert.deepEqual(prefixLineEdit('a\nbc', 3, 4, '> '), { from: 2, to: 2, insert: '> ', selectionStart: 5, selectionEnd: 6 });
    assert.deepEqual(blockEdit('abc', 3, 3, '---'), { from: 3, to: 3, insert: '\n\n---\n', selectionStart: 9, selectionEnd: 9 });
    assert.deepEqual(listEdit('x\n- ', 4, 4), { from: 2, to: 4, insert: '', selectionStart: 2, selectionEnd: 2 });
    assert.equal(listEdit('plain', 5, 5), null);
  });

  test('a windowed edit reads from its line\'s start (or two characters before the caret) to the selection end', () => {
    const text = `${'x'.repeat(50)}\nab\n- item`;
    const read = [];
    const source = {
      start: text.length,
      end: text.length,
      lineStartAt: (offset) => text.lastIndexOf('\n', offset - 1) + 1,
      slice: (from, to) => {
        read.push([from, to]);
        return text.slice(from, to);
      },
    };
    const edit = windowedEdit(listEdit, source);
    assert.deepEqual(read, [[text.length - 6, text.length]]);
    assert.deepEqual(edit, { from: text.length, to: text.length, insert: '\n- ', selectionStart: text.length + 3, selectionEnd: text.length + 3 });
  });

  test('each command starts from the text it was given: nothing else is read', () => {
    const { text, start, end } = parseState('a\nb|');
    assert.deepEqual(blockEdit(text, start, end, '---'), blockEdit(`zz${text}`.slice(2), start, end, '---'));
  });
});
