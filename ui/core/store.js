import { readStorage, writeStorage } from './storage.js';
import { LOCALE_STORAGE_KEY, readStoredLocale } from './i18n.js';

// The preferences, in the order they are stored.
export const PERSISTED_KEYS = Object.freeze([
  'viewMode',
  'theme',
  'showToc',
  'showLineNumbers',
  'wordWrap',
  'fontSize',
]);
export const PREFS_STORAGE_KEY = 'scrivlet-prefs';
export const FONT_SIZE_MIN = 12;
export const FONT_SIZE_MAX = 22;
export const FONT_SIZE_DEFAULT = 14;

const WILDCARD = '*';

/** field name (or "*") -> listeners in registration order */
const listeners = new Map();

const state = restoreState();

function toNumber(value) {
  if (typeof value === 'number') return value;
  if (typeof value === 'bigint') return Number(value);
  if (typeof value === 'string' && value.trim() !== '') return Number(value);
  return NaN;
}

/** A valid font size for any value: rounded, halves up, within 12..22; 14 for anything not numeric. */
export function clampFontSize(value) {
  const size = toNumber(value);
  if (!Number.isFinite(size)) return FONT_SIZE_DEFAULT;
  return Math.min(FONT_SIZE_MAX, Math.max(FONT_SIZE_MIN, Math.round(size)));
}

function readStoredPrefs() {
  let parsed = null;
  try {
    parsed = JSON.parse(readStorage(PREFS_STORAGE_KEY));
  } catch {
    // Malformed preferences give the defaults.
  }
  const member = (name) =>
    parsed !== null && typeof parsed === 'object' && Object.hasOwn(parsed, name) ? parsed[name] : undefined;
  const nonEmpty = (name, fallback) => {
    const value = member(name);
    return value === undefined || value === null || value === '' ? fallback : value;
  };
  return {
    viewMode: nonEmpty('viewMode', 'split'),
    theme: nonEmpty('theme', 'dark'),
    showToc: member('showToc') ?? false,
    showLineNumbers: member('showLineNumbers') ?? true,
    wordWrap: member('wordWrap') ?? true,
    fontSize: clampFontSize(member('fontSize') ?? FONT_SIZE_DEFAULT),
  };
}

/** A fresh record from the stored preferences and locale; reads storage, never writes it. */
export function restoreState() {
  return {
    filePath: null,
    fileName: 'Sin título',
    isDirty: false,
    content: '',
    ...readStoredPrefs(),
    locale: readStoredLocale(),
    cursorLine: 1,
    cursorCol: 1,
    wordCount: 0,
    charCount: 0,
    lineCount: 0,
    readingTime: 0,
  };
}

/** The live record; change it only through setState. */
export function getState() {
  return state;
}

function writePrefs() {
  const prefs = {};
  for (const key of PERSISTED_KEYS) prefs[key] = state[key];
  writeStorage(PREFS_STORAGE_KEY, JSON.stringify(prefs));
}

function notify(key, argumentsNow) {
  const registered = listeners.get(key);
  if (!registered) return;
  // Listeners added during this pass wait for the next one; removed ones are skipped.
  for (const listener of [...registered]) {
    if (!registered.has(listener)) continue;
    try {
      listener(...argumentsNow());
    } catch (error) {
      // One faulty listener must not keep the others from seeing the change.
      console.error('Store listener failed:', error);
    }
  }
}

/** Applies a patch in its key order; stores preferences and locale, then notifies field and "*" listeners. */
export function setState(patch) {
  const changed = [];
  for (const [key, raw] of Object.entries(patch ?? {})) {
    const value = key === 'fontSize' ? clampFontSize(raw) : raw;
    if (Object.is(state[key], value)) continue;
    state[key] = value;
    changed.push(key);
  }
  if (changed.length === 0) return;
  if (changed.some((key) => PERSISTED_KEYS.includes(key))) writePrefs();
  if (changed.includes('locale')) writeStorage(LOCALE_STORAGE_KEY, state.locale);
  // Values are read per call: a listener's own setState may have moved them on.
  for (const key of changed) notify(key, () => [state[key], state]);
  notify(WILDCARD, () => [[...changed], state]);
}

/**
 * Calls `listener` on changes of `keys` (a field name, a list of them, or "*")
 * and returns the operation that removes it from exactly those keys.
 */
export function subscribe(keys, listener) {
  if (typeof listener !== 'function') throw new TypeError('subscribe needs a listener function');
  const names = Array.isArray(keys) ? [...keys] : [keys];
  for (const name of names) {
    if (!listeners.has(name)) listeners.set(name, new Set());
    listeners.get(name).add(listener);
  }
  return () => {
    for (const name of names) listeners.get(name)?.delete(listener);
  };
}
