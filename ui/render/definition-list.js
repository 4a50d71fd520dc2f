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

/** The lines of the block starting at the top of `src`, with the length they cover; null when none. */
function readLines(src) {
  const lines = [];
  let at = 0;
  while (at < src.length) {
    const end = lineEndAt(src, at);
    const line = src.slice(at, end);
    const next = Math.min(end + 1, src.length);
    if (isBlank(line)) break;
    // A line that is no definition goes in only as a term with a definition under it.
    if (definitionText(line) === null || lines.length === 0) {
      const followingEnd = lineEndAt(src, next);
      if (next === src.length || definitionText(src.slice(next, followingEnd)) === null) break;
    }
    lines.push(line);
    at = next;
  }
  return lines.length === 0 ? null : { lines, length: at };
}

/** Terms with their definitions; definition lines before the first term are dropped. */
function groupLines(lines) {
  const items = [];
  for (const line of lines) {
    const definition = definitionText(line);
    if (definition === null) items.push({ term: line, defs: [] });
    else items.at(-1)?.defs.push(definition);
  }
  return items;
}

const definitionListRule = {
  name: 'definitionList',
  level: 'block',
  // No start position: a list never interrupts a paragraph.
  tokenizer(src, tokens) {
    const block = readLines(src);
    if (!block) return undefined;
    const items = groupLines(block.lines);
    if (items.length === 0 || continuesParagraph(this.lexer, tokens, src)) return undefined;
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
