// Alert boxes: a quotation whose text begins with "[!NOTE]", "[!TIP]",
// "[!IMPORTANT]", "[!WARNING]" or "[!CAUTION]" becomes a titled box with an icon.
import { octiconSvg } from './alert-icons.js';
import { lineEndAt } from './block-start.js';

const CLASS_NAME = 'markdown-alert';
const TITLE_CLASS_NAME = 'markdown-alert-title';

/** The alert kinds in the order their markers are tried. */
export const ALERT_VARIANTS = Object.freeze(
  [
    ['note', 'info'],
    ['tip', 'light-bulb'],
    ['important', 'report'],
    ['warning', 'alert'],
    ['caution', 'stop'],
  ].map(([kind, iconName]) =>
    Object.freeze({
      kind,
      marker: `[!${kind.toUpperCase()}]`,
      title: kind[0].toUpperCase() + kind.slice(1),
      icon: octiconSvg(iconName),
    }),
  ),
);

// The ">" of the quotation's first line and at most one space or tab after it.
const QUOTE_MARKER = /^ {0,3}>[ \t]?/;

function variantOf(blockquote) {
  const firstLine = blockquote.raw.slice(0, lineEndAt(blockquote.raw, 0));
  const text = firstLine.replace(QUOTE_MARKER, '');
  return ALERT_VARIANTS.find(({ marker }) => text.startsWith(marker));
}

/**
 * Takes the marker out of the quotation's first block: the whole block when it
 * holds nothing else, otherwise the marker from its first piece of text, with
 * the line break after it when the marker stood alone on its line.
 */
function removeMarker(blocks, marker) {
  const first = blocks[0];
  if (typeof first?.text === 'string' && first.text.trim() === marker) {
    blocks.shift();
    return;
  }
  const inline = first?.tokens;
  const piece = inline?.[0];
  if (piece?.type !== 'text' || !piece.text.trimStart().startsWith(marker)) return;
  const rest = piece.text.slice(piece.text.indexOf(marker) + marker.length);
  const aloneOnLine = rest.trim() === '' && (inline.length === 1 || inline[1].type === 'br');
  if (aloneOnLine) {
    let dropped = 1;
    while (inline[dropped]?.type === 'br') dropped++;
    inline.splice(0, dropped);
  } else {
    piece.text = rest.replace(/^\n+/, '');
    piece.raw = piece.text;
  }
}

function alertWalk(token) {
  if (token.type !== 'blockquote') return;
  const variant = variantOf(token);
  if (!variant) return;
  removeMarker(token.tokens, variant.marker);
  token.type = 'alert';
  token.meta = {
    className: CLASS_NAME,
    variant: variant.kind,
    icon: variant.icon,
    title: variant.title,
    titleClassName: TITLE_CLASS_NAME,
  };
}

const alertRenderer = {
  name: 'alert',
  renderer({ meta, tokens }) {
    return (
      `<div class="${meta.className} ${meta.className}-${meta.variant}">\n` +
      `<p class="${meta.titleClassName}">${meta.icon}${meta.title}</p>\n` +
      `${this.parser.parse(tokens)}</div>\n`
    );
  },
};

/** Alert rules: the walk step over quotations and the box renderer. */
export function alertExtension() {
  return { extensions: [alertRenderer], walkTokens: alertWalk };
}
