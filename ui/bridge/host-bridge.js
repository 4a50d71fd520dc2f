// The page's access to the host: file dialogs, the question box, whole files, the system browser
// and host events. Inside the host every call goes through the bridge the host installs before
// the page's scripts; without it the page falls back on its own means where it has any.
import { encodeBase64 } from './base64.js';
import { textPartEnds } from './text-parts.js';
import { changeBetween } from '../core/text-change.js';

const hostApi = () => globalThis.scrivletHost;

/** True only inside the host, with its bridge present. */
export function isHostAvailable() {
  return typeof hostApi()?.call === 'function';
}

function call(op, args) {
  if (!isHostAvailable()) return Promise.reject(new Error(`${op}: the host is not available`));
  return hostApi().call(op, args);
}

/**
 * The whole file as text with its stamp ({ modified, size }), which tells a later change apart.
 * The text arrives in parts, cut anywhere between characters: `onPart(part)` sees each in order
 * as it comes, so that work on it can start before the rest is there.
 */
async function readDocument(path, { onPart = () => {} } = {}) {
  if (!isHostAvailable()) throw new Error('readTextFromPath: the host is not available');
  const textId = crypto.randomUUID();
  let text = '';
  let received = 0;
  const stop = hostApi().receiveText(textId, (part) => {
    text += part;
    onPart(part);
    received += 1;
  });
  try {
    const { stamp, copy, parts } = await call('readTextFromPath', { path, textId });
    // The answer comes after the parts: one missing, or not taken in, leaves the text short.
    if (received !== parts) throw new Error(`readTextFromPath: ${received} of the text's ${parts} parts arrived`);
    hostCopies.set(path, { copy, text });
    return { text, stamp };
  } finally {
    stop();
  }
}

// Above this size a text travels as request bodies, several times faster than inside a message,
// and the message names it. The bodies are parts posted side by side: ten megabytes reach the
// host in a third of the time one body takes.
const POSTED_TEXT_MIN_LENGTH = 64 * 1024;
const POSTED_PART_LENGTH = 512 * 1024;

/** The text argument of a request: the text itself, or the id of the same text posted apart. */
async function textArgument(text) {
  if (text.length < POSTED_TEXT_MIN_LENGTH) return { text };
  const textId = crypto.randomUUID();
  const ends = textPartEnds(text, POSTED_PART_LENGTH);
  const responses = await Promise.all(
    ends.map((end, part) =>
      fetch(`/.bridge-text/${textId}/${part}/${ends.length}`, {
        method: 'POST',
        body: text.slice(part ? ends[part - 1] : 0, end),
      }),
    ),
  );
  const refused = responses.find((response) => !response.ok);
  if (refused) throw new Error(`the text did not reach the host (${refused.status})`);
  return { textId };
}

// The texts the host kept, under the same keys as there (a document's path, or its tab's
// recovery key), with the copy's id: a save or a recovery copy sends only what changed since, not
// ten megabytes. A document's is forgotten with its tab, a recovery copy's when it is dropped.
const hostCopies = new Map();
const recoveryKey = (id) => `recovery:${id}`;
// How the host's message starts when the copy an edit names is gone or differs.
const EDIT_REFUSED = 'the edit does not apply: ';

// The calls on one key (a path, a recovery copy), each waiting for the one before to end: a copy
// dropped while it was still being kept, or a save sent again whole after a refused edit, must
// not reach the host after what followed it.
const queues = new Map();

function inOrder(key, task) {
  const run = (queues.get(key) ?? Promise.resolve()).catch(() => {}).then(task);
  queues.set(key, run);
  const settled = () => queues.get(key) === run && queues.delete(key);
  run.then(settled, settled);
  return run;
}

/**
 * Asks `op` with `text` as an edit of the host's copy `base` where there is one (the whole text
 * when there is none, or when the host refuses the edit), and remembers the host's new copy
 * under `key`.
 */
async function sendText(op, args, text, key, base = hostCopies.get(key)) {
  let reply = null;
  if (base) {
    const { from, after } = changeBetween(base.text, text);
    const edit = { base: base.copy, baseLength: base.text.length, keepStart: from, keepEnd: after };
    const inserted = await textArgument(text.slice(from, text.length - after));
    reply = await call(op, { ...args, ...edit, ...inserted }).catch((failure) => {
      if (String(failure?.message).includes(EDIT_REFUSED)) return null;
      throw failure;
    });
  }
  reply ??= await call(op, { ...args, ...(await textArgument(text)) });
  hostCopies.set(key, { copy: reply.copy, text });
  return reply;
}

