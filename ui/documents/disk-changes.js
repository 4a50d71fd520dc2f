// A file changed or removed behind the editor's back: a clean tab reloads it, a dirty one asks
// first, and a removed file leaves the tab dirty so its text can be saved again.
import { translate } from '../core/i18n.js';
import { showToast } from '../core/toast.js';
import { HostBridge, isHostAvailable } from '../bridge/host-bridge.js';
import { getActiveTab, getTabs, onTabsChanged, replaceTabText, updateTab } from './tabs.js';
import { readEditorDocument } from './read-document.js';

const checking = new Set();

const sameStamp = (a, b) => a?.modified === b?.modified && a?.size === b?.size;

export async function checkTabOnDisk(tab) {
  if (!isHostAvailable() || !tab?.filePath || !tab.stamp || checking.has(tab)) return;
  checking.add(tab);
  try {
    const path = tab.filePath;
    const stamp = await HostBridge.fileStamp(path);
    if (!getTabs().includes(tab) || tab.filePath !== path || sameStamp(stamp, tab.stamp)) return;
    if (stamp === null) {
      tab.stamp = null;
      updateTab(tab, { isDirty: true });
      showToast(translate('file.removedOnDisk', { name: tab.fileName }), 'info');
      return;
    }
    // Asked once per change: a "no" keeps the text and the new stamp.
    tab.stamp = stamp;
    if (tab.isDirty && !(await HostBridge.confirmWithHost(translate('file.changedOnDisk', { name: tab.fileName })))) return;
    const read = await readEditorDocument(path);
    if (!getTabs().includes(tab) || tab.filePath !== path) return;
    replaceTabText(tab, read.text, read.stamp, read.editorDocument);
    showToast(translate('file.reloaded', { name: tab.fileName }), 'info');
  } catch (failure) {
    console.error('checkTabOnDisk failed:', failure);
  } finally {
    checking.delete(tab);
  }
}

/** Checks the active tab when the window gets the focus back and whenever a tab is activated. */
export function wireDiskChanges() {
  if (!isHostAvailable()) return;
  window.addEventListener('focus', () => checkTabOnDisk(getActiveTab()));
  let lastActive = null;
  onTabsChanged((tabs, active) => {
    if (active === lastActive) return;
    lastActive = active;
    checkTabOnDisk(active);
  });
}
