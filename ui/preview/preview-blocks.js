// Shows a rendered document given as the HTML of its top-level blocks: only the
// blocks that differ from those shown are parsed and swapped in, so an edit in a
// large document costs the engine the changed blocks, not a whole new preview
// to parse and lay out. Blocks leave no element open (see the conversion
// worker), so each parses the same alone as in the whole document.

// Parsed between blocks to tell their nodes apart. A document's own comments
// hold other text: this one is drawn at random when the page loads.
const BREAK_TEXT = `block-break-${Math.random().toString(36).slice(2)}`;
const BLOCK_BREAK = `<!--${BREAK_TEXT}-->`;

/**
 * Parses block HTML in a detached element: the nodes of each block, and all of
 * them in one fragment to insert at once.
 */
function parseBlocks(blocks) {
  if (blocks.length === 0) return { groups: [], fragment: document.createDocumentFragment() };
  const holder = document.createElement('div');
  holder.innerHTML = blocks.join(BLOCK_BREAK);
  const groups = [[]];
  const breaks = [];
  for (const node of holder.childNodes) {
    if (node.nodeType === Node.COMMENT_NODE && node.data === BREAK_TEXT) {
      breaks.push(node);
      groups.push([]);
    } else {
      groups.at(-1).push(node);
    }
  }
  for (const node of breaks) node.remove();
  return { groups, fragment: fragmentOf(holder.childNodes) };
}

// Node by node on purpose: WebKit's Range extractContents and deleteContents
// take time quadratic in the number of nodes (a minute for a 2 MB document),
// and spreading hundreds of thousands of nodes into append() overflows the stack.
function fragmentOf(nodes) {
  const fragment = document.createDocumentFragment();
  for (const node of [...nodes]) fragment.appendChild(node);
  return fragment;
}

/** Removes the nodes of the given groups. */
function removeGroups(groups) {
  for (const group of groups) for (const node of group) node.remove();
}

/** The first node of the first non-empty group, or null. */
function firstNodeOf(groups) {
  return groups.find((group) => group.length > 0)?.[0] ?? null;
}

/**
 * Replaces the blocks of `preview` that changed since `shown` (what the last
 * call returned; null when the preview was last filled some other way) and
 * returns what it now shows, with the top-level nodes it put in and took out.
 */
export function showBlocks(preview, blocks, shown) {
  if (!shown) {
    const { groups, fragment } = parseBlocks(blocks);
    preview.replaceChildren(fragment);
    return { blocks, groups, inserted: groups.flat(), removed: null };
  }
  const limit = Math.min(blocks.length, shown.blocks.length);
  let start = 0;
  while (start < limit && blocks[start] === shown.blocks[start]) start++;
  let end = 0;
  while (end < limit - start && blocks.at(-1 - end) === shown.blocks.at(-1 - end)) end++;
  const kept = shown.groups.length - end;
  const { groups, fragment } = parseBlocks(blocks.slice(start, blocks.length - end));
  const removed = shown.groups.slice(start, kept);
  removeGroups(removed);
  preview.insertBefore(fragment, firstNodeOf(shown.groups.slice(kept)));
  return {
    blocks,
    groups: [...shown.groups.slice(0, start), ...groups, ...shown.groups.slice(kept)],
    inserted: groups.flat(),
    removed: removed.flat(),
  };
}

/**
 * Shows a rendered document given whole (it holds raw HTML, whose open tags may
 * reach into later blocks): parsed in one piece, but only the top-level nodes
 * that differ from those shown are swapped in, so the engine lays out the
 * changed part, not a whole new preview.
 */
export function showWholeHtml(preview, html) {
  const holder = document.createElement('div');
  holder.innerHTML = html;
  const fresh = [...holder.childNodes];
  const old = [...preview.childNodes];
  const limit = Math.min(fresh.length, old.length);
  let start = 0;
  while (start < limit && fresh[start].isEqualNode(old[start])) start++;
  let end = 0;
  while (end < limit - start && fresh.at(-1 - end).isEqualNode(old.at(-1 - end))) end++;
  removeGroups([old.slice(start, old.length - end)]);
  preview.insertBefore(fragmentOf(fresh.slice(start, fresh.length - end)), old[old.length - end] ?? null);
}
