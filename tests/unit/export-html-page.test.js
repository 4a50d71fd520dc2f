import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { HTML_EXPORT_STYLES, htmlExportPage } from '../../ui/export/html-page.js';
import { getLocale, setLocale } from '../../ui/core/i18n.js';
import { getState, setState } from '../../ui/core/store.js';

describe('the exported web page', () => {
  test('is exactly the fixed frame around the converted document', () => {
    const page = htmlExportPage('# A & B <1>\n\n| a |\n|---|\n| 1 |\n\n[x](y.html)');
    const expected =
      '<!DOCTYPE html>\n' +
      '<html lang="en">\n' +
      '<head>\n' +
      '<meta charset="UTF-8">\n' +
      '<meta name="viewport" content="width=device-width, initial-scale=1.0">\n' +
      '<title>A &amp; B &lt;1&gt;</title>\n' +
      `<style>${HTML_EXPORT_STYLES}</style>\n` +
      '</head>\n' +
      '<body>\n' +
      '<h1 id="a--b-1">A &amp; B &lt;1&gt;</h1>\n' +
      '<table>\n<thead>\n<tr>\n<th>a</th>\n</tr>\n</thead>\n<tbody><tr>\n<td>1</td>\n</tr>\n</tbody></table>\n' +
      '<p><a href="y.html">x</a></p>\n' +
      '\n' +
      '</body>\n' +
      '</html>\n';
    assert.equal(page, expected);
  });

  test('the style element stands on lines of its own', () => {
    assert.ok(HTML_EXPORT_STYLES.startsWith('\n') && HTML_EXPORT_STYLES.endsWith('\n'));
  });

  test('without a heading or a name the title is "untitled" in the interface language; lang stays "en"', () => {
    const before = { locale: getLocale(), fileName: getState().fileName };
    try {
      setState({ fileName: '' });
      setLocale('en');
      assert.match(htmlExportPage('no heading here'), /<title>Untitled<\/title>/);
      setLocale('es');
      const spanish = htmlExportPage('no heading here');
      assert.match(spanish, /<title>Sin título<\/title>/);
      assert.match(spanish, /<html lang="en">/);
      setState({ fileName: 'notes.md' });
      assert.match(htmlExportPage('## Sub\n#Tag'), /<title>notes<\/title>/);
    } finally {
      setLocale(before.locale);
      setState({ fileName: before.fileName });
    }
  });

  test('code keeps its highlighter classes but gets no colours', () => {
    const page = htmlExportPage('```js\nlet a = 1;\n```');
    assert.match(page, /<pre><code class="hljs language-js"><span class="hljs-keyword">let<\/span>/);
    assert.doesNotMatch(HTML_EXPORT_STYLES, /hljs/);
  });
});
