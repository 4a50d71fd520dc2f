// Backspace and Delete as in a text field: the selection, or one character (a whole grapheme
// cluster, an emoji with its variation selector) before or after the caret, or the line break at
// a line's end. Ours rather than the editor package's, whose versions also serve its indentation
// rules and bring its syntax-tree code into the start-up bundle (about 35 KB).
import { EditorSelection, findClusterBreak } from '@codemirror/state';
import { EditorView } from '@codemirror/view';

const VARIATION_SELECTOR = /[\ufe00-\ufe0f]/;

/** Where deleting one character from the caret at `pos` stops. */
function characterTarget(state, pos, forward) {
  const line = state.doc.lineAt(pos);
  let target = findClusterBreak(line.text, pos - line.from, forward, forward) + line.from;
  if (target === pos && line.number !== (forward ? state.doc.lines : 1)) {
    target += forward ? 1 : -1;
  } else if (!forward && VARIATION_SELECTOR.test(line.text.slice(target - line.from, pos - line.from))) {
    target = findClusterBreak(line.text, target - line.from, false, false) + line.from;
  }
  return target;
}

function deleteCharacter(target, forward) {
  const { state } = target;
  if (state.readOnly) return false;
  let event = 'delete.selection';
  const spec = state.changeByRange((range) => {
    let { from, to } = range;
    if (from === to) {
      const towards = characterTarget(state, from, forward);
      if (towards !== from) event = towards < from ? 'delete.backward' : 'delete.forward';
      from = Math.min(from, towards);
      to = Math.max(to, towards);
    }
    if (from === to) return { range };
    return { changes: { from, to }, range: EditorSelection.cursor(from, from < range.head ? -1 : 1) };
  });
  if (spec.changes.empty) return false;
  const announce = event === 'delete.selection' ? EditorView.announce.of(state.phrase('Selection deleted')) : undefined;
  target.dispatch(state.update(spec, { scrollIntoView: true, userEvent: event, effects: announce }));
  return true;
}

/** Backspace: deletes the selection, or the character before the caret. */
export const deleteCharacterBackward = (target) => deleteCharacter(target, false);

/** Delete: deletes the selection, or the character after the caret. */
export const deleteCharacterForward = (target) => deleteCharacter(target, true);
