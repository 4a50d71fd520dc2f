// The find bar above the editor: literal, case-insensitive search in the source,
// the current match selected in the editor, every occurrence marked in the preview.
import { translate } from '../core/i18n.js';
import { findMatches } from './find-matches.js';
import { countLineFeeds } from './text-lines.js';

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

function lineHeightOf(element) {
  const style = getComputedStyle(element);
  const lineHeight = parseFloat(style.lineHeight);
  return Number.isNaN(lineHeight) ? 1.5 * parseFloat(style.fontSize) : lineHeight;
}

/** Selects the current match in the editor (the focus stays put) and scrolls it into the upper third. */
export function selectCurrentMatch() {
  const match = matches[current];
  if (!match) return;
  editor.setSelectionRange(match.start, match.end);
  const y = countLineFeeds(editor.value, 0, match.start) * lineHeightOf(editor);
  const top = editor.scrollTop;
  const height = editor.clientHeight;
  if (y < top + TOP_MARGIN || y > top + height - BOTTOM_MARGIN) {
    editor.scrollTop = Math.max(0, y - height / 3);
  }
}

export function runFind(text) {
  query = text;
  matches = findMatches(editor.value, text);
  const caret = editor.selectionStart;
  current = matches.length === 0 ? -1 : Math.max(0, matches.findIndex((match) => match.end > caret));
  previewMarks.highlight(text);
  updateFindCounter();
  if (current !== -1) selectCurrentMatch();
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
  editor.focus();
}

function onEditorEdited() {
  if (!isFindPanelOpen() || query === '') return;
  matches = findMatches(editor.value, query);
  current = matches.length === 0 ? -1 : Math.max(0, Math.min(current, matches.length - 1));
  updateFindCounter();
}

function onPreviewUpdated() {
  if (isFindPanelOpen() && query !== '') previewMarks.highlight(query);
}

function onDocumentKeyDown(event) {
  const ctrl = event.ctrlKey || event.metaKey;
  if (ctrl && !event.shiftKey && !event.altKey && event.key.toLowerCase() === 'f') {
    event.preventDefault();
    openFindPanel();
  } else if (event.key === 'Escape' && isFindPanelOpen()) {
    event.preventDefault();
    closeFindPanel();
  }
}

function onFieldKeyDown(event) {
  if (event.isComposing) return;
  if (event.key === 'Enter') {
    event.preventDefault();
    event.stopPropagation();
    if (event.shiftKey) findPrevious();
    else findNext();
  } else if (event.key === 'Escape') {
    event.preventDefault();
    event.stopPropagation();
    closeFindPanel();
  }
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
  document.addEventListener('keydown', onDocumentKeyDown);
  field.addEventListener('input', () => runFind(field.value));
  field.addEventListener('keydown', onFieldKeyDown);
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
