// Backspace and Delete: one character (a grapheme cluster) or the selection, as in a text field.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { deleteCharBackwardStrict, deleteCharForward } from '@codemirror/commands';
import { deleteCharacterBackward, deleteCharacterForward } from '../../ui/editor/character-deletion.js';
import { StateEditor } from './state-editor.js';

const COMMANDS = { Backspace: deleteCharacterBackward, Delete: deleteCharacterForward };
// The editor package's own keys, which these replace in the keymap without changing what they do.
const PACKAGE_COMMANDS = { Backspace: deleteCharBackwardStrict, Delete: deleteCharForward };

describe('Backspace and Delete', () => {
  // [key, before, after, the change's user event or null when nothing changes]
  const cases = [
    ['Backspace', 'ab|c', 'a|c', 'delete.backward'],
    ['Delete', 'ab|c', 'ab|', 'delete.forward'],
    ['Backspace', 'a‹bc›d', 'a|d', 'delete.selection'],
    ['Delete', 'a‹bc›d', 'a|d', 'delete.selection'],
    ['Backspace', 'a\n|b', 'a|b', 'delete.backward'],
    ['Delete', 'a|\nb', 'a|b', 'delete.forward'],
    ['Backspace', '|ab', '|ab', null],
    ['Delete', 'ab|', 'ab|', null],
    // Indentation goes one space at a time, not by indentation units.
    ['Backspace', '    |x', '   |x', 'delete.backward'],
    ['Backspace', '\t\t|x', '\t|x', 'delete.backward'],
    // A character outside the basic plane and a flag are one character each; Delete takes a letter
    // with its combining accent, Backspace the accent alone.
    ['Backspace', 'a😀|b', 'a|b', 'delete.backward'],
    ['Delete', 'a|😀b', 'a|b', 'delete.forward'],
    ['Backspace', 'x🇪🇸|', 'x|', 'delete.backward'],
    ['Delete', '|e\u0301x', '|x', 'delete.forward'],
    ['Backspace', 'ae\u0301|', 'ae|', 'delete.backward'],
    // An emoji's variation selector goes with it.
    ['Backspace', 'a❤\ufe0f|', 'a|', 'delete.backward'],
  ];
  for (const [key, before, after, event] of cases) {
    test(`${key}: ${JSON.stringify(before)} → ${JSON.stringify(after)}`, () => {
      const editor = new StateEditor(before);
      let seen = null;
      const { dispatch } = editor.view;
      editor.view.dispatch = (transaction) => {
        seen = transaction;
        dispatch(transaction);
      };
      assert.equal(COMMANDS[key](editor.view), event !== null);
      assert.equal(String(editor), after);
      if (event) {
        assert.ok(seen.isUserEvent(event), `user event ${event}`);
        assert.ok(seen.scrollIntoView, 'the caret is kept in view');
      }
      const reference = new StateEditor(before);
      PACKAGE_COMMANDS[key](reference.view);
      assert.equal(String(reference), after, "the editor package's key does the same");
    });
  }

  test('deleting is one undo step that brings the selection back', () => {
    const editor = new StateEditor('one ‹two› three');
    deleteCharacterBackward(editor.view);
    assert.equal(String(editor), 'one | three');
    editor.undo();
    assert.equal(String(editor), 'one ‹two› three');
  });
});
