// One document's editor state: text, selection and undo history, kept apart from
// the view so that each open document has its own. No DOM here: runs in Node.
import { Compartment, EditorSelection, EditorState, Text } from '@codemirror/state';
import { history, isolateHistory } from '@codemirror/commands';
import { wordCountField } from './word-count.js';

// Settings that belong to the editor rather than to a document; every document
// shown gets the current ones.
export const lineNumbersSlot = new Compartment();
export const wrapSlot = new Compartment();
export const placeholderSlot = new Compartment();

// What the view adds to every state (gutter, wrapping, drawing); set by the surface.
let viewExtensions = () => [];

export function useViewExtensions(make) {
  viewExtensions = make;
}

/** A fresh state for `text` (a string or the editor's Text): caret at the start, empty history. */
export function createDocumentState(text) {
  return EditorState.create({ doc: text, extensions: [history(), wordCountField, viewExtensions()] });
}

/**
 * A document as the tab list keeps it: the editor state with its history, and
 * where it was scrolled. Immutable: a snapshot does not follow later edits.
 */
export class EditorDocument {
  constructor(state, scroll = null, scrollTop = 0, text = null) {
    this.state = state;
    this.scroll = scroll;
    this.scrollTop = scrollTop;
    // The text as a string when it is known already: joining the lines again is slow.
    this.knownText = text;
  }

  get text() {
    this.knownText ??= this.state.doc.toString();
    return this.knownText;
  }

  get selectionStart() {
    return this.state.selection.main.from;
  }

  get selectionEnd() {
    return this.state.selection.main.to;
  }
}

// The editor's own rule for line breaks, the one it splits a text given whole with.
const LINE_BREAK = /\r\n?|\n/;

/**
 * Builds a document from its text in parts, as they arrive: each part's lines are made at once,
 * so that little is left to do when the last part comes. Parts may be cut anywhere, even
 * between the "\r" and "\n" of one line break.
 */
export class EditorDocumentBuilder {
  #doc = Text.empty;
  // A part that ends with "\r" may end a line break the next part finishes.
  #heldReturn = false;
  #sawReturn = false;

  add(part) {
    let text = this.#heldReturn ? `\r${part}` : String(part);
    this.#heldReturn = text.endsWith('\r');
    if (this.#heldReturn) text = text.slice(0, -1);
    const returns = this.#heldReturn || text.includes('\r');
    this.#sawReturn ||= returns;
    // Splitting at one character takes a half to a third of the time splitting at a pattern does.
    this.#doc = this.#doc.append(Text.of(returns ? text.split(LINE_BREAK) : text.split('\n')));
  }

  /** The document of the parts added, whose whole text is `text`. */
  finish(text) {
    if (this.#heldReturn) this.#doc = this.#doc.append(Text.of(['', '']));
    this.#heldReturn = false;
    // The editor keeps line feeds only: a text with carriage returns reads back otherwise.
    return new EditorDocument(createDocumentState(this.#doc), null, 0, this.#sawReturn ? null : text);
  }
}

export function createEditorDocument(text) {
  const value = String(text ?? '');
  const builder = new EditorDocumentBuilder();
  builder.add(value);
  return builder.finish(value);
}

const clamp = (offset, length) => Math.max(0, Math.min(length, Math.trunc(Number(offset)) || 0));

/** A text field's selection rule: a start past the end collapses to the end. */
export function fieldSelection(start, end, length) {
  const to = clamp(end, length);
  return EditorSelection.single(Math.min(clamp(start, length), to), to);
}

/**
 * The transaction of one edit (see edits.js): one undo step of its own, never
 * merged with the typing before or after it.
 */
export function editTransaction(state, edit) {
  const length = state.doc.length - (edit.to - edit.from) + edit.insert.length;
  return {
    changes: { from: edit.from, to: edit.to, insert: edit.insert },
    selection: fieldSelection(edit.selectionStart, edit.selectionEnd, length),
    annotations: isolateHistory.of('full'),
    userEvent: 'input.format',
    scrollIntoView: true,
  };
}
