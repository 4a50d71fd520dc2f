// The toolbar's export menu: the four formats, drawn afresh in the current
// language every time it opens.
import { translate } from '../core/i18n.js';
import { showToast } from '../core/toast.js';
import { escapeHtml } from '../core/escape-html.js';
import { failureText } from '../core/failure-text.js';
import { exportDocx, exportHtml, exportPlainText } from './file-exports.js';
import { exportPdf } from './print.js';
import { preloadWordPackager } from './word-packager.js';

export const exportFormats = Object.freeze([
  { id: 'txt', labelKey: 'export.txt', ext: '.txt', run: exportPlainText },
  { id: 'html', labelKey: 'export.html', ext: '.html', run: exportHtml },
  { id: 'docx', labelKey: 'export.docx', ext: '.docx', run: exportDocx },
  { id: 'pdf', labelKey: 'export.pdf', ext: '.pdf', run: exportPdf },
].map(Object.freeze));

function menuItems() {
  return exportFormats
    .map(
      ({ id, labelKey, ext }) =>
        `<button type="button" role="menuitem" class="export-item" data-format="${escapeHtml(id)}">` +
        `<span class="export-item-label">${escapeHtml(translate(labelKey))}</span>` +
        `<span class="export-item-ext">${escapeHtml(ext)}</span></button>`,
    )
    .join('');
}

/** Runs one export; whatever fails before the save path reports itself is reported here. */
export async function runExport(format) {
  try {
    await format.run();
  } catch (failure) {
    console.error('Export failed:', failure);
    showToast(`${translate('export.error')} ${failureText(failure)}`, 'error');
  }
}

export function wireExportMenu() {
  const toggle = document.getElementById('export-toggle');
  const menu = document.getElementById('export-dropdown');
  if (!toggle || !menu) return;

  const isOpen = () => !menu.classList.contains('hidden');
  const open = () => {
    menu.innerHTML = menuItems();
    menu.classList.remove('hidden');
    toggle.classList.add('active');
    toggle.setAttribute('aria-expanded', 'true');
  };
  const close = () => {
    menu.classList.add('hidden');
    toggle.classList.remove('active');
    toggle.setAttribute('aria-expanded', 'false');
  };

  // Kept from the toolbar's dispatcher and from the outside-click rule below.
  toggle.addEventListener('click', (event) => {
    event.stopPropagation();
    if (isOpen()) close();
    else open();
  });
  menu.addEventListener('click', (event) => {
    const item = event.target.closest?.('.export-item');
    const format = exportFormats.find((entry) => entry.id === item?.dataset.format);
    if (!format) return;
    close();
    // Printing blocks the page while its dialog is open: let the closed menu paint first.
    requestAnimationFrame(() => setTimeout(() => runExport(format)));
  });
  document.addEventListener('click', (event) => {
    if (isOpen() && !menu.contains(event.target) && !toggle.contains(event.target)) close();
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && isOpen()) close();
  });
  preloadWordPackager();
}
