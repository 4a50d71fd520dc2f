// A block list as it travels from the worker to the page: one string and the
// blocks' lengths. The page takes a message of hundreds of thousands of strings
// in several times slower than one string as long as all of them (about 150 ms
// against 40 ms for 100,000 blocks in the page's engine), and meanwhile it stops.

/** `blocks` as { joined, lengths }. */
export function packBlocks(blocks) {
  const lengths = new Uint32Array(blocks.length);
  for (let i = 0; i < blocks.length; i++) lengths[i] = blocks[i].length;
  return { joined: blocks.join(''), lengths };
}

/** The blocks of a packed list. */
export function unpackBlocks({ joined, lengths }) {
  const blocks = [];
  let at = 0;
  for (const length of lengths) blocks.push(joined.slice(at, (at += length)));
  return blocks;
}
