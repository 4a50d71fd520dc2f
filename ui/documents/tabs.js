// Open documents, one tab each. There is one editor: the active tab's document lives in it, and
// every other tab keeps its editor document (text, selection, undo history, scroll) until it is
// activated again. The active tab is mirrored in the store's document fields.
import { setState, subscribe } from '../core/store.js';
import { translate } from '../core/i18n.js';
import { showToast } from '../core/toast.js';
import { escapeHtml } from '../core/escape-html.js';
import { createEditorDocument } from '../editor/editor-document.js';
import { setDocumentLoadingCheck } from '../editor/edit-handler.js';
import { HostBridge, isHostAvailable } from '../bridge/host-bridge.js';

export const MAX_TABS = 20;
export const UNTITLED_NAMES = Object.freeze(['Sin título', 'Untitled']);

const tabs = [];
let activeId = null;
let counter = 0;
let restoring = false;
let editor = null;
let tabBar = null;
// Told about every change of the open documents (their paths, the active one).
const changeListeners = [];

export const getTabs = () => tabs;
export const getActiveTab = () => tabs.find((tab) => tab.id === activeId) ?? null;
export const isRestoringTab = () => restoring;
export const findTabById = (id) => tabs.find((tab) => tab.id === id) ?? null;

/** The first tab, in list order, whose path equals `path` exactly. */
export function findTabByPath(path) {
  if (!path) return null;
  return tabs.find((tab) => tab.filePath === path) ?? null;
}

export const hasDirtyTab = () => tabs.some((tab) => tab.isDirty);

/** Calls `listener(tabs, activeTab)` after every change of the tab list or the active tab. */
export function onTabsChanged(listener) {
  changeListeners.push(listener);
}

function announce() {
  for (const listener of changeListeners) listener(tabs, getActiveTab());
}

/** Keeps the active tab's document (text, selection, history, scroll) in its record. */
export function captureEditorIntoTab() {
  const tab = getActiveTab();
  if (!tab || !editor) return;
  tab.editorDocument = editor.currentDocument();
  tab.content = tab.editorDocument.text;
  tab.scrollPos = tab.editorDocument.scrollTop;
  tab.cursorPos = { selectionStart: tab.editorDocument.selectionStart, selectionEnd: tab.editorDocument.selectionEnd };
}

/** Puts the tab's document into the editor; the input event it raises leaves the dirty flag alone. */
export function loadTabIntoEditor(tab) {
  tab.editorDocument ??= createEditorDocument(tab.content ?? '');
  restoring = true;
  try {
    editor.showDocument(tab.editorDocument);
  } finally {
    restoring = false;
  }
  setState({ fileName: tab.fileName, filePath: tab.filePath, isDirty: tab.isDirty, content: tab.editorDocument.text });
}

function newTabRecord({ fileName, filePath = null, content = '', editorDocument = null } = {}) {
  counter += 1;
  return {
    id: `tab-${Date.now()}-${counter}`,
    fileName: fileName || translate('file.untitled'),
    filePath,
    content,
    isDirty: false,
    scrollPos: 0,
    cursorPos: { selectionStart: 0, selectionEnd: 0 },
    editorDocument,
    stamp: null,
  };
}

function appendAndActivate(tab) {
  tabs.push(tab);
  activeId = tab.id;
  loadTabIntoEditor(tab);
  renderTabBar();
  announce();
  return tab;
}

/** Creates and activates a tab; null (after an error notification) when 20 are open. */
export function createTab(options = {}) {
  if (tabs.length >= MAX_TABS) {
    showToast(translate('tabs.maxReached', { max: MAX_TABS }), 'error');
    return null;
  }
  captureEditorIntoTab();
  return appendAndActivate(newTabRecord(options));
}

/** An empty untitled tab, without the limit test: only for an empty list. */
export function createUntitledTab() {
  return appendAndActivate(newTabRecord());
}

export function switchToTab(id) {
  if (id === activeId) return;
  const tab = findTabById(id);
  if (!tab) return;
  captureEditorIntoTab();
  activeId = id;
  loadTabIntoEditor(tab);
  renderTabBar();
  announce();
}

async function confirmDiscard() {
  const message = translate('file.discardConfirm');
  if (isHostAvailable()) {
    try {
      return await HostBridge.confirmWithHost(message, { title: 'Scrivlet', kind: 'warning' });
    } catch (error) {
      console.error('confirmWithHost failed:', error);
    }
  }
  return window.confirm(message);
}

/** Closes a tab, asking first when it is dirty; true when it was closed. */
export async function closeTab(id) {
  const tab = findTabById(id);
  if (!tab) return false;
  if (tab.isDirty) {
    switchToTab(id);
    if (!(await confirmDiscard())) return false;
  }
  const position = tabs.indexOf(tab);
  if (position < 0) return false;
  tabs.splice(position, 1);
  if (tabs.length === 0) {
    activeId = null;
    createUntitledTab();
    return true;
  }
  if (tab.id === activeId) {
    activeId = null;
    switchToTab(tabs[Math.min(position, tabs.length - 1)].id);
  } else {
    renderTabBar();
    announce();
  }
  return true;
}

