// The keymap's actions, and the listeners that hand every key to the table.
import { getState, setState } from '../core/store.js';
import { continueList, indent, lineBreak } from '../editor/commands.js';
import { closeFindPanel, findNext, findPrevious, isFindPanelOpen, openFindPanel } from '../editor/find-panel.js';
import { closeShortcutsOverlay, isShortcutsOverlayOpen, keepOverlayFocus, toggleShortcutsOverlay } from './shortcuts-overlay.js';
import { runKey } from './keymap.js';
import { activateNeighbour, closeActiveTab } from '../documents/tabs.js';

// A shortcut goes through the toolbar dispatcher exactly as a mouse click does.
const clickToolbar = (action) => () => {
  document.querySelector(`#toolbar [data-action="${action}"]`)?.click();
};

const stepFontSize = (step) => () => setState({ fontSize: getState().fontSize + step });

/** The action of every keymap row, by name. */
export function keyActions(editor) {
  return {
    new: clickToolbar('new'),
    open: clickToolbar('open'),
    save: clickToolbar('save'),
    'save-as': clickToolbar('save-as'),
    bold: clickToolbar('bold'),
    italic: clickToolbar('italic'),
    link: clickToolbar('link'),
    'code-inline': clickToolbar('code-inline'),
    find: openFindPanel,
    shortcuts: toggleShortcutsOverlay,
    'font-increase': stepFontSize(1),
    'font-decrease': stepFontSize(-1),
    'find-close': () => (isFindPanelOpen() ? closeFindPanel() : false),
    indent: () => indent(editor),
    'continue-list': () => continueList(editor) || lineBreak(editor),
    'line-break': () => lineBreak(editor),
    undo: () => {
      editor.undo();
    },
    redo: () => {
      editor.redo();
    },
    'next-tab': () => activateNeighbour(1),
    'previous-tab': () => activateNeighbour(-1),
    'close-tab': () => {
      closeActiveTab();
    },
    'find-next': findNext,
    'find-previous': findPrevious,
    'shortcuts-close': closeShortcutsOverlay,
    'shortcuts-keep-focus': keepOverlayFocus,
  };
}

// Another text field keeps its own history keys.
function inOtherTextField(target, editor) {
  if (editor.contains(target)) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || Boolean(target?.isContentEditable);
}

export function wireKeyBindings(editor, findField) {
  const actions = keyActions(editor);
  document.addEventListener('keydown', (event) => {
    if (isShortcutsOverlayOpen() && runKey(event, 'overlay', actions)) return;
    if (editor.contains(event.target) && runKey(event, 'editor', actions)) return;
    if (!inOtherTextField(event.target, editor) && runKey(event, 'document', actions)) return;
    runKey(event, 'page', actions);
  });
  // The find field's keys end there: Escape must not also reach the page's Escape.
  findField?.addEventListener('keydown', (event) => {
    if (runKey(event, 'find', actions)) event.stopPropagation();
  });
}
