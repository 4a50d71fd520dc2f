// The editor's text-field interface over a bare editor state, for running the
// commands and keys in Node: the same edits and transactions as the page's
// surface, without a view.
import { undo, redo } from '@codemirror/commands';
import { createDocumentState, editTransaction, fieldSelection } from '../../ui/editor/editor-document.js';
import { formatState, parseState } from '../browser/editor-cases.js';

export class StateEditor {
  /** `marked` in the caret notation ("ab|c", "a‹bc›"). */
  constructor(marked) {
    const { text, start, end } = parseState(marked);
    this.state = createDocumentState(text).update({ selection: fieldSelection(start, end, text.length) }).state;
    // What commands that take a view use: the state and a dispatch.
    this.view = {
      state: null,
      dispatch: (transaction) => this.#take(transaction),
    };
    this.#sync();
  }

  #take(transaction) {
    this.state = transaction.state;
    this.#sync();
  }

  #sync() {
    this.view.state = this.state;
  }

  /** Applies a transaction spec (typing, deleting) as the view would. */
  dispatch(spec) {
    this.#take(this.state.update(spec));
  }

  get value() {
    return this.state.doc.toString();
  }

  get selectionStart() {
    return this.state.selection.main.from;
  }

  get selectionEnd() {
    return this.state.selection.main.to;
  }

  lineStartAt(offset) {
    return this.state.doc.lineAt(offset).from;
  }

  textBetween(from, to) {
    return this.state.doc.sliceString(from, to);
  }

  applyEdit(edit) {
    this.dispatch(editTransaction(this.state, edit));
  }

  undo() {
    return undo(this.view);
  }

  redo() {
    return redo(this.view);
  }

  /** The text and selection in the caret notation. */
  toString() {
    return formatState({ text: this.value, start: this.selectionStart, end: this.selectionEnd });
  }
}

