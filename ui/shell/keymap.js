// Every key the interface handles, as one table of rows: the keys as shown, the
// scope they work in, and the action they run. The shortcuts overlay is drawn
// from the rows that carry a label. The matching is pure and runs in Node.

// Scopes: "editor" while the editor has the focus; "page" wherever the focus is;
// "document" wherever the focus is but in another text field (the history of the
// document, also while the editor is hidden); "find" in the find field; "overlay"
// while the shortcuts overlay is open (it then takes the keys first).
//
// "Ctrl" means Ctrl or Meta. A modifier a row does not name must not be held,
// unless the row lists it under `loose` (it is not looked at). `also` lists other
// key values that do the same (the minus key may report "_" or "Subtract").
const ANY = ['Ctrl', 'Shift', 'Alt'];

export const KEYMAP = Object.freeze([
  { keys: ['Ctrl', 'N'], loose: ['Shift', 'Alt'], scope: 'editor', action: 'new', group: 'file', label: 'shortcuts.actions.new' },
  { keys: ['Ctrl', 'O'], loose: ['Shift', 'Alt'], scope: 'editor', action: 'open', group: 'file', label: 'shortcuts.actions.open' },
  { keys: ['Ctrl', 'S'], loose: ['Alt'], scope: 'editor', action: 'save', group: 'file', label: 'shortcuts.actions.save' },
  { keys: ['Ctrl', 'Shift', 'S'], loose: ['Alt'], scope: 'editor', action: 'save-as', group: 'file', label: 'shortcuts.actions.saveAs' },

  { keys: ['Ctrl', 'B'], loose: ['Shift', 'Alt'], scope: 'editor', action: 'bold', group: 'format', label: 'shortcuts.actions.bold' },
  { keys: ['Ctrl', 'I'], loose: ['Shift', 'Alt'], scope: 'editor', action: 'italic', group: 'format', label: 'shortcuts.actions.italic' },
  { keys: ['Ctrl', 'K'], loose: ['Shift', 'Alt'], scope: 'editor', action: 'link', group: 'format', label: 'shortcuts.actions.link' },
  { keys: ['Ctrl', 'E'], loose: ['Shift', 'Alt'], scope: 'editor', action: 'code-inline', group: 'format', label: 'shortcuts.actions.code' },

  { keys: ['Ctrl', 'F'], scope: 'page', action: 'find', group: 'view', label: 'shortcuts.actions.search' },
  { keys: ['Ctrl', '/'], also: ['?'], loose: ['Shift', 'Alt'], scope: 'page', action: 'shortcuts', group: 'view', label: 'shortcuts.actions.help' },
  { keys: ['Ctrl', '+'], also: ['=', 'Add'], loose: ['Shift', 'Alt'], scope: 'page', action: 'font-increase', group: 'view', label: 'shortcuts.actions.fontIncrease' },
  { keys: ['Ctrl', '-'], also: ['_', 'Subtract'], loose: ['Shift', 'Alt'], scope: 'page', action: 'font-decrease', group: 'view', label: 'shortcuts.actions.fontDecrease' },
  { keys: ['Escape'], loose: ANY, scope: 'page', action: 'find-close' },
  { keys: ['Ctrl', 'Tab'], scope: 'page', action: 'next-tab' },
  { keys: ['Ctrl', 'Shift', 'Tab'], scope: 'page', action: 'previous-tab' },
  { keys: ['Ctrl', 'W'], scope: 'page', action: 'close-tab' },

  { keys: ['Tab'], loose: ['Shift', 'Alt'], scope: 'editor', action: 'indent', group: 'editor', label: 'shortcuts.actions.indent' },
  { keys: ['Enter'], loose: ['Alt'], scope: 'editor', action: 'continue-list', group: 'editor', label: 'shortcuts.actions.autoList' },
  { keys: ['Shift', 'Enter'], loose: ['Alt'], scope: 'editor', action: 'line-break' },
  { keys: ['Ctrl', 'Z'], loose: ['Alt'], scope: 'document', action: 'undo', group: 'editor', label: 'shortcuts.actions.undo' },
  { keys: ['Ctrl', 'Shift', 'Z'], loose: ['Alt'], scope: 'document', action: 'redo', group: 'editor', label: 'shortcuts.actions.redo' },
  { keys: ['Ctrl', 'Y'], loose: ['Shift', 'Alt'], scope: 'document', action: 'redo', group: 'editor', label: 'shortcuts.actions.redo' },

  { keys: ['Enter'], loose: ['Ctrl', 'Alt'], scope: 'find', action: 'find-next' },
  { keys: ['Shift', 'Enter'], loose: ['Ctrl', 'Alt'], scope: 'find', action: 'find-previous' },
  { keys: ['Escape'], loose: ANY, scope: 'find', action: 'find-close' },

  { keys: ['Escape'], loose: ANY, scope: 'overlay', action: 'shortcuts-close' },
  { keys: ['Tab'], loose: ANY, scope: 'overlay', action: 'shortcuts-keep-focus' },
]);

/** The overlay's groups in display order, with their title keys. */
export const SHORTCUT_GROUPS = Object.freeze([
  ['file', 'shortcuts.categories.file'],
  ['format', 'shortcuts.categories.format'],
  ['view', 'shortcuts.categories.view'],
  ['editor', 'shortcuts.categories.editor'],
]);

const MODIFIERS = ['Ctrl', 'Shift', 'Alt'];

// WebKitGTK gives Shift+Tab (GTK's ISO_Left_Tab) no key value, only the key code.
function keyOf(event) {
  return event.key === 'Unidentified' && event.code === 'Tab' ? 'Tab' : event.key;
}

function held(event, modifier) {
  if (modifier === 'Ctrl') return event.ctrlKey || event.metaKey;
  return modifier === 'Shift' ? event.shiftKey : event.altKey;
}

/** Whether `event` presses the keys of `row`. */
export function matchesRow(event, row) {
  for (const modifier of MODIFIERS) {
    if (row.loose?.includes(modifier)) continue;
    if (held(event, modifier) !== row.keys.includes(modifier)) return false;
  }
  const key = keyOf(event).toLowerCase();
  const names = [row.keys[row.keys.length - 1], ...(row.also ?? [])];
  return names.some((name) => name.toLowerCase() === key);
}

/** The rows of `scope` that `event` presses, in table order. */
export function rowsFor(event, scope, table = KEYMAP) {
  return table.filter((row) => row.scope === scope && matchesRow(event, row));
}

/** The overlay's groups: `{ title, rows: [[keys, label], ...] }`, drawn from the table. */
export function shortcutGroups(table = KEYMAP) {
  return SHORTCUT_GROUPS.map(([group, title]) => ({
    title,
    rows: table.filter((row) => row.group === group && row.label).map((row) => [row.keys, row.label]),
  }));
}

/**
 * Runs the first row of `scope` that `event` presses and whose action does not
 * decline (an action returns false when it does not apply, and the key keeps its
 * default). Returns whether a row ran.
 */
export function runKey(event, scope, actions) {
  // Keys that compose a character in an input method belong to the input method.
  if (event.isComposing || event.keyCode === 229) return false;
  for (const row of rowsFor(event, scope)) {
    const action = actions[row.action];
    if (!action || action(event) === false) continue;
    event.preventDefault();
    return true;
  }
  return false;
}
