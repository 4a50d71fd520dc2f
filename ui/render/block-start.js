// Block rules of our own must not start inside a paragraph. At the top level the
// converter's paragraph rule swallows continuation lines itself, but inside list
// items and lazy quotation lines every line is offered to the block rules, so a
// rule asks here whether its first line would only continue the text before it.

/** Whether the text ends with a blank line (only spaces or tabs before its last line break). */
function endsWithBlankLine(text) {
  let i = text.length - 1;
  if (text.charCodeAt(i) !== 10) return false;
  i--;
  while (i >= 0 && (text.charCodeAt(i) === 32 || text.charCodeAt(i) === 9)) i--;
  return i < 0 || text.charCodeAt(i) === 10;
}

/**
 * Whether the first line of `src` continues the paragraph (or list-item text)
 * that is the last token read, as the converter's own paragraph rule decides.
 */
export function continuesParagraph(lexer, tokens, src) {
  const last = tokens.at(-1);
  if (last?.type !== 'paragraph' && last?.type !== 'text') return false;
  if (endsWithBlankLine(last.raw)) return false;
  const lineEnd = src.indexOf('\n');
  const line = lineEnd === -1 ? src : src.slice(0, lineEnd);
  const match = lexer.options.tokenizer.rules.block.paragraph.exec(`x\n${line}`);
  return match !== null && match[0].length > 1;
}

/** The end of the line that starts at `from`: the index of its line break, or the text's length. */
export function lineEndAt(text, from) {
  const end = text.indexOf('\n', from);
  return end === -1 ? text.length : end;
}

/** Whether the text holds nothing but spaces and tabs. */
export function isBlank(text) {
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c !== 32 && c !== 9) return false;
  }
  return true;
}
