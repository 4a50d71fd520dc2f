// New, Open, Save and Save As, through the host's dialogs and files, or the page's own file
// chooser and downloads when it runs alone. Each command catches its own failure.
import { getState } from '../core/store.js';
import { translate } from '../core/i18n.js';
import { showToast } from '../core/toast.js';
import { baseName, stripExtension } from '../core/file-names.js';
import { HostBridge, downloadBlob, isHostAvailable } from '../bridge/host-bridge.js';
import { createTab, findTabByPath, getActiveTab, switchToTab, updateTab } from './tabs.js';
import { addRecent } from './recents.js';
import { readEditorDocument } from './read-document.js';

export const MARKDOWN_FILTER = Object.freeze({ name: 'Markdown', extensions: ['md', 'markdown', 'txt', 'mdx'] });

const messageOf = (failure) => (failure instanceof Error ? failure.message : String(failure));

function fail(prefix, toastKey, failure) {
  console.error(prefix, failure);
  showToast(translate(toastKey, { error: messageOf(failure) }), 'error');
}

const editorElement = () => document.getElementById('editor');

export function newFile() {
  if (!createTab()) return;
  showToast(translate('toast.newFile'), 'info');
}

/** Opens a file by path through the host; a path already open only activates its tab. */
export async function loadFileByPath(path) {
  if (!isHostAvailable() || !path) return;
  try {
    const open = findTabByPath(path);
    if (open) {
      switchToTab(open.id);
      return;
    }
    const { text, stamp, editorDocument } = await readEditorDocument(path);
    const name = baseName(path);
    const tab = createTab({ fileName: name, filePath: path, content: text, editorDocument });
    if (!tab) return;
    tab.stamp = stamp;
    addRecent(path, name);
    showToast(translate('toast.opened', { name }), 'success');
  } catch (failure) {
    fail('loadFileByPath failed:', 'toast.openFailed', failure);
  }
}

/** Opens a file object of the page (the chooser, a drop) as a document without a path. */
export async function loadFileBlob(file) {
  if (!file) return;
  try {
    const text = await file.text();
    if (!createTab({ fileName: file.name, filePath: null, content: text })) return;
    showToast(translate('toast.opened', { name: file.name }), 'success');
  } catch (failure) {
    fail('loadFileBlob failed:', 'toast.openFailed', failure);
  }
}

export async function openFile() {
  if (!isHostAvailable()) {
    document.getElementById('file-input')?.click();
    return;
  }
  try {
    const path = await HostBridge.pickFileToOpen({ multiple: false, directory: false, filters: [MARKDOWN_FILTER] });
    if (!path) {
      showToast(translate('toast.openCancelled'), 'info');
      return;
    }
    await loadFileByPath(path);
  } catch (failure) {
    fail('openFile failed:', 'toast.openFailed', failure);
  }
}

export function downloadText(text, name) {
  downloadBlob(new Blob([text], { type: 'text/markdown;charset=utf-8' }), name || 'documento.md');
}

/** notes.md stays notes.md, report.markdown gives report.md, an untitled document its own name. */
export function defaultSaveName({ fileName, filePath }) {
  const stem = stripExtension(fileName ?? '') || stripExtension(baseName(filePath)) || 'documento';
  return `${stem}.md`;
}

// The tab's text now: the editor's for the active tab, whose record follows typing only once it
// pauses.
const currentText = (tab) => (tab === getActiveTab() ? editorElement().value : tab.content);

// The write concerns the tab whose text was written, even if another is active when it ends.
async function writeTab(tab, path, text) {
  const stamp = await HostBridge.writeTextToPath(path, text);
  const name = baseName(path);
  updateTab(tab, { filePath: path, fileName: name, isDirty: currentText(tab) !== text && tab.isDirty, stamp });
  addRecent(path, name);
  return name;
}

export async function saveFile() {
  const editor = editorElement();
  if (!editor) return;
  const { filePath } = getState();
  if (filePath === null) {
    await saveFileAs();
    return;
  }
  const tab = getActiveTab();
  try {
    await writeTab(tab, filePath, editor.value);
    showToast(translate('toast.saved'), 'success');
  } catch (failure) {
    fail('saveFile failed:', 'toast.saveFailed', failure);
  }
}

export async function saveFileAs() {
  const editor = editorElement();
  if (!editor) return;
  const state = getState();
  const name = defaultSaveName(state);
  if (!isHostAvailable()) {
    downloadText(editor.value, name);
    updateTab(getActiveTab(), { fileName: name, isDirty: false });
    showToast(translate('toast.savedAs', { name }), 'success');
    return;
  }
  const tab = getActiveTab();
  try {
    const path = await HostBridge.pickFileToSave({ defaultPath: state.filePath ?? name, filters: [MARKDOWN_FILTER] });
    if (!path) {
      showToast(translate('toast.saveCancelled'), 'info');
      return;
    }
    const saved = await writeTab(tab, path, currentText(tab));
    showToast(translate('toast.savedAs', { name: saved }), 'success');
  } catch (failure) {
    fail('saveFileAs failed:', 'toast.saveFailed', failure);
  }
}

/** The page's hidden file chooser (wired at start-up). */
export function wireFileInput() {
  const input = document.getElementById('file-input');
  input?.addEventListener('change', () => {
    const file = input.files?.[0] ?? null;
    input.value = '';
    if (file) loadFileBlob(file);
  });
}

/** Files the host sends ("file-open": a second launch, the command line) open in tabs. */
export function wireFileOpenListener() {
  if (!isHostAvailable()) return;
  try {
    HostBridge.onHostEvent('file-open', ({ payload }) => {
      if (typeof payload === 'string' && payload !== '') loadFileByPath(payload);
    });
  } catch (failure) {
    console.error('Failed to register file-open listener:', failure);
  }
}
