// The texts of the status bar and the page title, composed from the state.
// No DOM here: the composition runs in Node as well.

/** The untitled placeholders of both languages; a document with a path keeps its own name. */
export const UNTITLED_NAMES = new Set(['Sin título', 'Untitled']);

export const TITLE_SUFFIX = ' — Scrivlet';
export const DIRTY_MARK = '● ';

/** The file name as shown: the active language's untitled name for a new document, with the unsaved mark. */
export function fileLabel({ filePath, fileName, isDirty }, translate) {
  const name = filePath == null && UNTITLED_NAMES.has(fileName) ? translate('file.untitled') : fileName;
  return isDirty ? DIRTY_MARK + name : name;
}

export function pageTitle(label) {
  return label + TITLE_SUFFIX;
}

function counted(count, shown, translate, singularKey, pluralKey) {
  return `${shown} ${translate(count === 1 ? singularKey : pluralKey)}`;
}

/**
 * The five count and caret items. `formatNumber` groups the character count's digits
 * (the web view's default number format, whatever the interface language).
 */
export function statusTexts(state, translate, formatNumber = (n) => Number(n).toLocaleString()) {
  const { wordCount, charCount, lineCount, readingTime, cursorLine, cursorCol } = state;
  return {
    words: counted(wordCount, wordCount, translate, 'statusbar.word', 'statusbar.words'),
    chars: counted(charCount, formatNumber(charCount), translate, 'statusbar.char', 'statusbar.chars'),
    lines: counted(lineCount, lineCount, translate, 'statusbar.line', 'statusbar.lines'),
    reading: `${translate('statusbar.readingPrefix')}${readingTime} ${translate('statusbar.readingSuffix')}`,
    cursor: `${translate('statusbar.cursorPrefix')} ${cursorLine}, ${translate('statusbar.cursorMid')} ${cursorCol}`,
  };
}
