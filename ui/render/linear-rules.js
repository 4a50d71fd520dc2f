// The converter's rules read in time proportional to what they match, in the
// page's engine too. JavaScriptCore tries a pattern anchored with "^" at every
// position of the remaining text when it holds a counted group (such as
// `^ {0,3}((?:-[\t ]*){3,}|…)`), so each block rule cost time in proportion to
// the rest of the document. The same patterns run sticky from position 0 match
// the same text, trying one position only.
import { Tokenizer } from 'marked';

/**
 * Walks a pattern's source: calls `visit(index, depth)` for every character
 * outside escapes and character classes; stops when `visit` returns true.
 */
function walkPattern(source, from, visit) {
  let depth = 0;
  let inClass = false;
  for (let i = from; i < source.length; i++) {
    const c = source[i];
    if (c === '\\') {
      i++;
    } else if (inClass) {
      if (c === ']') inClass = false;
    } else {
      if (c === '[') inClass = true;
      else if (c === '(') depth++;
      if (visit(i, depth)) return i;
      if (c === ')') depth--;
    }
  }
  return -1;
}

/** Whether every top-level alternative of a pattern begins with "^". */
export function isAnchoredAtStart(source) {
  if (source[0] !== '^') return false;
  const unanchored = walkPattern(source, 0, (i, depth) => depth === 0 && source[i] === '|' && source[i + 1] !== '^');
  return unanchored === -1;
}

/** The index of the ")" closing the group that opens at `open`. */
function groupEnd(source, open) {
  return walkPattern(source, open, (i, depth) => depth === 1 && source[i] === ')');
}

/** An anchored rule run sticky; each call starts at 0 again, as an anchored rule does. */
class StartRule extends RegExp {
  // Built-ins that copy the pattern (split) get an ordinary one.
  static get [Symbol.species]() {
    return RegExp;
  }

  exec(text) {
    this.lastIndex = 0;
    return super.exec(text);
  }
}

// "\n", up to three spaces, a run of "=" or of "-", blanks, then a line break or the end.
function isUnderlineAt(text, start) {
  let i = start;
  while (i - start < 3 && text.charCodeAt(i) === 32) i++;
  const mark = text.charCodeAt(i);
  if (mark !== 61 && mark !== 45) return false;
  while (text.charCodeAt(i) === mark) i++;
  while (text.charCodeAt(i) === 32 || text.charCodeAt(i) === 9) i++;
  return i === text.length || text.charCodeAt(i) === 10;
}

function isBlankLineAt(text, start) {
  let i = start;
  while (text.charCodeAt(i) === 32 || text.charCodeAt(i) === 9) i++;
  return i === text.length || text.charCodeAt(i) === 10;
}

/**
 * The underlined-heading rule. Its text may not run past a blank line or a line
 * that starts another block; scanning for its underline character by character
 * is costly, so the lines are checked first: an underline must come before the
 * first line that would end the text. That line test is the rule's own.
 */
class UnderlinedHeadingRule extends StartRule {
  #endsText;

  constructor(source, flags) {
    super(source, flags);
    // The rule's text is `(?:.|\n(?!ENDS))+?`; ENDS says which lines end it.
    const open = source.indexOf('(?:.|\\n(?!');
    const close = open === -1 ? -1 : groupEnd(source, open + 7);
    this.#endsText = close === -1 ? null : new RegExp(source.slice(open + 10, close), 'y');
  }

  /** Whether an underline comes before the first line that ends the heading's text. */
  #mayMatch(text) {
    for (let start = text.indexOf('\n') + 1; start > 0; start = text.indexOf('\n', start) + 1) {
      if (isUnderlineAt(text, start)) return true;
      if (isBlankLineAt(text, start)) return false;
      if (this.#endsText) {
        this.#endsText.lastIndex = start;
        if (this.#endsText.test(text)) return false;
      }
    }
    return false;
  }

  exec(text) {
    return this.#mayMatch(text) ? super.exec(text) : null;
  }
}

