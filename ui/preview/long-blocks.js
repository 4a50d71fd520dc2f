// A block too heavy to lay out without stopping the page for long (a line a
// megabyte long, a code block or a table of thousands of lines) shows its
// beginning, and below it a bar whose button shows it whole. A block shown
// whole stays so while it is the same one among the long blocks (the first,
// the second...) of the same document, even as it is edited.
import { translate } from '../core/i18n.js';
import { lengthWithin, overweightCut } from './block-weight.js';

// 20 to 40 ms of the engine's work on this machine, on top of a render's own: with
// the rest of a render, the page stops for well under 100 ms.
const LONG_BLOCK_BUDGET = 20_000;
// Blocks this short are within the budget: most are, and a long document has hundreds of thousands.
const SURELY_WITHIN = lengthWithin(LONG_BLOCK_BUDGET);
const CUT_BAR_CLASS = 'preview-cut';

let shownWhole = new Set(); // which long blocks, counted from the document's start

/** Long blocks show cut again: a different document is on show. */
export function forgetShownWhole() {
  shownWhole = new Set();
}

export function markShownWhole(ordinal) {
  shownWhole.add(ordinal);
}

function cutBar() {
  return (
    `<p class="${CUT_BAR_CLASS}"><span>${translate('preview.longBlock')}</span> ` +
    `<button type="button">${translate('preview.showWhole')}</button></p>`
  );
}

// Parsed alone and written out again, the cut beginning closes every element it opened.
function closedBeginning(html, cut) {
  const template = document.createElement('template');
  template.innerHTML = html.slice(0, cut);
  return template.innerHTML;
}

/**
 * The blocks as the preview shows them, each long one cut unless shown whole,
 * and `cuts`: the index of each cut block -> its place among the long blocks.
 */
export function shortenLongBlocks(blocks) {
  let shown = blocks;
  const cuts = new Map();
  let ordinal = 0;
  for (let i = 0; i < blocks.length; i++) {
    if (blocks[i].length <= SURELY_WITHIN) continue;
    const cut = overweightCut(blocks[i], LONG_BLOCK_BUDGET);
    if (cut === -1 || shownWhole.has(ordinal++)) continue;
    if (shown === blocks) shown = [...blocks];
    shown[i] = closedBeginning(blocks[i], cut) + cutBar();
    cuts.set(i, ordinal - 1);
  }
  return { blocks: shown, cuts };
}
