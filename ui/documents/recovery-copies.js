// Recovery copies: the text of every dirty tab is kept by the host about two seconds after typing
// pauses, and dropped once the tab is saved, clean or closed. A later start (or a reload after the
// web engine crashed) opens them again as dirty tabs.
import { subscribe } from '../core/store.js';
import { translate } from '../core/i18n.js';
import { showToast } from '../core/toast.js';
import { HostBridge, isHostAvailable } from '../bridge/host-bridge.js';
import { closeTab, createTab, getTabs, onTabsChanged, updateTab } from './tabs.js';

export const RECOVERY_PAUSE_MS = 2000;

// Copy id -> the text last written for it.
const kept = new Map();
let timer = null;

function keep(tab) {
  const id = (tab.recoveryId ??= tab.id);
  if (kept.get(id) === tab.content) return;
  kept.set(id, tab.content);
  HostBridge.keepRecoveryCopy({ id, path: tab.filePath, name: tab.fileName, text: tab.content }).catch((failure) => {
    kept.delete(id);
    console.error('keepRecoveryCopy failed:', failure);
  });
}

function drop(id) {
  kept.delete(id);
  HostBridge.dropRecoveryCopy(id).catch((failure) => console.error('dropRecoveryCopy failed:', failure));
}

/** Writes the copies of dirty tabs whose text changed; drops those of clean or closed tabs. */
function sync() {
  clearTimeout(timer);
  timer = null;
  const live = new Set();
  for (const tab of getTabs()) {
    if (!tab.isDirty) continue;
    keep(tab);
    live.add(tab.recoveryId);
  }
  for (const id of [...kept.keys()]) if (!live.has(id)) drop(id);
}

const schedule = () => {
  clearTimeout(timer);
  timer = setTimeout(sync, RECOVERY_PAUSE_MS);
};

// A save or a close drops its copy soon; a dirty tab still waits for the pause.
function dropStale() {
  const dirty = new Set(getTabs().filter((tab) => tab.isDirty).map((tab) => tab.recoveryId));
  for (const id of [...kept.keys()]) if (!dirty.has(id)) drop(id);
}

async function restore() {
  const copies = await HostBridge.readRecoveryCopies();
  if (copies.length === 0) return;
  const [first] = getTabs();
  const pristine = getTabs().length === 1 && !first.isDirty && !first.filePath && !first.content;
  let restored = 0;
  for (const copy of copies) {
    const tab = createTab({ fileName: copy.name, filePath: copy.path || null, content: copy.text });
    if (!tab) break;
    // The restored tab takes over the copy: it stays on disk until the tab is saved or closed.
    tab.recoveryId = copy.id;
    kept.set(copy.id, copy.text);
    updateTab(tab, { isDirty: true });
    restored += 1;
  }
  if (restored && pristine) await closeTab(first.id);
  if (restored) showToast(translate('tabs.recovered', { count: restored }), 'info');
}

/** Start-up: brings back the copies left by an earlier run, then keeps them from now on. */
export async function wireRecoveryCopies() {
  if (!isHostAvailable()) return;
  try {
    await restore();
  } catch (failure) {
    console.error('reading the recovery copies failed:', failure);
  }
  subscribe('content', schedule);
  subscribe('isDirty', dropStale);
  onTabsChanged(dropStale);
}
