// The one keymap: which row a key press reaches in each scope, and that every row
// the shortcuts overlay shows is bound to an action that exists.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { KEYMAP, rowsFor, runKey, shortcutGroups } from '../../ui/shell/keymap.js';
import { keyActions } from '../../ui/shell/key-bindings.js';
import { keyEvent } from './key-event.js';

const actionOf = (combination, scope) => rowsFor(keyEvent(combination), scope).map((row) => row.action)[0] ?? null;

describe('keymap', () => {
  test('every row the overlay shows is reached by the keys it shows, and runs an action that exists', () => {
    const actions = keyActions({});
    const shown = shortcutGroups().flatMap((group) => group.rows);
    assert.ok(shown.length >= 16);
    for (const [keys, label] of shown) {
      const rows = KEYMAP.filter((row) => row.label === label && row.keys === keys);
      assert.equal(rows.length, 1, `${keys.join('+')} is one row of the table`);
      const [row] = rows;
      assert.equal(typeof actions[row.action], 'function', `${keys.join('+')} runs "${row.action}"`);
      assert.equal(actionOf(keys, row.scope), row.action, `${keys.join('+')} reaches its row`);
    }
  });

  test('every row of the table has an action', () => {
    const actions = keyActions({});
    for (const row of KEYMAP) assert.equal(typeof actions[row.action], 'function', row.action);
  });

  test('modifiers: named ones must be held, loose ones are not looked at, others must not be held', () => {
    const cases = [
      ['Ctrl+b', 'editor', 'bold'],
      ['Meta+b', 'editor', 'bold'],
      ['Ctrl+Shift+B', 'editor', 'bold'],
      ['Ctrl+Alt+e', 'editor', 'code-inline'],
      ['Ctrl+s', 'editor', 'save'],
      ['Ctrl+Shift+S', 'editor', 'save-as'],
      ['Ctrl+Shift+N', 'editor', 'new'],
      ['Ctrl+q', 'editor', null],
      ['Tab', 'editor', 'indent'],
      ['Shift+Tab', 'editor', 'indent'],
      ['Alt+Tab', 'editor', 'indent'],
      ['Ctrl+Tab', 'editor', null],
      ['Enter', 'editor', 'continue-list'],
      ['Shift+Enter', 'editor', 'line-break'],
      ['Ctrl+Enter', 'editor', null],
      ['Ctrl+f', 'page', 'find'],
      ['Ctrl+F', 'page', 'find'],
      ['Ctrl+Shift+F', 'page', null],
      ['Ctrl+Alt+f', 'page', null],
      ['Ctrl+/', 'page', 'shortcuts'],
      ['Ctrl+Shift+?', 'page', 'shortcuts'],
      ['Ctrl+=', 'page', 'font-increase'],
      ['Ctrl+Shift++', 'page', 'font-increase'],
      ['Ctrl+Add', 'page', 'font-increase'],
      ['Ctrl+-', 'page', 'font-decrease'],
      ['Ctrl+Shift+_', 'page', 'font-decrease'],
      ['Ctrl+Subtract', 'page', 'font-decrease'],
      ['=', 'page', null],
      ['Escape', 'page', 'find-close'],
      ['Ctrl+z', 'document', 'undo'],
      ['Ctrl+Shift+Z', 'document', 'redo'],
      ['Ctrl+y', 'document', 'redo'],
      ['z', 'document', null],
      ['Enter', 'find', 'find-next'],
      ['Shift+Enter', 'find', 'find-previous'],
      ['Escape', 'find', 'find-close'],
      ['Escape', 'overlay', 'shortcuts-close'],
      ['Shift+Tab', 'overlay', 'shortcuts-keep-focus'],
    ];
    for (const [combination, scope, action] of cases) {
      assert.equal(actionOf(combination, scope), action, `${combination} in ${scope}`);
    }
  });

  test('a key runs its action and loses its default; an action that declines keeps the default', () => {
    const ran = [];
    const actions = { find: () => ran.push('find'), 'find-close': () => false };
    const find = keyEvent('Ctrl+f');
    assert.equal(runKey(find, 'page', actions), true);
    assert.equal(find.defaultPrevented, true);
    const escape = keyEvent('Escape');
    assert.equal(runKey(escape, 'page', actions), false);
    assert.equal(escape.defaultPrevented, false);
    const composing = { ...keyEvent('Ctrl+f'), isComposing: true };
    assert.equal(runKey(composing, 'page', actions), false);
    assert.deepEqual(ran, ['find']);
  });
});
