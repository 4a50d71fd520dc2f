// Storage doubles and fresh module instances for the tests of modules that use local storage.
import { useStorage } from '../../ui/core/storage.js';

/** A Storage-like object over `entries` that logs every write as [key, text]. */
export function memoryStorage(entries = {}) {
  const data = new Map(Object.entries(entries));
  const writes = [];
  return {
    writes,
    data,
    getItem: (key) => (data.has(key) ? data.get(key) : null),
    setItem: (key, text) => {
      writes.push([key, String(text)]);
      data.set(key, String(text));
    },
  };
}

/** A storage that refuses every read and write, as a disabled or full one does. */
export function brokenStorage() {
  const refuse = () => {
    throw new Error('storage is disabled');
  };
  return { getItem: refuse, setItem: refuse };
}

let instance = 0;

/**
 * Evaluates a new copy of a module under `ui/core/` with `storage` in place,
 * the way the page evaluates it at start-up.
 */
export async function freshModule(name, storage) {
  useStorage(storage);
  instance += 1;
  return import(`../../ui/core/${name}?instance=${instance}`);
}
