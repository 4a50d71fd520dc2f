// The undo history that lives in each document's editor state: typing coalesces,
// every command is a step of its own, and undo and redo bring the selection back.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { Transaction } from '@codemirror/state';
import { editorCommands, indent, lineBreak } from '../../ui/editor/commands.js';
import { createEditorDocument } from '../../ui/editor/editor-document.js';
import { StateEditor } from './state-editor.js';

// Types `text` one character at a time, `gapMs` apart from `startMs`, as the view reports typing.
function type(editor, text, startMs, gapMs = 50) {
  [...text].forEach((ch, i) => {
    const at = editor.selectionStart;
    editor.dispatch({
      changes: { from: at, to: editor.selectionEnd, insert: ch },
      selection: { anchor: at + ch.length },
      userEvent: 'input.type',
      annotations: Transaction.time.of(startMs + i * gapMs),
    });
  });
}

function undoAll(editor) {
  const steps = [];
  while (editor.undo()) steps.push(String(editor));
  return steps;
}

describe('undo history', () => {
  test('a burst of typing is one step; a pause starts another', () => {
    const editor = new StateEditor('|');
    type(editor, 'abc', 1000);
    type(editor, 'def', 5000);
    assert.deepEqual(undoAll(editor), ['abc|', '|']);
  });

  test('each command is one step, apart from the typing before and after it', () => {
    const editor = new StateEditor('|');
    type(editor, 'ab ', 1000);
    editorCommands.bold(editor);
    assert.equal(String(editor), 'ab **‹texto en negrita›**');
    // Typing over the selected placeholder right away is still its own step.
    type(editor, 'x', Date.now());
    indent(editor);
    lineBreak(editor);
    assert.equal(String(editor), 'ab **x  \n|**');
    assert.deepEqual(undoAll(editor), ['ab **x  |**', 'ab **x|**', 'ab **‹texto en negrita›**', 'ab |', '|']);
  });

  test('undo and redo restore the selection of their step', () => {
    const editor = new StateEditor('x ‹abc› y');
    editorCommands.bold(editor);
    assert.equal(String(editor), 'x **abc**| y');
    editor.undo();
    assert.equal(String(editor), 'x ‹abc› y');
    // Redo selects what it puts back: the selection of the undo, carried through the change.
    editor.redo();
    assert.equal(String(editor), 'x ‹**abc**› y');
    editorCommands.h2(editor);
    assert.equal(String(editor), '## x ‹**abc**› y');
    editor.undo();
    assert.equal(String(editor), 'x ‹**abc**› y');
    assert.equal(editor.redo(), true);
    assert.equal(String(editor), '## x ‹**abc**› y');
    assert.equal(editor.redo(), false, 'nothing left to redo');
  });

  test('a new edit after an undo drops what could be redone', () => {
    const editor = new StateEditor('a|');
    editorCommands.italic(editor);
    editor.undo();
    type(editor, 'b', 1000);
    assert.equal(editor.redo(), false);
    assert.equal(String(editor), 'ab|');
  });

  test('every document has its own history, and a new document has none', () => {
    const first = createEditorDocument('one');
    const second = createEditorDocument('two');
    assert.equal(first.text, 'one');
    assert.deepEqual([first.selectionStart, first.selectionEnd], [0, 0]);
    const editor = new StateEditor('|');
    editor.state = first.state;
    editor.view.state = first.state;
    editorCommands.h1(editor);
    assert.equal(editor.value, '# one');
    // The other document's state knows nothing of this step.
    const other = new StateEditor('|');
    other.state = second.state;
    other.view.state = second.state;
    assert.equal(other.undo(), false);
    assert.equal(other.value, 'two');
    assert.equal(editor.undo(), true);
    assert.equal(editor.value, 'one');
  });
});
