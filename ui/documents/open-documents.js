// What the host must know of the open documents, and the window's close question.
import { translate } from '../core/i18n.js';
import { HostBridge, isHostAvailable, onWindowCloseRequest } from '../bridge/host-bridge.js';
import { getTabs, hasDirtyTab, onTabsChanged, switchToTab } from './tabs.js';

/** Tells the host which documents are open: images are served only beside them. */
export function wireOpenDocumentsReport() {
  if (!isHostAvailable()) return;
  let reported = '';
  onTabsChanged((tabs) => {
    const paths = tabs.map((tab) => tab.filePath).filter(Boolean);
    const key = JSON.stringify(paths);
    if (key === reported) return;
    reported = key;
    HostBridge.setOpenDocuments(paths).catch((failure) => console.error('setOpenDocuments failed:', failure));
  });
}

let asking = false;

async function askBeforeClosing() {
  if (asking) return;
  asking = true;
  try {
    if (await HostBridge.confirmWithHost(translate('file.closeWindowConfirm'), { title: 'Scrivlet', kind: 'warning' })) {
      await HostBridge.closeWindow();
      return;
    }
    const dirty = getTabs().find((tab) => tab.isDirty);
    if (dirty) switchToTab(dirty.id);
  } catch (failure) {
    console.error('closing the window failed:', failure);
  } finally {
    asking = false;
  }
}

/** Closing the window with unsaved work in any tab asks first. */
export function wireWindowClose() {
  if (!isHostAvailable()) return;
  onWindowCloseRequest(() => {
    if (!hasDirtyTab()) return false;
    askBeforeClosing();
    return true;
  });
}
