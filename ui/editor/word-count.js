// A document's word count, kept in its editor state and brought up to date
// edit by edit: an edit counts again only the lines it touches, so the status
// bar of a 10 MB document costs a few lines per key, not the whole text.
// The state keeps the text it started from and the change in words since; the
// words of that first text are counted once, when first asked for, so opening
// a document does not wait for them.
import { StateField } from '@codemirror/state';
import { countWords, statsWithWords } from './stats.js';

// Words of the texts documents started from, counted once each.
const wordsOfOrigin = new WeakMap();

/** The lines touched by a change, in the text before it and after it. */
function touchedLines(transaction) {
  let fromA = Infinity;
  let toA = 0;
  let fromB = Infinity;
  let toB = 0;
  transaction.changes.iterChangedRanges((changeFromA, changeToA, changeFromB, changeToB) => {
    fromA = Math.min(fromA, changeFromA);
    toA = Math.max(toA, changeToA);
    fromB = Math.min(fromB, changeFromB);
    toB = Math.max(toB, changeToB);
  });
  const before = transaction.startState.doc;
  const after = transaction.state.doc;
  return {
    before: before.sliceString(before.lineAt(fromA).from, before.lineAt(toA).to),
    after: after.sliceString(after.lineAt(fromB).from, after.lineAt(toB).to),
  };
}

export const wordCountField = StateField.define({
  create: (state) => ({ origin: state.doc, change: 0 }),
  update(count, transaction) {
    if (!transaction.docChanged) return count;
    // Lines end at line feeds, which separate words: the count of the rest stays.
    const { before, after } = touchedLines(transaction);
    return { origin: count.origin, change: count.change - countWords(before) + countWords(after) };
  },
});

/**
 * The statistics of a state's document (see stats.js). `text` is the text of
 * the document the state started from, when the caller has it at hand.
 */
export function documentStats(state, text = null) {
  const { origin, change } = state.field(wordCountField);
  let words = wordsOfOrigin.get(origin);
  if (words === undefined) {
    words = countWords(text !== null && origin === state.doc ? text : origin.toString());
    wordsOfOrigin.set(origin, words);
  }
  const { doc } = state;
  return statsWithWords(words + change, doc.length, doc.length === 0 ? 0 : doc.lines);
}
