// Markdown to plain text by a fixed list of line rules and then inline rules.
// This is a syntax stripper, not a parser: what the rules do not name stays.

export const PLAIN_TEXT_RULE = '─'.repeat(40);
const BULLET = '• ';
const CELL_SEPARATOR = '   ';

const FENCED_BLOCK = /```[A-Za-z0-9_+-]*\n([\s\S]*?)```/g;
const THEMATIC_BREAK = /^\s*[-*_]{3,}\s*$/;
const TABLE_LINE = /^\s*\|/;
// Every line rule needs one of these first; most prose lines skip the rules at once.
const MAY_HAVE_SYNTAX = /^\s*[-#>*+_|\d]/;
const DELIMITER_ROW = /^\s*(?:\|\s*)?:?-{3,}:?\s*(?:\|\s*:?-{3,}:?\s*)+(?:\|\s*)?$/;

// Applied one after another, each at most once, at the start of a line; the indent stays.
const LINE_PREFIXES = [
  [/^(\s*)#{1,6}\s+/, '$1'],
  [/^(\s*)>\s?/, '$1'],
  [/^(\s*)[-*+]\s+\[[ xX]\]\s+/, `$1${BULLET}`],
  [/^(\s*)[-*+]\s+/, `$1${BULLET}`],
  [/^(\s*)\d+\.\s+/, `$1${BULLET}`],
];

// Applied over the whole text, each everywhere, in this order.
const INLINE_RULES = [
  [/!\[[^\]]*\]\([^)]*\)/g, ''],
  [/\[([^\]]+)\]\([^)]*\)/g, '$1'],
  [/`([^`\n]+)`/g, '$1'],
  [/\*\*([^*\n]+)\*\*/g, '$1'],
  [/\*([^*\n]+)\*/g, '$1'],
  [/~~([^~\n]+)~~/g, '$1'],
];

/** Whether a line is a table's delimiter row: at least two cells of three or more dashes. */
export function isTableSeparatorRow(line) {
  return DELIMITER_ROW.test(line);
}

function tableCells(line) {
  return line
    .replace(/^\s*\|/, '')
    .replace(/\|\s*$/, '')
    .split('|')
    .map((cell) => cell.trim())
    .join(CELL_SEPARATOR);
}

/** The plain form of one line, or null when the line is dropped. */
function plainLine(line) {
  if (!MAY_HAVE_SYNTAX.test(line)) return line;
  if (THEMATIC_BREAK.test(line)) return PLAIN_TEXT_RULE;
  if (TABLE_LINE.test(line)) return isTableSeparatorRow(line) ? null : tableCells(line);
  return LINE_PREFIXES.reduce((text, [pattern, replacement]) => text.replace(pattern, replacement), line);
}

export function markdownToPlainText(markdown) {
  const unfenced = markdown.replace(FENCED_BLOCK, (_, inner) => inner.replace(/\n$/, ''));
  const lines = unfenced
    .split('\n')
    .map(plainLine)
    .filter((line) => line !== null);
  return INLINE_RULES.reduce((text, [pattern, replacement]) => text.replace(pattern, replacement), lines.join('\n'));
}
