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

// The rule that finds the spans (links, code, tags) to leave alone while
// emphasis is matched, in the form read by hand below. Its back references keep
// the engine from compiling it: it cost some 60 µs per link in JavaScriptCore.
const SKIPPED_SPANS =
  '\\[(?:[^\\[\\]`]|(?<a>`+)[^`]+\\k<a>(?!`))*?\\]\\((?:\\\\[\\s\\S]|[^\\\\\\(\\)]|\\((?:\\\\[\\s\\S]|[^\\\\\\(\\)])*\\))*\\)' +
  '|(?<!`)()(?<b>`+)[^`]+\\k<b>(?!`)|<(?! )[^<>]*?>';
// Where a span can begin: a link's "[", a code span's backticks, a tag's "<".
const SPAN_START = /[[`<]/g;

/** A match of the rule found by hand: its text, and its groups 1 to 3 (a, the empty one, b). */
function spanMatch(text, at, end, groups) {
  const match = [text.slice(at, end), ...groups];
  match.index = at;
  match.input = text;
  match.groups = { a: groups[0], b: groups[2] };
  return match;
}

/** Where the run of backticks at `at` ends. */
function runEnd(text, at) {
  let end = at;
  while (text.charCodeAt(end) === 96) end++;
  return end;
}

/**
 * Where the code span that opens with the run of backticks at `at` ends: some
 * text without backticks, then a run of exactly as many; -1 without one. The
 * text cannot give back what it took, so there is no other reading.
 */
function codeSpanEnd(text, at) {
  const open = runEnd(text, at);
  if (open === text.length) return -1;
  const close = text.indexOf('`', open);
  if (close === -1) return -1;
  const end = runEnd(text, close);
  return end - close === open - at ? end : -1;
}

/** After "](": up to the ")" that ends the destination, with one level of parentheses inside; -1 without it. */
function destinationEnd(text, from) {
  let depth = 0;
  for (let i = from; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c === 92) {
      i++;
      if (i === text.length) return -1;
    } else if (c === 40) {
      if (depth === 1) return -1;
      depth = 1;
    } else if (c === 41) {
      if (depth === 0) return i + 1;
      depth = 0;
    }
  }
  return -1;
}

/**
 * The link at `at` ("["): text of any characters but brackets and backticks,
 * code spans among them, up to the first "]"; then "(", the destination and ")".
 * Every step has one reading, so the first "]" decides.
 */
function linkAt(text, at) {
  let run; // the last code span's opening run, if the text's last item was one
  let i = at + 1;
  for (; i < text.length && text.charCodeAt(i) !== 93; ) {
    const c = text.charCodeAt(i);
    if (c === 91) return null;
    if (c === 96) {
      const end = codeSpanEnd(text, i);
      if (end === -1) return null;
      run = text.slice(i, runEnd(text, i));
      i = end;
    } else {
      run = undefined;
      i++;
    }
  }
  if (text.charCodeAt(i + 1) !== 40) return null;
  const end = destinationEnd(text, i + 2);
  return end === -1 ? null : spanMatch(text, at, end, [run, undefined, undefined]);
}

/** The code span at `at`, a run of backticks not right after another. */
function codeSpanAt(text, at) {
  if (text.charCodeAt(at - 1) === 96) return null;
  const end = codeSpanEnd(text, at);
  if (end === -1) return null;
  return spanMatch(text, at, end, [undefined, '', text.slice(at, runEnd(text, at))]);
}

/** The tag at `at`: "<", not a space, then up to the first ">" with no "<" before it. */
function tagAt(text, at) {
  if (text.charCodeAt(at + 1) === 32) return null;
  for (let i = at + 1; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c === 62) return spanMatch(text, at, i + 1, [undefined, undefined, undefined]);
    if (c === 60) return null;
  }
  return null;
}

/**
 * The span-skipping rule, read by hand where a span can begin, with the
 * matches, groups and `lastIndex` of the pattern itself.
 */
class SkippedSpanRule extends RegExp {
  // matchAll copies the rule: the copy reads by hand too. split copies it
  // sticky, which the hand reading is not: that copy is the plain pattern.
  static get [Symbol.species]() {
    return SkippedSpanRule;
  }

  constructor(pattern, flags) {
    super(pattern, flags);
    if (this.sticky) return new RegExp(pattern, flags);
  }

  exec(text) {
    for (SPAN_START.lastIndex = this.lastIndex; SPAN_START.test(text); ) {
      const at = SPAN_START.lastIndex - 1;
      const c = text.charCodeAt(at);
      const match = c === 91 ? linkAt(text, at) : c === 96 ? codeSpanAt(text, at) : tagAt(text, at);
      if (match) {
        this.lastIndex = at + match[0].length;
        return match;
      }
    }
    this.lastIndex = 0;
    return null;
  }
}

function linearRule(rule, name) {
  if (rule instanceof RegExp && rule.source === SKIPPED_SPANS && rule.flags === 'g') return new SkippedSpanRule(rule.source, rule.flags);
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