// A destination of plain characters (no blanks, controls, "\", "(" or ")", not
// opening with "<") right before ")", with no title: the common link. The link
// rule's own destination-and-title pattern takes exactly this reading of it.
const PLAIN_DESTINATION_CLASS = '[^ \\t\\n\\x00-\\x1f\\\\()]';
const PLAIN_DESTINATION = new RegExp(`[ \\t\\n]*((?!<)${PLAIN_DESTINATION_CLASS}*)\\)`, 'y');

/**
 * The inline link rule: link text, "](", then destination and title. As one
 * pattern the engine runs it slowly (about 0.2 ms per link); the text alone and
 * a plain destination take microseconds. Any other link goes to the whole rule.
 */
class LinkRule extends StartRule {
  #text;

  constructor(source, flags, cut) {
    super(source, flags);
    this.#text = new RegExp(source.slice(0, cut), flags);
  }

  exec(src) {
    this.#text.lastIndex = 0;
    const text = this.#text.exec(src);
    // No "](" after any possible text: the whole rule cannot match either.
    if (!text) return null;
    PLAIN_DESTINATION.lastIndex = text[0].length;
    const destination = PLAIN_DESTINATION.exec(src);
    if (!destination) return super.exec(src);
    const match = [text[0] + destination[0], ...text.slice(1), destination[1], undefined];
    match.index = 0;
    match.input = src;
    match.groups = undefined;
    return match;
  }
}

// Where the link text ends: the lazy text group, then "(".
const LINK_TEXT_END = '*?)\\]\\(';

/** Where the link rule's text part ends, or -1 when the rule is not the one the fast path reads. */
function linkTextCut(source) {
  const at = source.indexOf(LINK_TEXT_END);
  const rest = source.slice(at + LINK_TEXT_END.length);
  const expected = at !== -1 && rest.includes(`(?!<)(?:`) && rest.includes(PLAIN_DESTINATION_CLASS);
  return expected ? at + LINK_TEXT_END.length : -1;
}

function linearRule(rule, name) {
  if (!(rule instanceof RegExp) || /[gmy]/.test(rule.flags) || !isAnchoredAtStart(rule.source)) return rule;
  const flags = `${rule.flags}y`;
  if (name === 'lheading' || name === 'lheadingAfterDef') return new UnderlinedHeadingRule(rule.source, flags);
  const cut = name === 'link' ? linkTextCut(rule.source) : -1;
  return cut === -1 ? new StartRule(rule.source, flags) : new LinkRule(rule.source, flags, cut);
}

// Rules built on demand (per indentation or list marker) are converted as they are built.
function linearRuleMaker(make) {
  const converted = new WeakMap();
  return (...args) => {
    const rule = make(...args);
    let linear = converted.get(rule);
    if (!linear) {
      linear = linearRule(rule, '');
      converted.set(rule, linear);
    }
    return linear;
  };
}

function linearTable(table) {
  return Object.fromEntries(
    Object.entries(table).map(([name, rule]) => [
      name,
      typeof rule === 'function' ? linearRuleMaker(rule) : linearRule(rule, name),
    ]),
  );
}

/**
 * A tokenizer for the converter whose rule tables are sticky copies of the
 * converter's own. The lexer hands every new tokenizer run the shared tables;
 * each is copied once and the copy kept for later runs.
 */
export function linearTokenizer() {
  const tokenizer = new Tokenizer();
  const copies = new WeakMap();
  const copyOf = (table) => {
    let copy = copies.get(table);
    if (!copy) {
      copy = linearTable(table);
      copies.set(table, copy);
    }
    return copy;
  };
  let rules;
  Object.defineProperty(tokenizer, 'rules', {
    enumerable: true,
    get: () => rules,
    set(shared) {
      rules = { ...shared, other: copyOf(shared.other), block: copyOf(shared.block), inline: copyOf(shared.inline) };
    },
  });
  return tokenizer;
}
