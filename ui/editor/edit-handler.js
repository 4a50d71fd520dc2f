// Turns edits into state: the text and the dirty flag at once, the statistics
// once typing pauses.
import { setState } from '../core/store.js';
import { computeStats } from './stats.js';

export const STATS_DELAY_MS = 100;

let statsTimer = null;
// True while a tab's document is being put into the editor: that is no edit.
let loadingDocument = () => false;

export function setDocumentLoadingCheck(check) {
  loadingDocument = check;
}

/** "input" listener of the editor. */
export function onEditorInput(event) {
  const text = event.currentTarget.value;
  setState(loadingDocument() ? { content: text } : { content: text, isDirty: true });
  clearTimeout(statsTimer);
  // The timer keeps the text it was started with: it describes exactly that edit.
  statsTimer = setTimeout(() => {
    statsTimer = null;
    setState(computeStats(text));
  }, STATS_DELAY_MS);
}
