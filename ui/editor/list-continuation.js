// What Enter does at the end of a list item: the decision only, from the text
// between the start of the caret's line and the caret.

const TASK_ITEM = /^(\s*)- \[([ x])\]\s/;
const BULLET_ITEM = /^(\s*)([-*+])\s/;
const NUMBERED_ITEM = /^(\s*)(\d+)\.\s/;

/**
 * Returns null when Enter keeps its default behaviour, `{ endList: true }` when the
 * line holds a bare marker (the list ends: the line is emptied), or
 * `{ insert }` with the line feed and marker that continue the list.
 */
export function listContinuation(lineBeforeCaret) {
  const bare = lineBeforeCaret.trim();
  let match = TASK_ITEM.exec(lineBeforeCaret);
  if (match) {
    return bare === `- [${match[2]}]` ? { endList: true } : { insert: `\n${match[1]}- [ ] ` };
  }
  match = BULLET_ITEM.exec(lineBeforeCaret);
  if (match) {
    return bare === match[2] ? { endList: true } : { insert: `\n${match[1]}${match[2]} ` };
  }
  match = NUMBERED_ITEM.exec(lineBeforeCaret);
  if (match) {
    if (bare === `${match[2]}.`) return { endList: true };
    // BigInt: an item number of any length still counts up instead of turning into "1e+21".
    return { insert: `\n${match[1]}${BigInt(match[2]) + 1n}. ` };
  }
  return null;
}
