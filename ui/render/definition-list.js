// Definition lists: a term line followed by one or more ": definition" lines,
// any number of such groups in one block.
import { continuesParagraph, isBlank, lineEndAt } from './block-start.js';

/** The text of a definition line (":", blanks, then something), or null for any other line. */
function definitionText(line) {
  if (line.charCodeAt(0) !== 58) return null;
  let i = 1;
  while (line.charCodeAt(i) === 32 || line.charCodeAt(i) === 9) i++;
  return i > 1 && i < line.length ? line.slice(i) : null;
}

/** The line that starts at `from`, or null past the end of the text. */
function lineAt(src, from) {
  return from < src.length ? src.slice(from, lineEndAt(src, from)) : null;
}

/** The index just past the line that starts at `from`. */
function nextLineAt(src, from) {
  return Math.min(lineEndAt(src, from) + 1, src.length);
}

/**
 * Whether `src` opens with a term (a line holding something that is not itself a
 * definition) and a definition line under it. A block that opens with a definition
 * line is left to the other rules, so its text shows as typed instead of vanishing.
 */
function opensList(src) {
  const firstEnd = lineEndAt(src, 0);
  // Most blocks are no list: rule them out before cutting any line.
  if (src.charCodeAt(firstEnd + 1) !== 58) return false;
  const first = src.slice(0, firstEnd);
  return !isBlank(first) && definitionText(first) === null && definitionText(lineAt(src, firstEnd + 1)) !== null;
}

/**
 * The lines of the block at the top of `src` (which opens a list) and the length
 * they cover: definition lines, and other lines that have a definition under them.
 */
function readLines(src) {
  const lines = [];
  let at = 0;
  for (let line = lineAt(src, 0); line !== null && !isBlank(line); line = lineAt(src, at)) {
    const next = nextLineAt(src, at);
    if (lines.length > 0 && definitionText(line) === null) {
      const following = lineAt(src, next);
      if (following === null || definitionText(following) === null) break;
    }
    lines.push(line);
    at = next;
  }
  return { lines, length: at };
}

/** Terms with their definitions; the block opens with a term, so every definition has one. */
function groupLines(lines) {
  const items = [];
  for (const line of lines) {
    const definition = definitionText(line);
    if (definition === null) items.push({ term: line, defs: [] });
    else items.at(-1).defs.push(definition);
  }
  return items;
}

const definitionListRule = {
  name: 'definitionList',
  level: 'block',
  // No start position: a list never interrupts a paragraph.
  tokenizer(src, tokens) {
    if (!opensList(src) || continuesParagraph(this.lexer, tokens, src)) return undefined;
    const block = readLines(src);
    const items = groupLines(block.lines);
    // Read with the rest of the inline content, once every footnote is known.
    for (const item of items) {
      item.termTokens = this.lexer.inline(item.term);
      item.defTokens = item.defs.map((definition) => this.lexer.inline(definition));
    }
    return { type: 'definitionList', raw: src.slice(0, block.length), items };
  },
  renderer({ items }) {
    let html = '<dl>\n';
    for (const { termTokens, defTokens } of items) {
      html += `  <dt>${this.parser.parseInline(termTokens)}</dt>\n`;
      for (const tokens of defTokens) html += `  <dd>${this.parser.parseInline(tokens)}</dd>\n`;
    }
    return `${html}</dl>\n`;
  },
};

/** The definition-list rule. */
export function definitionListExtension() {
  return { extensions: [definitionListRule] };
}
