// Local storage that never fails: a read that cannot reach storage gives
// null and a write that cannot land is dropped, so a disabled, full or
// missing storage never stops the interface.

let override = null;

/** Uses the given Storage-like object instead of the page's local storage (null goes back to it). */
export function useStorage(storage) {
  override = storage;
}

function currentStorage() {
  // Read lazily: in Node there is none, and in a page with storage switched
  // off merely touching `localStorage` throws.
  return override ?? globalThis.localStorage ?? null;
}

/** The text stored under `key`, or null when it is absent or storage cannot be read. */
export function readStorage(key) {
  try {
    return currentStorage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores `text` under `key`; a failed write is ignored and the caller keeps its in-memory value. */
export function writeStorage(key, text) {
  try {
    currentStorage()?.setItem(key, text);
  } catch {
    // Full, disabled or missing storage: the running page keeps the value.
  }
}
