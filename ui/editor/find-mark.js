// The find panel's current match, marked in the editor so that it shows while the
// find field keeps the focus (an unfocused editor's selection is faint).
import { StateEffect, StateField } from '@codemirror/state';
import { Decoration, EditorView } from '@codemirror/view';

/** `{ start, end }` marks that range; null removes the mark. */
export const setFindMark = StateEffect.define();

const currentMatch = Decoration.mark({ class: 'cm-find-current' });

export const findMarkField = StateField.define({
  create: () => Decoration.none,
  update(marks, transaction) {
    let next = marks.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(setFindMark)) continue;
      const match = effect.value;
      next = match && match.end > match.start ? Decoration.set([currentMatch.range(match.start, match.end)]) : Decoration.none;
    }
    return next;
  },
  provide: (field) => EditorView.decorations.from(field),
});
