// Turns edits into state: the dirty flag at once; the text and its statistics
// once typing pauses. Reading the whole text costs tens of milliseconds in a
// 10 MB document, too much for every key; the words are counted edit by edit.
import { setState } from '../core/store.js';
import { documentStats } from './word-count.js';

export const STATS_DELAY_MS = 100;

let statsTimer = null;
// True while a tab's document is being put into the editor: that is no edit.
let loadingDocument = () => false;

export function setDocumentLoadingCheck(check) {
  loadingDocument = check;
}

/** "input" listener of the editor. */
export function onEditorInput(event) {
  const field = event.currentTarget;
  // A loaded document's text is at hand already (no joining of lines).
  setState(loadingDocument() ? { content: field.value } : { isDirty: true });
  clearTimeout(statsTimer);
  statsTimer = setTimeout(() => {
    statsTimer = null;
    const text = field.value;
    setState({ content: text, ...documentStats(field.view.state, text) });
  }, STATS_DELAY_MS);
}
