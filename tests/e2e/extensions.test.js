// Footnotes, alerts, emoji shortcodes and definition lists in the real program, styled by each theme.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchScrivlet } from './harness/index.js';
import { loadEditorText } from '../browser/editor-cases.js';

const DOCUMENT = [
  'Claim[^src] :rocket:',
  '',
  '> [!NOTE]',
  '> Read this.',
  '',
  '> [!CAUTION]',
  '> Careful.',
  '',
  'Term',
  ': Definition',
  '',
  '[^src]: The source.',
].join('\n');

// Expected colours per theme: accent (note box, footnote link), danger (caution box), secondary (definitions).
const THEMES = {
  dark: { accent: 'rgb(76, 154, 255)', danger: 'rgb(255, 107, 107)', secondary: 'rgb(144, 146, 150)' },
  light: { accent: 'rgb(28, 126, 214)', danger: 'rgb(255, 107, 107)', secondary: 'rgb(73, 80, 87)' },
  sepia: { accent: 'rgb(160, 105, 61)', danger: 'rgb(255, 107, 107)', secondary: 'rgb(107, 93, 74)' },
};

let app;
before(async () => {
  app = await launchScrivlet();
  await app.execute(loadEditorText, DOCUMENT);
});
after(async () => app?.quit());

function readStyles() {
  return app.execute(() => {
    const q = (s) => document.getElementById('preview').shadowRoot.querySelector(s);
    const css = (s) => getComputedStyle(q(s));
    return {
      theme: document.documentElement.dataset.theme,
      noteLine: css('.markdown-alert-note').borderLeftColor,
      noteTitle: css('.markdown-alert-note .markdown-alert-title').color,
      noteFill: css('.markdown-alert-note').backgroundColor,
      cautionLine: css('.markdown-alert-caution').borderLeftColor,
      footnoteLink: css('sup a[data-footnote-ref]').color,
      dtWeight: css('dt').fontWeight,
      ddColor: css('dd').color,
      emojiFont: css('.emoji').fontFamily,
      sectionLast: document.getElementById('preview').shadowRoot.querySelector('.preview-chunk:last-child > :last-child').matches('section.footnotes'),
      tocLast: [...document.querySelectorAll('#toc-content .toc-item')].at(-1)?.textContent,
    };
  });
}

test('all four extensions render with the styles of the active theme', async () => {
  const seen = [];
  for (let step = 0; step < 3; step++) {
    const styles = await readStyles();
    const expected = THEMES[styles.theme];
    seen.push(styles.theme);
    assert.ok(expected, `unknown theme ${styles.theme}`);
    assert.equal(styles.noteLine, expected.accent, `${styles.theme} note line`);
    assert.equal(styles.noteTitle, expected.accent, `${styles.theme} note title`);
    assert.equal(styles.noteFill, 'rgba(0, 0, 0, 0)', `${styles.theme} alert has no fill`);
    assert.equal(styles.cautionLine, expected.danger, `${styles.theme} caution line`);
    assert.equal(styles.footnoteLink, expected.accent, `${styles.theme} footnote reference`);
    assert.equal(styles.dtWeight, '600');
    assert.equal(styles.ddColor, expected.secondary, `${styles.theme} definition`);
    assert.match(styles.emojiFont, /Noto Color Emoji/);
    assert.equal(styles.sectionLast, true);
    assert.equal(styles.tocLast, 'Footnotes');
    await app.click('[data-action="theme"]');
  }
  assert.deepEqual(seen.sort(), ['dark', 'light', 'sepia']);
  const markup = await app.execute(() => document.getElementById('preview').shadowRoot.firstElementChild.innerHTML);
  assert.match(markup, /<sup><a id="footnote-ref-src" href="#footnote-src" data-footnote-ref="" aria-describedby="footnote-label">1<\/a><\/sup>/);
  assert.match(markup, /<span class="emoji" role="img" aria-label="rocket">🚀<\/span>/);
  assert.match(markup, /<p class="markdown-alert-title"><svg class="octicon octicon-info mr-2"/);
});
