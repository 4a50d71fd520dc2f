// Interface start-up: the shell's store listeners, registered when the script
// is evaluated, and the routine that applies the state and wires every module
// in a fixed order once the page is parsed.
import { getState, subscribe } from '../core/store.js';
import { applyTranslations, getLocale, setLocale } from '../core/i18n.js';
import { applyTheme, applyTocVisibility, applyViewMode, showLocaleCode } from './page-state.js';
import { refreshStatusBar, refreshTitle } from './statusbar.js';
import { wireToolbar } from './toolbar.js';
import { wireDivider } from './divider.js';
import { wireShortcutsOverlay } from './shortcuts-overlay.js';
import { wireKeyBindings } from './key-bindings.js';
import { initPreview, previewContent } from '../preview/preview.js';
import { scrollPreviewTo } from '../preview/chunk-visibility.js';
import { initToc } from '../preview/toc.js';
import { clearPreviewHighlights, highlightInPreview } from '../preview/find-marks.js';
import { defineEditorElement } from '../editor/editor-surface.js';
import { onEditorInput } from '../editor/edit-handler.js';
import { updateCursorPosition } from '../editor/cursor-position.js';
import { applyFontSize } from '../editor/font-size.js';
import { initFindPanel } from '../editor/find-panel.js';
import { applyShowLineNumbers, applyWordWrap, registerEditorViewListeners } from '../editor/editor-view.js';
import { wireExportMenu } from '../export/export-menu.js';
import { wireTabs } from '../documents/tabs.js';
import { loadFileBlob, loadFileByPath, wireFileInput, wireFileOpenListener } from '../documents/file-commands.js';
import { wireRecentsMenu } from '../documents/recents.js';
import { wireDragAndDrop } from '../documents/drag-drop.js';
import { wirePreviewLinks } from '../documents/preview-links.js';
import { wireDiskChanges } from '../documents/disk-changes.js';
import { wireOpenDocumentsReport, wireWindowClose } from '../documents/open-documents.js';
import { wireRecoveryCopies } from '../documents/recovery-copies.js';

/** The shell's listeners, in the order that fixes their call order. */
export function registerShellListeners() {
  // `#editor` becomes the editing surface before anything reads it.
  defineEditorElement();
  subscribe('theme', applyTheme);
  subscribe('viewMode', applyViewMode);
  subscribe('showToc', applyTocVisibility);
  subscribe('fileName', refreshTitle);
  subscribe('isDirty', refreshTitle);
  subscribe('wordCount', refreshStatusBar);
  subscribe('charCount', refreshStatusBar);
  subscribe('lineCount', refreshStatusBar);
  subscribe('readingTime', refreshStatusBar);
  subscribe(['cursorLine', 'cursorCol'], refreshStatusBar);
  window.addEventListener('i18n-updated', () => {
    refreshStatusBar();
    showLocaleCode(getLocale());
  });
  subscribe('locale', (locale) => {
    if (getLocale() !== locale) setLocale(locale);
    showLocaleCode(locale);
  });
  registerEditorViewListeners();
}

/** Runs once per page load. */
export function startInterface() {
  const state = getState();
  applyTheme(state.theme);
  applyViewMode(state.viewMode);
  applyTocVisibility(state.showToc);
  applyFontSize(state.fontSize);
  applyShowLineNumbers(state.showLineNumbers);
  applyWordWrap(state.wordWrap);

  const editor = document.getElementById('editor');
  wireToolbar(editor);
  editor.addEventListener('input', onEditorInput);
  editor.addEventListener('click', updateCursorPosition);
  editor.addEventListener('keyup', updateCursorPosition);
  initPreview();
  initToc();
  wireDivider();
  initFindPanel({ highlight: highlightInPreview, clear: clearPreviewHighlights });
  wireKeyBindings(editor, document.getElementById('search-input'));
  wireExportMenu();
  wireDragAndDrop(loadFileBlob);
  wireShortcutsOverlay();
  wireOpenDocumentsReport();
  wireDiskChanges();
  if (wireTabs()) {
    wirePreviewLinks(previewContent(), { openPath: loadFileByPath, scrollTo: scrollPreviewTo });
    wireWindowClose();
    wireRecoveryCopies();
  }
  wireFileInput();
  wireFileOpenListener();
  wireRecentsMenu(loadFileByPath);
  applyTranslations();

  showLocaleCode(getLocale());
  refreshStatusBar();
  refreshTitle();
}

/** Starts the interface once the document is parsed: now, or when it has loaded. */
export function startWhenParsed() {
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', startInterface, { once: true });
  } else {
    startInterface();
  }
}
