// The three exports that write a file: each converts the editor's current text
// (or takes the preview's conversion of that same text) and hands the result to
// the one save path. The converters load on first use,
// so start-up does not pay for them.
import { lastConversionOf } from '../render/render-service.js';
import { saveExport } from './save-export.js';
import { exportBaseName } from './naming.js';
import { loadWordPackager } from './word-packager.js';

// One inch on every side, in twips.
const WORD_PAGE_OPTIONS = Object.freeze({
  orientation: 'portrait',
  margins: Object.freeze({ top: 1440, right: 1440, bottom: 1440, left: 1440 }),
});

export const MISSING_PACKAGER_MESSAGE =
  'El empaquetador de Word no está disponible: comprueba que su script (vendor/html-docx.js) se carga correctamente.';

/** The active document's current text, saved or not. */
function editorText() {
  return document.getElementById('editor')?.value ?? '';
}

export async function exportPlainText() {
  const text = editorText();
  const { markdownToPlainText } = await import('./plain-text.js');
  await saveExport(
    markdownToPlainText(text), `${exportBaseName()}.txt`, '.txt', 'Plain text', 'text/plain;charset=utf-8',
  );
}

export async function exportHtml() {
  const text = editorText();
  const { htmlExportPage } = await import('./html-page.js');
  await saveExport(htmlExportPage(text, lastConversionOf(text) ?? undefined), `${exportBaseName()}.html`, '.html', 'HTML page', 'text/html;charset=utf-8');
}

export async function exportDocx() {
  const text = editorText();
  const { WORD_MIME_TYPE, wordExportHtml } = await import('./word-html.js');
  const html = wordExportHtml(text, lastConversionOf(text) ?? undefined);
  // A failed load is reported below as the missing packager.
  await loadWordPackager().catch((failure) => console.error('Word packager:', failure));
  const packager = globalThis.WordPackager;
  if (typeof packager?.asBlob !== 'function') throw new Error(MISSING_PACKAGER_MESSAGE);
  const pack = await packager.asBlob(html, WORD_PAGE_OPTIONS);
  await saveExport(pack, `${exportBaseName()}.docx`, '.docx', 'Microsoft Word', WORD_MIME_TYPE, true);
}
