// The find bar above the editor: literal, case-insensitive search in the source,
// the current match selected in the editor, every occurrence marked in the preview.
import { translate } from '../core/i18n.js';
import { getState, setState } from '../core/store.js';
import { findMatches } from './find-matches.js';

// Distances (px) from the visible top and bottom inside which a match needs no scrolling.
const TOP_MARGIN = 40;
const BOTTOM_MARGIN = 80;

let editor = null;
let bar = null;
let field = null;
let counter = null;

// How the preview marks the query; given at wiring, since the preview sits above the editor.
let previewMarks = { highlight() {}, clear() {} };

let query = '';
let matches = [];
let current = -1;

export function isFindPanelOpen() {
  return bar !== null && !bar.classList.contains('hidden');
}

export function updateFindCounter() {
  if (!counter) return;
  const noResults = matches.length === 0 && query !== '';
  const of = translate('search.of');
  if (noResults) counter.textContent = translate('search.noResults');
  else if (matches.length === 0) counter.textContent = `0 ${of} 0`;
  else counter.textContent = `${current + 1} ${of} ${matches.length}`;
  counter.classList.toggle('no-results', noResults);
}

/**
 * Selects and marks the current match in the editor (the focus stays put); one that
 * is not well inside the visible area is scrolled to a third of the way down, and
 * sideways into view when lines do not wrap. Wrapped rows count, as they show.
 */
export function selectCurrentMatch() {
  const match = matches[current];
  if (!match) return;
  editor.showFindMatch(match, { topMargin: TOP_MARGIN, bottomMargin: BOTTOM_MARGIN });
}

export function runFind(text) {
  query = text;
  matches = findMatches(editor.value, text);
  const caret = editor.selectionStart;
  current = matches.length === 0 ? -1 : Math.max(0, matches.findIndex((match) => match.end > caret));
  previewMarks.highlight(text);
  updateFindCounter();
  if (current !== -1) selectCurrentMatch();
  else editor.showFindMatch(null);
}

function moveTo(index) {
  if (matches.length === 0) return;
  current = (index + matches.length) % matches.length;
  updateFindCounter();
  selectCurrentMatch();
}

export function findNext() {
  moveTo(current + 1);
}

export function findPrevious() {
  moveTo(current - 1);
}

export function openFindPanel() {
  if (!bar) return;
  // The bar lives in the editor's pane, which the preview-only view hides.
  if (getState().viewMode === 'preview') setState({ viewMode: 'split' });
  bar.classList.remove('hidden');
  const selected = editor.value.slice(editor.selectionStart, editor.selectionEnd);
  if (selected !== '' && !selected.includes('\n')) field.value = selected;
  field.focus();
  field.select();
  if (field.value !== '') {
    runFind(field.value);
    return;
  }
  query = '';
  matches = [];
  current = -1;
  updateFindCounter();
  previewMarks.clear();
}

export function closeFindPanel() {
  if (!bar) return;
  bar.classList.add('hidden');
  query = '';
  matches = [];
  current = -1;
  previewMarks.clear();
  editor.showFindMatch(null);
  editor.focus();
}

function onEditorEdited() {
  if (!isFindPanelOpen() || query === '') return;
  matches = findMatches(editor.value, query);
  current = matches.length === 0 ? -1 : Math.max(0, Math.min(current, matches.length - 1));
  updateFindCounter();
  // The text moved under the mark: it no longer says which match is current.
  editor.showFindMatch(null);
}

function onPreviewUpdated() {
  if (isFindPanelOpen() && query !== '') previewMarks.highlight(query);
}

function onButton(id, action) {
  document.getElementById(id)?.addEventListener('click', (event) => {
    event.preventDefault();
    action();
  });
}

/** `marks` ({ highlight(query), clear() }) marks the query in the preview. */
export function initFindPanel(marks) {
  previewMarks = marks;
  editor = document.getElementById('editor');
  bar = document.getElementById('search-bar');
  field = document.getElementById('search-input');
  counter = document.getElementById('search-count');
  if (!editor || !bar || !field) {
    bar = null;
    return;
  }
  field.addEventListener('input', () => runFind(field.value));
  onButton('search-prev', () => {
    findPrevious();
    field.focus();
  });
  onButton('search-next', () => {
    findNext();
    field.focus();
  });
  onButton('search-close', closeFindPanel);
  editor.addEventListener('input', onEditorEdited);
  window.addEventListener('preview-updated', onPreviewUpdated);
  window.addEventListener('i18n-updated', updateFindCounter);
}
