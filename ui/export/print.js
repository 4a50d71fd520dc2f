// PDF export: the page prints itself, and the print stylesheet reduces it to
// the rendered document. The system's print dialog offers the PDF destination.
import { getState, setState } from '../core/store.js';

// Time for the preview pane to be laid out again before printing starts.
export const PRINT_LAYOUT_DELAY_MS = 100;

/** Prints the preview; from the editor-only view, through the split view and back. */
export function exportPdf() {
  const viewMode = getState().viewMode;
  if (viewMode === 'preview' || viewMode === 'split') {
    window.print();
    return;
  }
  setState({ viewMode: 'split' });
  setTimeout(() => {
    const restoreView = () => {
      window.removeEventListener('afterprint', restoreView);
      setState({ viewMode });
    };
    window.addEventListener('afterprint', restoreView);
    window.print();
  }, PRINT_LAYOUT_DELAY_MS);
}
