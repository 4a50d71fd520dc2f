import es from './strings/es.js';
import en from './strings/en.js';
import { readStorage, writeStorage } from './storage.js';

// Table order is also the language button's cycle.
export const STRING_TABLES = Object.freeze({ es: deepFreeze(es), en: deepFreeze(en) });
export const LOCALES = Object.freeze(Object.keys(STRING_TABLES));
export const FALLBACK_LOCALE = 'es';
export const LOCALE_STORAGE_KEY = 'scrivlet-locale';

const PLACEHOLDER = /\{(\w+)\}/g;

let activeLocale = readStoredLocale();

function deepFreeze(node) {
  for (const child of Object.values(node)) if (isGroup(child)) deepFreeze(child);
  return Object.freeze(node);
}

function isGroup(node) {
  return node !== null && typeof node === 'object';
}

function isLocale(code) {
  return typeof code === 'string' && Object.hasOwn(STRING_TABLES, code);
}

/** The locale stored under "scrivlet-locale" when it names a table exactly, else the fallback. */
export function readStoredLocale() {
  const stored = readStorage(LOCALE_STORAGE_KEY);
  return isLocale(stored) ? stored : FALLBACK_LOCALE;
}

function lookUp(table, key) {
  let node = table;
  for (const name of key.split('.')) {
    if (!isGroup(node) || !Object.hasOwn(node, name)) return undefined;
    node = node[name];
  }
  return node;
}

function fillPlaceholders(text, params) {
  return text.replace(PLACEHOLDER, (_, name) => {
    const value = Object.hasOwn(params, name) ? params[name] : undefined;
    return value == null ? '' : String(value);
  });
}

/**
 * The text for a dotted key from `tables[locale]`, falling back to the Spanish table
 * and then to the key itself; with `params`, every {name} is replaced by its parameter.
 */
export function translateWith(tables, locale, key, params) {
  const path = String(key);
  let text = lookUp(tables[locale], path);
  if (text === undefined) text = lookUp(tables[FALLBACK_LOCALE], path);
  if (typeof text !== 'string') return key;
  return params == null ? text : fillPlaceholders(text, params);
}

/** The active locale's text for a dotted key (see translateWith). */
export function translate(key, params) {
  return translateWith(STRING_TABLES, activeLocale, key, params);
}

export function getLocale() {
  return activeLocale;
}

/** Switches the interface language, stores it and retranslates the page; unknown or active codes do nothing. */
export function setLocale(code) {
  if (!isLocale(code) || code === activeLocale) return;
  activeLocale = code;
  writeStorage(LOCALE_STORAGE_KEY, code);
  if (typeof document === 'undefined') return;
  document.documentElement.lang = code;
  applyTranslations();
}

function markedElements(root, attribute) {
  const selector = `[${attribute}]:not([${attribute}=""])`;
  const found = [...root.querySelectorAll(selector)];
  if (root.matches?.(selector)) found.unshift(root);
  return found;
}

/** Fills every marked element under `root` in the active language, then fires "i18n-updated". */
export function applyTranslations(root = document) {
  for (const el of markedElements(root, 'data-i18n')) {
    el.textContent = translate(el.getAttribute('data-i18n'));
  }
  for (const el of markedElements(root, 'data-i18n-title')) {
    const text = translate(el.getAttribute('data-i18n-title'));
    el.setAttribute('title', text);
    el.setAttribute('aria-label', text);
  }
  for (const el of markedElements(root, 'data-i18n-placeholder')) {
    el.setAttribute('placeholder', translate(el.getAttribute('data-i18n-placeholder')));
  }
  // After the tooltips, so an element marked both ways keeps this label.
  for (const el of markedElements(root, 'data-i18n-aria-label')) {
    el.setAttribute('aria-label', translate(el.getAttribute('data-i18n-aria-label')));
  }
  document.documentElement.lang = activeLocale;
  window.dispatchEvent(new CustomEvent('i18n-updated', { detail: { locale: activeLocale } }));
}
