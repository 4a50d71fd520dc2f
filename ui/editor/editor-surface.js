// The editing surface: `#editor` hosts a virtualised editor view and keeps the
// small interface of a text field (value, selection, focus, scrolling and an
// "input" event after every change of the text), so that everything around it
// reads it like the text area it replaces. A text area lays out its whole text
// again after every key: 1 s and more per key at 1 MB in WebKitGTK.
import { EditorSelection } from '@codemirror/state';
import { EditorView, drawSelection, keymap, lineNumbers, placeholder } from '@codemirror/view';
import {
  cursorCharLeft,
  cursorCharRight,
  cursorDocEnd,
  cursorDocStart,
  cursorGroupLeft,
  cursorGroupRight,
  cursorLineBoundaryBackward,
  cursorLineBoundaryForward,
  cursorLineDown,
  cursorLineUp,
  cursorPageDown,
  cursorPageUp,
  deleteGroupBackward,
  deleteGroupForward,
  redo,
  selectAll,
  selectCharLeft,
  selectCharRight,
  selectDocEnd,
  selectDocStart,
  selectGroupLeft,
  selectGroupRight,
  selectLineBoundaryBackward,
  selectLineBoundaryForward,
  selectLineDown,
  selectLineUp,
  selectPageDown,
  selectPageUp,
  undo,
} from '@codemirror/commands';
import { deleteCharacterBackward, deleteCharacterForward } from './character-deletion.js';
import {
  EditorDocument,
  createEditorDocument,
  editTransaction,
  fieldSelection,
  lineNumbersSlot,
  placeholderSlot,
  useViewExtensions,
  wrapSlot,
} from './editor-document.js';
import { findMarkField, setFindMark } from './find-mark.js';
import { setStateKeepingLineSizes } from './measured-state-swap.js';
import { UNCHANGED, joinChanges } from '../core/text-change.js';

export { createEditorDocument, EditorDocument };

// Up to this much text changed since the base text is read from the editor's lines
// when the text is read (see #textOfDoc); past it the text is made anew.
const SPAN_FROM_LINES = 64 * 1024;

// Display settings shared by every document shown.
const display = { lineNumbers: true, wrap: true, placeholder: '' };

const lineNumbersFor = (show) => (show ? lineNumbers() : []);
const wrapFor = (wrap) => (wrap ? EditorView.lineWrapping : []);
const placeholderFor = (text) => (text ? placeholder(text) : []);

// Caret movement and deletion that know the whole text, not just the rows drawn
// (PageDown, Ctrl+End, Ctrl+A): the editor's standard keys of Windows and Linux. Enter is ours
// (list continuation), and so are Backspace and Delete, which delete one character, as in a text
// field.
const movementKeys = keymap.of([
  { key: 'ArrowLeft', run: cursorCharLeft, shift: selectCharLeft, preventDefault: true },
  { key: 'Mod-ArrowLeft', run: cursorGroupLeft, shift: selectGroupLeft, preventDefault: true },
  { key: 'ArrowRight', run: cursorCharRight, shift: selectCharRight, preventDefault: true },
  { key: 'Mod-ArrowRight', run: cursorGroupRight, shift: selectGroupRight, preventDefault: true },
  { key: 'ArrowUp', run: cursorLineUp, shift: selectLineUp, preventDefault: true },
  { key: 'ArrowDown', run: cursorLineDown, shift: selectLineDown, preventDefault: true },
  { key: 'PageUp', run: cursorPageUp, shift: selectPageUp },
  { key: 'PageDown', run: cursorPageDown, shift: selectPageDown },
  { key: 'Home', run: cursorLineBoundaryBackward, shift: selectLineBoundaryBackward, preventDefault: true },
  { key: 'Mod-Home', run: cursorDocStart, shift: selectDocStart },
  { key: 'End', run: cursorLineBoundaryForward, shift: selectLineBoundaryForward, preventDefault: true },
  { key: 'Mod-End', run: cursorDocEnd, shift: selectDocEnd },
  { key: 'Mod-a', run: selectAll },
  { key: 'Backspace', run: deleteCharacterBackward, shift: deleteCharacterBackward },
  { key: 'Delete', run: deleteCharacterForward, preventDefault: true },
  { key: 'Mod-Backspace', run: deleteGroupBackward, preventDefault: true },
  { key: 'Mod-Delete', run: deleteGroupForward, preventDefault: true },
]);

// The editor writes its selection into the page only while it has the focus. A selection set
// without it (a document shown, a caret restored after a click on the toolbar) leaves the page's
// one behind, and the editor would take that stale one back when the focus returns: dropped, the
// editor's own is drawn instead.
function dropStalePageSelection(view) {
  if (view.hasFocus) return;
  const selection = document.getSelection();
  if (selection?.rangeCount && view.contentDOM.contains(selection.anchorNode)) selection.removeAllRanges();
}

