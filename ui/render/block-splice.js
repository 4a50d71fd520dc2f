// A document's block list as a change to the list before it: an edit changes a
// few blocks, so only those travel from the worker to the page, and the blocks
// kept stay the same strings, which the page compares at no cost.

/**
 * The run of `next` that differs from `previous`, as { start, deleteCount, blocks }. Empty
 * blocks of `next` (blocks that show nothing) are left out, as they are from `previous`: the
 * lists are walked in place from both ends, since copying one of hundreds of thousands of
 * blocks costs more than the walk.
 */
export function shownSplice(previous, next) {
  let start = 0;
  let from = 0;
  for (;;) {
    while (from < next.length && next[from] === '') from++;
    if (start === previous.length || from === next.length || previous[start] !== next[from]) break;
    start++;
    from++;
  }
  let end = previous.length;
  let to = next.length;
  for (;;) {
    while (to > from && next[to - 1] === '') to--;
    if (end === start || to === from || previous[end - 1] !== next[to - 1]) break;
    end--;
    to--;
  }
  const blocks = [];
  for (let i = from; i < to; i++) if (next[i] !== '') blocks.push(next[i]);
  return { start, deleteCount: end - start, blocks };
}

// More items than this spread into one call could overflow the engine's stack.
const SPREAD_LIMIT = 10_000;

/**
 * Applies the splice to `list` itself and returns it: a copy of a list of
 * hundreds of thousands of blocks costs 10 to 30 ms in the page's engine, most
 * of it in fresh memory, where an edit changes a few blocks.
 */
export function spliceInPlace(list, { start, deleteCount, blocks }) {
  if (blocks.length <= SPREAD_LIMIT) {
    list.splice(start, deleteCount, ...blocks);
    return list;
  }
  const tail = list.slice(start + deleteCount);
  list.length = start;
  for (const block of blocks) list.push(block);
  for (const block of tail) list.push(block);
  return list;
}

/**
 * A new list: `list` with the splice applied. Copied whole and then spliced: where
 * no block is added, that takes half the time of joining three parts in the page's engine.
 */
export const applySplice = (list, splice) => spliceInPlace(list.slice(), splice);