async function toBytes(data) {
  if (data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  if (typeof Blob !== 'undefined' && data instanceof Blob) return new Uint8Array(await data.arrayBuffer());
  throw new TypeError('writeBytesToPath needs a Uint8Array, an ArrayBuffer or a Blob');
}

export const HostBridge = Object.freeze({
  /** options { multiple: false, directory: false, filters: [{ name, extensions }] } -> path or null */
  pickFileToOpen: (options = {}) =>
    call('pickFileToOpen', { multiple: false, directory: false, filters: [], ...options }),
  /** options { defaultPath, filters } -> path or null; a bare typed name gets the first extension */
  pickFileToSave: (options = {}) => call('pickFileToSave', { defaultPath: '', filters: [], ...options }),
  /** A Yes/No question; without the host the page's own confirmation box asks. */
  confirmWithHost: (message, { title = 'Scrivlet', kind = 'warning' } = {}) =>
    isHostAvailable()
      ? call('confirmWithHost', { message: String(message), title, kind })
      : Promise.resolve(window.confirm(String(message))),
  readTextFromPath: async (path) => (await readDocument(path)).text,
  readDocument,
  /** Resolves with the written file's stamp once it holds exactly the text's UTF-8 bytes. */
  writeTextToPath: (path, text) =>
    inOrder(path, async () => (await sendText('writeTextToPath', { path }, String(text), path)).stamp),
  writeBytesToPath: async (path, bytes) =>
    call('writeBytesToPath', { path, base64: encodeBase64(await toBytes(bytes)) }),
  /** Web, mail and telephone addresses only; without the host a new browser tab opens. */
  openInSystemBrowser: (url) => {
    if (isHostAvailable()) return call('openInSystemBrowser', { url: String(url) });
    window.open(String(url), '_blank', 'noopener,noreferrer');
    return Promise.resolve();
  },
  /** Calls handler({ payload }) for every later host event `name`; returns the unsubscribe. */
  onHostEvent: (name, handler) => {
    if (!isHostAvailable()) throw new Error('onHostEvent: the host is not available');
    return hostApi().on(name, handler);
  },
  /** The file's stamp, or null when nothing is there. */
  fileStamp: (path) => call('fileStamp', { path }),
  /** The documents open in tabs: relative images are served from below their folders. */
  setOpenDocuments: (paths) => {
    for (const key of hostCopies.keys()) if (key.startsWith('/') && !paths.includes(key)) hostCopies.delete(key);
    return call('setOpenDocuments', { paths });
  },
  /** Closes the window at once (the page has asked about unsaved work itself). */
  closeWindow: () => call('closeWindow', {}),
  /** Keeps a dirty tab's text ({ id, path, name, text }) until dropRecoveryCopy(id). */
  keepRecoveryCopy: ({ id, path, name, text }) => {
    const key = recoveryKey(id);
    return inOrder(key, async () => {
      // The first copy of a tab is an edit of its document's text, where the host has it.
      const base = hostCopies.get(key) ?? (path ? hostCopies.get(path) : undefined);
      await sendText('keepRecoveryCopy', { id, path: path || null, name: String(name) }, String(text), key, base);
    });
  },
  dropRecoveryCopy: (id) =>
    inOrder(recoveryKey(id), () => {
      hostCopies.delete(recoveryKey(id));
      return call('dropRecoveryCopy', { id });
    }),
  /** The copies left in the user's data folder: [{ id, path, name, text }]. */
  readRecoveryCopies: () => call('readRecoveryCopies', {}),
});

/**
 * Asks `hasUnsavedWork` whenever the user closes the window. When it returns true the window
 * stays open and the page is expected to ask, then call HostBridge.closeWindow().
 */
export function onWindowCloseRequest(hasUnsavedWork) {
  document.addEventListener('scrivlet-close-request', (event) => {
    if (hasUnsavedWork()) event.preventDefault();
  });
}

/** The address under which the host serves an image file beside an open document. */
export function documentImageUrl(absolutePath) {
  return `/.document-image${absolutePath.split('/').map(encodeURIComponent).join('/')}`;
}

/** Saves a file the browser way: a download of `blob` named `name`. */
export function downloadBlob(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(url);
}