const keepPageSelectionFresh = EditorView.updateListener.of((update) => {
  if (update.selectionSet) dropStalePageSelection(update.view);
});

useViewExtensions(() => [
  movementKeys,
  keepPageSelectionFresh,
  lineNumbersSlot.of(lineNumbersFor(display.lineNumbers)),
  wrapSlot.of(wrapFor(display.wrap)),
  placeholderSlot.of(placeholderFor(display.placeholder)),
  drawSelection(),
  findMarkField,
  EditorView.contentAttributes.of({ spellcheck: 'false', autocorrect: 'off', autocapitalize: 'off' }),
]);

function displayEffects() {
  return [
    lineNumbersSlot.reconfigure(lineNumbersFor(display.lineNumbers)),
    wrapSlot.reconfigure(wrapFor(display.wrap)),
    placeholderSlot.reconfigure(placeholderFor(display.placeholder)),
  ];
}

// The text area's input types for the editor's kinds of change.
const INPUT_TYPES = [
  ['input.type', 'insertText'],
  ['input.paste', 'insertFromPaste'],
  ['input.drop', 'insertFromDrop'],
  ['delete.backward', 'deleteContentBackward'],
  ['delete.forward', 'deleteContentForward'],
  ['delete.cut', 'deleteByCut'],
  ['move.drop', 'insertFromDrop'],
  ['undo', 'historyUndo'],
  ['redo', 'historyRedo'],
];

function inputTypeOf(transaction) {
  for (const [event, type] of INPUT_TYPES) if (transaction.isUserEvent(event)) return type;
  return 'insertText';
}

export class EditorSurface extends HTMLElement {
  static observedAttributes = ['placeholder'];

  #view = null;
  // A document shown before the view was built: the view starts with it.
  #waiting = null;
  // The text of the last document read, so that reading `value` again is free.
  #text = '';
  #textOf = null;
  // Where the text changed since takeChange() was last called.
  #changeSinceTaken = null;
  // The text of a document read before, and the edits made since it up to `#pendingDoc`.
  #base = '';
  #baseDoc = null;
  #pending = null;
  #pendingDoc = null;
  #atTop = null;
  // The document last shown, until the view scrolls: the view takes it to its place
  // when it next measures, and not at all while hidden, so until then the page's
  // offsets may still be those of the document before.
  #notYetScrolled = null;

