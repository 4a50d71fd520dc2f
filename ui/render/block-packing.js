// A block list as it travels from the worker to the page: one string and the
// blocks' lengths. The page takes a message of hundreds of thousands of strings
// in several times slower than one string as long as all of them (about 150 ms
// against 40 ms for 100,000 blocks in the page's engine), and meanwhile it stops.
// The worker also names the blocks the preview wraps tables in, so that the page
// does not look through every block for them (30 ms for 100,000 blocks there).
import { holdsTableTag, wrapTables } from './table-wrappers.js';

/** `blocks` as { joined, lengths, tables }, `tables` the indices of those that hold a table tag. */
export function packBlocks(blocks) {
  const lengths = new Uint32Array(blocks.length);
  const tables = [];
  for (let i = 0; i < blocks.length; i++) {
    lengths[i] = blocks[i].length;
    if (holdsTableTag(blocks[i])) tables.push(i);
  }
  return { joined: blocks.join(''), lengths, tables };
}

/** The blocks of a packed list: `bare`, and `wrapped` as the preview shows them (a list of its own). */
export function unpackBlocks({ joined, lengths, tables }) {
  const bare = [];
  let at = 0;
  for (const length of lengths) bare.push(joined.slice(at, (at += length)));
  const wrapped = bare.slice();
  for (const index of tables) wrapped[index] = wrapTables(bare[index]);
  return { bare, wrapped };
}
