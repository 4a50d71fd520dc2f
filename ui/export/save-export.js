// The one save path of the file exports: the host's save dialog and a whole-file
// write, or a browser download when the page runs without the host.
import { translate } from '../core/i18n.js';
import { showToast } from '../core/toast.js';
import { baseName } from '../core/file-names.js';
import { failureText } from '../core/failure-text.js';
import { HostBridge, downloadBlob, isHostAvailable } from '../bridge/host-bridge.js';

/** The content's bytes: byte arrays as they are, buffers viewed, blobs read, text as UTF-8. */
export async function toExportBytes(content) {
  if (content instanceof Uint8Array) return content;
  if (content instanceof ArrayBuffer) return new Uint8Array(content);
  if (content instanceof Blob) return new Uint8Array(await content.arrayBuffer());
  if (typeof content === 'string') return new TextEncoder().encode(content);
  throw new Error('Unsupported export content type');
}

function reportSaveFailure(consoleText, failure) {
  console.error(consoleText, failure);
  showToast(translate('toast.saveFailed', { error: failureText(failure) }), 'error');
}

async function saveThroughHost(content, defaultName, ext, filterName, binary) {
  try {
    const path = await HostBridge.pickFileToSave({
      defaultPath: defaultName,
      filters: [{ name: filterName, extensions: [ext.replace(/^\./, '')] }],
    });
    if (!path) {
      showToast(translate('toast.exportCancelled'), 'info');
      return;
    }
    if (binary) {
      await HostBridge.writeBytesToPath(path, await toExportBytes(content));
    } else {
      const text = typeof content === 'string' ? content : new TextDecoder().decode(await toExportBytes(content));
      await HostBridge.writeTextToPath(path, text);
    }
    showToast(translate('toast.exportedAs', { name: baseName(path) }), 'success');
  } catch (failure) {
    reportSaveFailure('Export save failed:', failure);
  }
}

async function download(content, defaultName, ext, mimeType, binary) {
  try {
    const blob =
      content instanceof Blob ? content : new Blob([binary ? await toExportBytes(content) : content], { type: mimeType });
    downloadBlob(blob, defaultName);
    showToast(translate('toast.exported', { ext }), 'success');
  } catch (failure) {
    reportSaveFailure('Export download failed:', failure);
  }
}

/**
 * Saves an export under a name the user picks (or downloads it without the host).
 * Reports its own outcome and never fails to its caller.
 */
export async function saveExport(content, defaultName, ext, filterName, mimeType, binary = false) {
  if (isHostAvailable()) await saveThroughHost(content, defaultName, ext, filterName, binary);
  else await download(content, defaultName, ext, mimeType, binary);
}
