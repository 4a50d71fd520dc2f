// The toolbar's commands by `data-action`, and the click dispatcher that runs them.
import { getState, setState } from '../core/store.js';
import { LOCALES, getLocale, setLocale } from '../core/i18n.js';
import { editorCommands } from '../editor/commands.js';
import { closeFindPanel, isFindPanelOpen, openFindPanel } from '../editor/find-panel.js';
import { newFile, openFile, saveFile, saveFileAs } from '../documents/file-commands.js';

export const THEMES = Object.freeze(['dark', 'light', 'sepia']);

/** The entry after `current` in `cycle`, wrapping; an unknown entry is followed by the first. */
export function nextInCycle(cycle, current) {
  const index = cycle.indexOf(current);
  return cycle[index < 0 ? 0 : (index + 1) % cycle.length];
}

const setView = (viewMode) => () => setState({ viewMode });
const flip = (field) => () => setState({ [field]: !getState()[field] });
const stepFontSize = (step) => () => setState({ fontSize: getState().fontSize + step });

function switchLanguage() {
  const locale = nextInCycle(LOCALES, getLocale());
  setLocale(locale);
  setState({ locale });
}

/**
 * `data-action` -> command of the editor element. The editing, find and file
 * modules add their commands here when the interface is composed.
 */
export const toolbarActions = {
  ...editorCommands,
  search: () => (isFindPanelOpen() ? closeFindPanel() : openFindPanel()),
  new: newFile,
  open: openFile,
  save: saveFile,
  'save-as': saveFileAs,
  'view-editor': setView('editor'),
  'view-split': setView('split'),
  'view-preview': setView('preview'),
  theme: () => setState({ theme: nextInCycle(THEMES, getState().theme) }),
  language: switchLanguage,
  toc: flip('showToc'),
  'toc-close': () => setState({ showToc: false }),
  'toggle-line-numbers': flip('showLineNumbers'),
  'toggle-word-wrap': flip('wordWrap'),
  'font-increase': stepFontSize(1),
  'font-decrease': stepFontSize(-1),
};

const WITHOUT_INPUT = new Set([
  'theme', 'new', 'open', 'save', 'save-as', 'search', 'toggle-line-numbers',
  'toggle-word-wrap', 'font-increase', 'font-decrease', 'language',
]);

/** Only the editing commands are followed by an extra "input" event on the editor. */
export function raisesInput(action) {
  return !action.startsWith('view-') && !action.startsWith('toc') && !WITHOUT_INPUT.has(action);
}

/** Runs the command of the clicked button; shared by the toolbar and the contents header. */
function dispatchToolbarClick(event, editor) {
  const button = event.target.closest?.('button[data-action]');
  if (!button) return;
  const action = button.dataset.action;
  if (!Object.hasOwn(toolbarActions, action)) return;
  toolbarActions[action](editor);
  if (raisesInput(action)) editor?.dispatchEvent(new Event('input', { bubbles: true }));
}

export function wireToolbar(editor) {
  const onClick = (event) => dispatchToolbarClick(event, editor);
  document.getElementById('toolbar')?.addEventListener('click', onClick);
  document.getElementById('toc-header')?.addEventListener('click', onClick);
}