  get view() {
    if (!this.#view) this.#createView();
    return this.#view;
  }

  #createView() {
    this.#view = new EditorView({
      state: createEditorDocument('').state,
      // Listeners run after the view has taken the change, so they may read the
      // text and set the selection from their "input" handler.
      dispatchTransactions: (transactions, view) => {
        this.#followText(transactions);
        this.#noteChanges(transactions);
        view.update(transactions);
        const changed = transactions.findLast((tr) => tr.docChanged);
        if (changed) this.#announceInput(inputTypeOf(changed), changed);
      },
    });
    // Where a new document starts, applied when the view next measures: setting the
    // offsets at once would lay its text out an extra time (40 ms for a long line).
    // Taken before the view is in the page, which then has no layout to bring up to date.
    this.#atTop = this.#view.scrollSnapshot();
    this.append(this.#view.dom);
    // A scroll event does not bubble out of the scrolling box: pass it on.
    this.#view.scrollDOM.addEventListener(
      'scroll',
      () => {
        this.#notYetScrolled = null;
        this.dispatchEvent(new Event('scroll'));
      },
      { passive: true },
    );
    // Focus given to the element itself (by a script, or a focus restored) goes on
    // to the editable text inside.
    this.tabIndex = -1;
    this.addEventListener('focus', () => this.#view.focus());
    // The editable element's own "input" events describe its DOM, not our text: the
    // element raises its own after every change instead.
    this.addEventListener('input', (event) => event.target !== this && event.stopPropagation(), true);
    if (this.#waiting) this.#putInView(this.#waiting);
    this.#waiting = null;
  }

  /** The state of the document shown, in the view or waiting for it; null before any. */
  get #state() {
    return this.#view?.state ?? this.#waiting?.state ?? null;
  }

  // Collects the edits made since the base text, to apply when the text is read next:
  // joining the editor's lines anew costs over 10 ms a megabyte in JavaScriptCore.
  // Applying them only then spares typing a copy of a large text per key.
  #followText(transactions) {
    for (const transaction of transactions) {
      if (!transaction.docChanged) continue;
      const known = this.#pending ? this.#pendingDoc : this.#baseDoc;
      if (transaction.startState.doc !== known) {
        this.#pending = null;
        this.#pendingDoc = null;
        continue;
      }
      this.#pending = this.#pending ? this.#pending.compose(transaction.changes) : transaction.changes;
      this.#pendingDoc = transaction.newDoc;
    }
  }

  #noteChanges(transactions) {
    for (const { changes, startState } of transactions) {
      if (changes.empty) continue;
      let from = Infinity;
      let lastTo = 0;
      changes.iterChangedRanges((fromA, toA) => {
        from = Math.min(from, fromA);
        lastTo = Math.max(lastTo, toA);
      });
      this.#changeSinceTaken = joinChanges(this.#changeSinceTaken, { from, after: startState.doc.length - lastTo });
    }
  }

  /**
   * Where the text changed since the last call (see core/text-change.js); null
   * when a new document was shown meanwhile.
   */
  takeChange() {
    const change = this.#changeSinceTaken;
    this.#changeSinceTaken = UNCHANGED;
    return change;
  }

  // The text around the edits since the base is sliced from the base, which costs nothing
  // once the base is one flat string; only the span they changed comes from the editor's
  // lines. Slicing the text last read instead would have the engine copy it whole first
  // (30 to 85 ms at 10 MB), after every pause in typing. Edits far apart make the text
  // from the base and their insertions, and it becomes the base.
  #textOfDoc(doc) {
    if (doc === this.#textOf) return this.#text;
    let text;
    if (doc === this.#baseDoc) {
      text = this.#base;
    } else if (this.#pending && doc === this.#pendingDoc) {
      text = this.#withPendingEdits(doc);
    } else {
      text = doc.toString();
      this.#rebase(text, doc);
    }
    this.#text = text;
    this.#textOf = doc;
    return text;
  }

  #withPendingEdits(doc) {
    const base = this.#base;
    let from = Infinity;
    let lastTo = 0;
    this.#pending.iterChangedRanges((fromA, toA) => {
      from = Math.min(from, fromA);
      lastTo = Math.max(lastTo, toA);
    });
    // Edits undone before the text was read leave it as it was.
    if (from === Infinity) return base;
    const after = base.length - lastTo;
    if (doc.length - after - from <= SPAN_FROM_LINES) {
      return base.slice(0, from) + doc.sliceString(from, doc.length - after) + base.slice(lastTo);
    }
    let text = '';
    let kept = 0;
    this.#pending.iterChanges((fromA, toA, fromB, toB, inserted) => {
      text += base.slice(kept, fromA) + inserted.toString();
      kept = toA;
    });
    text += base.slice(kept);
    this.#rebase(text, doc);
    return text;
  }

  #rebase(text, doc) {
    this.#base = text;
    this.#baseDoc = doc;
    this.#pending = null;
    this.#pendingDoc = null;
  }

  #announceInput(inputType, transaction = null) {
    let data = null;
    if (transaction && inputType === 'insertText') {
      transaction.changes.iterChanges((from, to, fromB, toB, inserted) => {
        data = inserted.toString();
      });
    }
    this.dispatchEvent(new InputEvent('input', { bubbles: true, inputType, data }));
  }

  // The view is built when first needed, or just after the page's first frame: an
  // empty editor has nothing to show sooner, and start-up reaches its first preview
  // without waiting for it.
  connectedCallback() {
    if (!this.#view) requestAnimationFrame(() => setTimeout(() => this.view, 0));
  }

  attributeChangedCallback(name, old, text) {
    if (name !== 'placeholder' || display.placeholder === (text ?? '')) return;
    display.placeholder = text ?? '';
    this.#reconfigure();
  }

  #reconfigure() {
    // A view built later starts with the current settings anyway.
    this.#view?.dispatch({ effects: displayEffects() });
  }

  get placeholder() {
    return this.getAttribute('placeholder') ?? '';
  }

  set placeholder(text) {
    this.setAttribute('placeholder', text);
  }

  get value() {
    return this.#state ? this.#textOfDoc(this.#state.doc) : '';
  }

  /** A new document: fresh history, caret at the start, scrolled to the top. */
  set value(text) {
    this.showDocument(createEditorDocument(text));
  }

  get selectionStart() {
    return this.#state?.selection.main.from ?? 0;
  }

  get selectionEnd() {
    return this.#state?.selection.main.to ?? 0;
  }

  setSelectionRange(start, end) {
    this.view.dispatch({ selection: fieldSelection(start, end, this.view.state.doc.length) });
  }

  select() {
    this.view.dispatch({ selection: EditorSelection.single(0, this.view.state.doc.length) });
  }

  focus(options) {
    this.view.contentDOM.focus(options);
  }

  blur() {
    this.view.contentDOM.blur();
  }

  get scrollTop() {
    return this.view.scrollDOM.scrollTop;
  }

  set scrollTop(top) {
    this.#notYetScrolled = null;
    this.view.scrollDOM.scrollTop = top;
  }

  get scrollLeft() {
    return this.view.scrollDOM.scrollLeft;
  }

  set scrollLeft(left) {
    this.#notYetScrolled = null;
    this.view.scrollDOM.scrollLeft = left;
  }

  get scrollHeight() {
    return this.view.scrollDOM.scrollHeight;
  }

  get clientHeight() {
    return this.view.scrollDOM.clientHeight;
  }

  get clientWidth() {
    return this.view.scrollDOM.clientWidth;
  }

  /** The live document: text, selection, history and scroll position. */
  currentDocument() {
    const view = this.view;
    const text = this.#textOf === view.state.doc ? this.#text : null;
    const shown = this.#notYetScrolled;
    if (shown) return new EditorDocument(view.state, shown.scroll ?? this.#atTop, shown.scroll ? shown.scrollTop : 0, text);
    return new EditorDocument(view.state, view.scrollSnapshot(), view.scrollDOM.scrollTop, text);
  }

  /**
   * Shows `doc` with its own history, selection and scroll position, then raises
   * "input". Before the view is built (the first tab at start-up), the view takes
   * it when it is: building it then would hold back the window's first frame.
   */
  showDocument(doc) {
    if (doc.knownText !== null) {
      this.#text = doc.knownText;
      this.#textOf = doc.state.doc;
      this.#rebase(doc.knownText, doc.state.doc);
    }
    this.#changeSinceTaken = null;
    if (this.#view) this.#putInView(doc);
    else this.#waiting = doc;
    this.#announceInput('insertReplacementText');
  }

  #putInView(doc) {
    const view = this.#view;
    setStateKeepingLineSizes(view, doc.state.update({ effects: displayEffects() }).state);
    dropStalePageSelection(view);
    view.dispatch({ effects: doc.scroll ?? this.#atTop });
    this.#notYetScrolled = doc;
  }

  /** Applies one edit (see edits.js) as one undo step; raises "input". */
  applyEdit(edit) {
    this.view.dispatch(editTransaction(this.view.state, edit));
  }

  /** Offset of the start of the line holding `offset`. */
  lineStartAt(offset) {
    return this.view.state.doc.lineAt(offset).from;
  }

  /** Line number (from 1) of the line holding `offset`. */
  lineNumberAt(offset) {
    return this.view.state.doc.lineAt(offset).number;
  }

  textBetween(from, to) {
    return this.view.state.doc.sliceString(from, to);
  }

  undo() {
    return undo(this.view);
  }

  redo() {
    return redo(this.view);
  }

  setLineNumbers(show) {
    display.lineNumbers = Boolean(show);
    this.#reconfigure();
  }

  setWordWrap(wrap) {
    display.wrap = Boolean(wrap);
    this.#reconfigure();
  }

  /** Measures again after a change of font or size that the view cannot see. */
  refreshLayout() {
    this.#view?.requestMeasure();
  }

  /**
   * Marks the find panel's current match (null clears it) and brings it into view
   * when it is not well inside: its row a third down, and sideways when lines do not wrap.
   */
  showFindMatch(match, { topMargin = 0, bottomMargin = 0 } = {}) {
    const view = this.view;
    if (!match) {
      view.dispatch({ effects: setFindMark.of(null) });
      return;
    }
    const range = EditorSelection.range(match.start, match.end);
    const effects = [setFindMark.of(match)];
    if (!this.#comfortablyVisible(match, topMargin, bottomMargin)) {
      effects.push(EditorView.scrollIntoView(range, { y: 'start', yMargin: view.scrollDOM.clientHeight / 3, x: 'nearest', xMargin: 40 }));
    }
    view.dispatch({ selection: range, effects });
  }

  #comfortablyVisible(match, topMargin, bottomMargin) {
    const view = this.view;
    const start = view.coordsAtPos(match.start);
    const end = view.coordsAtPos(match.end, -1);
    if (!start || !end) return false;
    const box = view.scrollDOM.getBoundingClientRect();
    const gutter = view.dom.querySelector('.cm-gutters')?.getBoundingClientRect().width ?? 0;
    return (
      start.top >= box.top + topMargin &&
      start.bottom <= box.bottom - bottomMargin &&
      start.left >= box.left + gutter &&
      end.right <= box.right
    );
  }
}

/** Makes `<scrivlet-editor>` elements editors (the page's `#editor` is one). */
export function defineEditorElement() {
  if (!customElements.get('scrivlet-editor')) customElements.define('scrivlet-editor', EditorSurface);
}
