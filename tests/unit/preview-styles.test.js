// The preview holds every block of a document as a child of one element. WebKit makes each
// removal of such a child cost time in the number of its siblings when a rule's subject depends
// on an unscoped sibling (".markdown-preview summary + *"): an edit in a 2 MB document then froze
// the page for minutes. Sibling combinators must sit below a child combinator, so that they only
// concern small parents (a details element, a table row).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

const STYLES = ['preview.css', 'code.css', 'preview-print.css', 'base.css'].map((name) => ({
  name,
  text: readFileSync(new URL(`../../ui/styles/${name}`, import.meta.url), 'utf8'),
}));

/** The selectors of every style rule, comments and at-rule preludes left out. */
function selectorsOf(css) {
  const bare = css.replace(/\/\*[\s\S]*?\*\//g, '');
  const selectors = [];
  for (const match of bare.matchAll(/([^{};]+)\{/g)) {
    const prelude = match[1].trim();
    if (prelude.startsWith('@')) continue;
    // Commas inside :is() and :not() separate arguments, not selectors.
    selectors.push(...prelude.split(/,(?![^(]*\))/).map((part) => part.trim()));
  }
  return selectors;
}

/** A sibling combinator (+ or ~) with no child combinator before it in the selector. */
function unscopedSibling(selector) {
  const sibling = selector.search(/\s[+~]\s|[^\s=~|^$*]\s*[+~]\s*[^\s=]/);
  if (sibling < 0) return false;
  return !selector.slice(0, sibling).includes('>');
}

test('the sibling check tells scoped from unscoped selectors', () => {
  const cases = [
    ['.markdown-preview summary + *', true],
    ['.markdown-preview p ~ p', true],
    ['.markdown-preview details > summary + *', false],
    ['.markdown-preview tr:nth-child(2n) td', false],
    ['.markdown-preview a[href~="x"]', false],
  ];
  for (const [selector, expected] of cases) assert.equal(unscopedSibling(selector), expected, selector);
});

test('no preview rule depends on an unscoped sibling', () => {
  for (const { name, text } of STYLES) {
    const offending = selectorsOf(text).filter(unscopedSibling);
    assert.deepEqual(offending, [], name);
  }
});
