import { test } from 'node:test';
import assert from 'node:assert/strict';
import { renderMarkdown } from '../../ui/render/markdown.js';
import { ALERT_VARIANTS } from '../../ui/render/alerts.js';

const iconOf = (kind) => ALERT_VARIANTS.find((variant) => variant.kind === kind).icon;

function box(kind, title, inner) {
  return (
    `<div class="markdown-alert markdown-alert-${kind}">\n` +
    `<p class="markdown-alert-title">${iconOf(kind)}${title}</p>\n${inner}</div>\n`
  );
}

test('the five kinds, their markers, titles and icons', () => {
  // Icon name and the start of the published 16-pixel glyph's path.
  const expected = [
    ['note', '[!NOTE]', 'Note', 'info', 'M0 8a8 8 0 1 1 16 0A8 8 0 0 1 0 8Zm8-6.5'],
    ['tip', '[!TIP]', 'Tip', 'light-bulb', 'M8 1.5c-2.363 0-4 1.69-4 3.75'],
    ['important', '[!IMPORTANT]', 'Important', 'report', 'M0 1.75C0 .784.784 0 1.75 0h12.5'],
    ['warning', '[!WARNING]', 'Warning', 'alert', 'M6.457 1.047c.659-1.234 2.427-1.234 3.086 0'],
    ['caution', '[!CAUTION]', 'Caution', 'stop', 'M4.47.22A.749.749 0 0 1 5 0h6'],
  ];
  assert.deepEqual(
    ALERT_VARIANTS.map(({ kind, marker, title }) => [kind, marker, title]),
    expected.map(([kind, marker, title]) => [kind, marker, title]),
  );
  for (const [kind, , , iconName, pathStart] of expected) {
    const icon = iconOf(kind);
    const svgOpen = `<svg class="octicon octicon-${iconName} mr-2" viewBox="0 0 16 16" width="16" height="16" aria-hidden="true">`;
    assert.ok(icon.startsWith(`${svgOpen}<path d="${pathStart}`), icon);
    assert.match(icon, /^<svg [^>]*><path d="[^"]+Z"><\/path><\/svg>$/);
  }
});

test('quotations that become alert boxes', () => {
  const cases = [
    ['marker alone on its line', '> [!NOTE]\n> Body', box('note', 'Note', '<p>Body</p>\n')],
    ['text after the marker stays, with its space', '> [!TIP] Body', box('tip', 'Tip', '<p> Body</p>\n')],
    ['text right after the marker', '> [!TIP]Body', box('tip', 'Tip', '<p>Body</p>\n')],
    [
      'text after the marker and a further line',
      '> [!TIP] Body\n> more',
      box('tip', 'Tip', '<p> Body<br>more</p>\n'),
    ],
    ['inline markup after the marker', '> [!NOTE] *em* text', box('note', 'Note', '<p> <em>em</em> text</p>\n')],
    ['trailing blanks after a lone marker', '> [!NOTE]   \n> Body', box('note', 'Note', '<p>Body</p>\n')],
    ['a box with only its title', '> [!CAUTION]', box('caution', 'Caution', '')],
    [
      'a marker alone in its paragraph drops the paragraph',
      '> [!WARNING]\n>\n> Para one.\n>\n> Para two.',
      box('warning', 'Warning', '<p>Para one.</p>\n<p>Para two.</p>\n'),
    ],
    [
      'a tab after ">" is taken with it',
      '>\t[!IMPORTANT]\n> Body',
      box('important', 'Important', '<p>Body</p>\n'),
    ],
    ['a lazy continuation line', '> [!NOTE]\nlazy', box('note', 'Note', '<p>lazy</p>\n')],
    [
      'nested boxes',
      '> [!NOTE]\n> > [!TIP]\n> > > [!IMPORTANT]\n> > > deep',
      box('note', 'Note', box('tip', 'Tip', box('important', 'Important', '<p>deep</p>\n'))),
    ],
    [
      'inside a list item',
      '- item\n\n  > [!WARNING]\n  > careful',
      `<ul>\n<li><p>item</p>\n${box('warning', 'Warning', '<p>careful</p>\n')}</li>\n</ul>\n`,
    ],
    [
      'inside an ordinary quotation',
      '> outer\n>\n> > [!TIP]\n> > inner',
      `<blockquote>\n<p>outer</p>\n${box('tip', 'Tip', '<p>inner</p>\n')}</blockquote>\n`,
    ],
    [
      'a heading in a box keeps its id',
      '> [!NOTE]\n> ## Inside',
      box('note', 'Note', '<h2 id="inside">Inside</h2>\n'),
    ],
  ];
  for (const [name, markdown, html] of cases) assert.equal(renderMarkdown(markdown), html, name);
});

test('alert boxes inside footnotes', () => {
  const html = renderMarkdown('x[^n]\n\n[^n]: Look:\n\n    > [!CAUTION]\n    > Hot.');
  assert.ok(
    html.includes(
      `<li id="footnote-n">\n<p>Look:</p>\n${box('caution', 'Caution', '<p>Hot.</p>\n').trimEnd()} <a href="#footnote-ref-n"`,
    ),
    html,
  );
});

test('quotations that stay quotations', () => {
  const cases = [
    ['> [!note]\n> x', '<blockquote>\n<p>[!note]<br>x</p>\n</blockquote>\n'],
    ['> [!Note]\n> x', '<blockquote>\n<p>[!Note]<br>x</p>\n</blockquote>\n'],
    ['>  [!NOTE]\n> x', '<blockquote>\n<p> [!NOTE]<br>x</p>\n</blockquote>\n'],
    ['> text [!NOTE]', '<blockquote>\n<p>text [!NOTE]</p>\n</blockquote>\n'],
    ['> [!INFO]\n> x', '<blockquote>\n<p>[!INFO]<br>x</p>\n</blockquote>\n'],
    ['> [!NOTE\n> x', '<blockquote>\n<p>[!NOTE<br>x</p>\n</blockquote>\n'],
    ['[!NOTE] outside a quotation', '<p>[!NOTE] outside a quotation</p>\n'],
  ];
  for (const [markdown, html] of cases) assert.equal(renderMarkdown(markdown), html, markdown);
});
