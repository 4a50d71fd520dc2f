// A block list as it travels from the worker to the page: one string and the
// blocks' lengths. The page takes a message of hundreds of thousands of strings
// in several times slower than one string as long as all of them (about 150 ms
// against 40 ms for 100,000 blocks in the page's engine), and meanwhile it stops.
// The worker also names the blocks the preview wraps tables in, so that the page
// does not look through every block for them (30 ms for 100,000 blocks there).
import { holdsTableTag, wrapTables } from './table-wrappers.js';

const NEW_BLOCK = -1;

/**
 * `blocks` as { joined, lengths, tables }, `tables` the indices of those that hold a table tag.
 * With `kept` (each block's index in the list the page holds, or -1), the blocks the page holds
 * already stay out of `joined` and go as their index, in `from`.
 */
export function packBlocks(blocks, kept = null) {
  const lengths = new Uint32Array(blocks.length);
  const tables = [];
  const fresh = [];
  for (let i = 0; i < blocks.length; i++) {
    if (kept !== null && kept[i] !== NEW_BLOCK) continue;
    lengths[i] = blocks[i].length;
    fresh.push(blocks[i]);
    if (holdsTableTag(blocks[i])) tables.push(i);
  }
  return { joined: fresh.join(''), lengths, tables, ...(kept && { from: kept }) };
}

/**
 * A splice of the list `previous` (see block-splice.js) packed: a block of the splice that the
 * same place held before, counted from either end of the run it replaces, goes as that place.
 * Renaming a heading gives every later heading of that name a new id: the run replaced then
 * spans the document, and most of its blocks are the ones it replaces.
 */
export function packSplice(previous, { start, deleteCount, blocks }) {
  const end = start + deleteCount;
  const kept = new Int32Array(blocks.length);
  for (let i = 0; i < blocks.length; i++) {
    const fromStart = start + i;
    const fromEnd = end - blocks.length + i;
    if (fromStart < end && previous[fromStart] === blocks[i]) kept[i] = fromStart;
    else if (fromEnd >= start && previous[fromEnd] === blocks[i]) kept[i] = fromEnd;
    else kept[i] = NEW_BLOCK;
  }
  return packBlocks(blocks, kept);
}

/**
 * The blocks of a packed list: `bare`, and `wrapped` as the preview shows them (a list of its own).
 * A list packed with kept blocks takes them from `held` ({ bare, wrapped }, the lists the page holds).
 */
export function unpackBlocks({ joined, lengths, tables, from }, held = null) {
  const bare = [];
  const wrapped = [];
  let at = 0;
  for (let i = 0; i < lengths.length; i++) {
    if (from && from[i] !== NEW_BLOCK) {
      bare.push(held.bare[from[i]]);
      wrapped.push(held.wrapped[from[i]]);
    } else {
      const block = joined.slice(at, (at += lengths[i]));
      bare.push(block);
      wrapped.push(block);
    }
  }
  for (const index of tables) wrapped[index] = wrapTables(bare[index]);
  return { bare, wrapped };
}