/** Gives a tab the text just read from its file: a fresh document, clean, with the file's stamp. */
export function replaceTabText(tab, text, stamp, editorDocument = createEditorDocument(text)) {
  tab.editorDocument = editorDocument;
  Object.assign(tab, { content: text, isDirty: false, stamp, scrollPos: 0, cursorPos: { selectionStart: 0, selectionEnd: 0 } });
  if (tab.id === activeId) loadTabIntoEditor(tab);
  renderTabBar();
}

/** Activates the tab `step` places after the active one, wrapping. */
export function activateNeighbour(step) {
  if (tabs.length < 2) return;
  const position = tabs.findIndex((tab) => tab.id === activeId);
  switchToTab(tabs[(position + step + tabs.length) % tabs.length].id);
}

export const closeActiveTab = () => (activeId ? closeTab(activeId) : Promise.resolve(false));

export function renderTabBar() {
  if (!tabBar) return;
  const label = escapeHtml(translate('tabs.close'));
  tabBar.innerHTML = tabs
    .map((tab) => {
      const active = tab.id === activeId;
      const id = escapeHtml(tab.id);
      const classes = ['tab', active && 'active', tab.isDirty && 'dirty'].filter(Boolean).join(' ');
      return (
        `<div class="${classes}" role="tab" data-tab-id="${id}" aria-selected="${active}" ` +
        `title="${escapeHtml(tab.filePath ?? tab.fileName)}">` +
        (tab.isDirty ? '<span class="tab-dirty" aria-hidden="true">●</span>' : '') +
        `<span class="tab-name">${escapeHtml(tab.fileName)}</span>` +
        `<button type="button" class="tab-close" data-close-tab="${id}" aria-label="${label}" title="${label}">×</button>` +
        '</div>'
      );
    })
    .join('');
}

/** The store's document fields flow back into the active tab. */
function registerStoreListeners() {
  subscribe('content', (content) => {
    const tab = getActiveTab();
    if (tab) tab.content = content;
  });
  subscribe('isDirty', (isDirty) => {
    const tab = getActiveTab();
    if (tab && tab.isDirty !== isDirty) {
      tab.isDirty = isDirty;
      renderTabBar();
    }
  });
  subscribe('fileName', (fileName) => {
    const tab = getActiveTab();
    if (tab && tab.fileName !== fileName) {
      tab.fileName = fileName;
      renderTabBar();
    }
  });
  subscribe('filePath', (filePath) => {
    const tab = getActiveTab();
    if (tab && tab.filePath !== filePath) {
      tab.filePath = filePath;
      announce();
    }
  });
}

function wireTabBarEvents() {
  tabBar.addEventListener('click', (event) => {
    const close = event.target.closest?.('[data-close-tab]');
    if (close) {
      event.preventDefault();
      event.stopPropagation();
      closeTab(close.dataset.closeTab);
      return;
    }
    const tab = event.target.closest?.('[data-tab-id]');
    if (tab) switchToTab(tab.dataset.tabId);
  });
  tabBar.addEventListener('auxclick', (event) => {
    const tab = event.target.closest?.('[data-tab-id]');
    if (!tab || event.button !== 1) return;
    event.preventDefault();
    closeTab(tab.dataset.tabId);
  });
  tabBar.addEventListener('dblclick', (event) => {
    if (event.target === tabBar) createTab();
  });
}

function renameUntitledTabs() {
  for (const tab of tabs) {
    if (tab.filePath === null && UNTITLED_NAMES.includes(tab.fileName)) tab.fileName = translate('file.untitled');
  }
  renderTabBar();
}

/** Start-up: listeners, tab-bar events and the first untitled tab. Inert without its elements. */
export function wireTabs() {
  editor = document.getElementById('editor');
  tabBar = document.getElementById('tab-bar');
  if (!editor || !tabBar) return false;
  setDocumentLoadingCheck(isRestoringTab);
  registerStoreListeners();
  wireTabBarEvents();
  window.addEventListener('i18n-updated', renameUntitledTabs);
  createUntitledTab();
  return true;
}

/**
 * Changes a tab's record, and the store when it is the active one: for work that finishes after
 * the user may have switched tabs (a save), which must touch the tab it concerns.
 */
export function updateTab(tab, changes) {
  if (!tabs.includes(tab)) return;
  Object.assign(tab, changes);
  if (tab.id === activeId) {
    const mirrored = {};
    for (const field of ['filePath', 'fileName', 'isDirty']) if (field in changes) mirrored[field] = changes[field];
    setState(mirrored);
  }
  renderTabBar();
  announce();
}
