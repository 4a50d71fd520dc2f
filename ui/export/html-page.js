// The standalone web page of the HTML export: a light page whatever the theme.
import { escapeHtml } from '../core/escape-html.js';
import { translate } from '../core/i18n.js';
import { renderMarkdown } from '../render/markdown.js';
import { exportTitle } from './naming.js';

export const HTML_EXPORT_STYLES = `
*, *::before, *::after { box-sizing: border-box; }
html, body { margin: 0; padding: 0; }
body {
  background: #ffffff;
  color: #1a1a1a;
  font-family: 'Segoe UI', -apple-system, BlinkMacSystemFont, Roboto, Arial, sans-serif;
  line-height: 1.7;
  font-size: 16px;
  max-width: 780px;
  margin: 40px auto;
  padding: 0 24px 80px;
}
h1, h2, h3, h4, h5, h6 { color: #111; line-height: 1.3; margin: 1.6em 0 0.5em; font-weight: 600; }
h1:first-child, h2:first-child, h3:first-child { margin-top: 0; }
h1 { font-size: 2em; border-bottom: 2px solid #d0d7de; padding-bottom: 0.3em; }
h2 { font-size: 1.5em; border-bottom: 1px solid #e1e4e8; padding-bottom: 0.25em; }
h3 { font-size: 1.25em; }
h4 { font-size: 1.1em; }
p { margin: 0 0 1em 0; }
a { color: #0969da; text-decoration: none; }
a:hover { text-decoration: underline; }
strong { font-weight: 600; }
em { font-style: italic; }
del { color: #6a737d; }
code {
  font-family: 'Cascadia Code', 'Fira Code', 'Consolas', monospace;
  background: #f6f8fa;
  border: 1px solid #e1e4e8;
  border-radius: 3px;
  padding: 2px 5px;
  font-size: 0.9em;
  color: #c7254e;
}
pre {
  background: #f6f8fa;
  border: 1px solid #e1e4e8;
  border-radius: 6px;
  padding: 16px 18px;
  overflow-x: auto;
  margin: 1em 0;
  line-height: 1.5;
}
pre code { background: none; border: none; padding: 0; color: #24292e; font-size: 0.95em; }
blockquote {
  border-left: 4px solid #0969da;
  background: #f6f8fa;
  padding: 8px 16px;
  margin: 0 0 1em 0;
  color: #57606a;
}
blockquote p:last-child { margin-bottom: 0; }
ul, ol { padding-left: 28px; margin: 0 0 1em 0; }
li { margin-bottom: 4px; }
li > ul, li > ol { margin-bottom: 0; margin-top: 4px; }
table { width: 100%; border-collapse: collapse; margin: 1em 0; font-size: 0.95em; }
th, td { border: 1px solid #d0d7de; padding: 8px 12px; text-align: left; }
th { background: #f6f8fa; font-weight: 600; }
tr:nth-child(even) td { background: #fafbfc; }
hr { border: none; border-top: 1px solid #d0d7de; margin: 2em 0; }
img { max-width: 100%; border-radius: 4px; }
input[type="checkbox"] { margin-right: 6px; accent-color: #0969da; }
`;

/**
 * The page for Markdown `text`: converted as in the preview, but with bare tables.
 * `bodyHtml` is that conversion when the caller already has it.
 */
export function htmlExportPage(text, bodyHtml = renderMarkdown(text)) {
  const title = escapeHtml(exportTitle(text, translate('file.untitled')));
  return [
    '<!DOCTYPE html>',
    '<html lang="en">',
    '<head>',
    '<meta charset="UTF-8">',
    '<meta name="viewport" content="width=device-width, initial-scale=1.0">',
    `<title>${title}</title>`,
    `<style>${HTML_EXPORT_STYLES}</style>`,
    '</head>',
    '<body>',
    bodyHtml,
    '</body>',
    '</html>',
    '',
  ].join('\n');
}
