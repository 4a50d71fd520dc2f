// Whether a block's raw HTML closes every element it opens. Such a block
// parses the same alone as within the whole document, so the preview can
// replace it by itself; a tag left open (or a comment, or a script) reaches
// into the blocks after it, and the document must be parsed in one piece.
// The test is strict: anything it does not know for sure counts as open.

// Elements without content: no end tag to wait for.
const VOID = new Set([
  'area', 'base', 'basefont', 'bgsound', 'br', 'col', 'embed', 'hr', 'image', 'img', 'input', 'keygen', 'link',
  'meta', 'param', 'source', 'track', 'wbr',
]);
// Elements whose content is text up to their own end tag.
const TEXT_CONTENT = new Set(['script', 'style', 'xmp', 'iframe', 'noembed', 'noframes', 'noscript', 'textarea', 'title']);
// Elements that change the parser's state for the rest of the page.
const PAGE_STATE = new Set(['html', 'head', 'body', 'frameset', 'frame', 'plaintext']);
// These and the elements inside them close with "/>", as in XML.
const FOREIGN = new Set(['svg', 'math']);

const TAG_NAME = /[a-zA-Z][^\t\n\f\r />]*/y;

/** The index just past the ">" that ends a tag whose name ends at `from` (quoted values skipped), or -1. */
function tagEnd(html, from) {
  let quote = 0;
  for (let i = from; i < html.length; i++) {
    const c = html.charCodeAt(i);
    if (quote) {
      if (c === quote) quote = 0;
    } else if (c === 34 || c === 39) {
      quote = c;
    } else if (c === 62) {
      return i + 1;
    }
  }
  return -1;
}

function nameAt(html, at) {
  TAG_NAME.lastIndex = at;
  return TAG_NAME.exec(html)?.[0].toLowerCase() ?? null;
}

/** Where the text content of `name` that starts at `from` ends, past its end tag; -1 without one. */
function textContentEnd(html, lower, from, name) {
  for (let at = lower.indexOf(`</${name}`, from); at !== -1; at = lower.indexOf(`</${name}`, at + 2)) {
    const next = lower.charCodeAt(at + 2 + name.length);
    if (Number.isNaN(next) || next === 62 || next === 47 || next === 32 || (next >= 9 && next <= 13)) {
      return tagEnd(html, at + 2 + name.length);
    }
  }
  return -1;
}

/** The index past a comment, declaration or processing instruction at `at`, or -1 when it does not end. */
function markupDeclarationEnd(html, at) {
  if (html.startsWith('<!--', at)) {
    if (html.startsWith('<!-->', at)) return at + 5;
    if (html.startsWith('<!--->', at)) return at + 6;
    const close = html.indexOf('-->', at + 4);
    return close === -1 ? -1 : close + 3;
  }
  if (html.startsWith('<![CDATA[', at)) {
    const close = html.indexOf(']]>', at + 9);
    return close === -1 ? -1 : close + 3;
  }
  const close = html.indexOf('>', at + 2);
  return close === -1 ? -1 : close + 1;
}

/** Whether `html` (raw HTML pieces in document order, joined) closes every element it opens, each in order. */
export function closesWhatItOpens(html) {
  const open = [];
  let foreign = 0;
  let lower = null;
  for (let at = html.indexOf('<'); at !== -1; at = html.indexOf('<', at)) {
    const next = html.charCodeAt(at + 1);
    if (next === 33 || next === 63) {
      at = markupDeclarationEnd(html, at);
      if (at === -1) return false;
      continue;
    }
    const closing = next === 47;
    const name = nameAt(html, at + (closing ? 2 : 1));
    if (name === null) {
      // "<" before anything but a tag name is text; "</" before one is not.
      if (closing) return false;
      at++;
      continue;
    }
    const end = tagEnd(html, at + (closing ? 2 : 1) + name.length);
    if (end === -1 || PAGE_STATE.has(name)) return false;
    if (closing) {
      if (open.pop() !== name) return false;
      if (FOREIGN.has(name)) foreign--;
      at = end;
    } else if (TEXT_CONTENT.has(name) && foreign === 0) {
      lower ??= html.toLowerCase();
      at = textContentEnd(html, lower, end, name);
      if (at === -1) return false;
    } else {
      const selfClosing = html.charCodeAt(end - 2) === 47;
      if (!VOID.has(name) && !(selfClosing && (foreign > 0 || FOREIGN.has(name)))) {
        open.push(name);
        if (FOREIGN.has(name)) foreign++;
      }
      at = end;
    }
  }
  return open.length === 0;
}
