// The HTML document handed to the Word packager: print-like styles and the
// Office namespaces that Word expects on imported HTML.
import { escapeHtml } from '../core/escape-html.js';
import { renderMarkdown } from '../render/markdown.js';
import { exportTitle } from './naming.js';

export const WORD_MIME_TYPE = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';

export const DOCX_EXPORT_STYLES = `
body { font-family: Calibri, 'Segoe UI', Arial, sans-serif; font-size: 11pt; line-height: 1.5; color: #1a1a1a; }
h1 { font-family: Calibri, Arial, sans-serif; font-size: 22pt; color: #1a3a6e; border-bottom: 1px solid #1a3a6e; padding-bottom: 4pt; margin-top: 16pt; margin-bottom: 10pt; }
h2 { font-family: Calibri, Arial, sans-serif; font-size: 16pt; color: #1a3a6e; margin-top: 14pt; margin-bottom: 8pt; }
h3 { font-family: Calibri, Arial, sans-serif; font-size: 13pt; color: #2a4a7e; margin-top: 12pt; margin-bottom: 6pt; }
h4 { font-size: 11pt; font-weight: bold; margin-top: 10pt; margin-bottom: 4pt; }
h5 { font-size: 10pt; font-weight: bold; margin-top: 8pt; margin-bottom: 4pt; }
h6 { font-size: 10pt; font-weight: bold; color: #555; margin-top: 8pt; margin-bottom: 4pt; }
p { margin: 0 0 8pt 0; }
strong { font-weight: bold; }
em { font-style: italic; }
del { text-decoration: line-through; color: #666; }
a { color: #1a3a6e; text-decoration: underline; }
code { font-family: Consolas, 'Courier New', monospace; font-size: 9pt; background: #f5f5f5; padding: 1pt 4pt; border: 1px solid #e5e5e5; color: #c7254e; }
pre { background: #f5f5f5; border-left: 3px solid #1a3a6e; padding: 8pt 10pt; margin: 8pt 0; font-family: Consolas, 'Courier New', monospace; font-size: 9pt; line-height: 1.4; white-space: pre-wrap; }
pre code { background: none; border: none; padding: 0; color: #1a1a1a; }
blockquote { border-left: 3px solid #aaa; margin: 8pt 0; padding: 2pt 0 2pt 10pt; color: #555; font-style: italic; }
table { border-collapse: collapse; width: 100%; margin: 8pt 0; }
th { background: #1a3a6e; color: white; padding: 5pt 8pt; border: 1px solid #ccc; text-align: left; font-weight: bold; }
td { padding: 5pt 8pt; border: 1px solid #ccc; }
ul, ol { margin: 4pt 0 8pt 0; padding-left: 24pt; }
li { margin-bottom: 3pt; }
hr { border: none; border-top: 1px solid #999; margin: 12pt 0; }
img { max-width: 100%; }
`;

// Capitalised, unlike the default file name "documento".
export const WORD_TITLE_FALLBACK = 'Documento';

/** The Word-flavoured document for Markdown `text` (`bodyHtml`: its conversion, when already at hand). */
export function wordExportHtml(text, bodyHtml = renderMarkdown(text)) {
  const title = escapeHtml(exportTitle(text, WORD_TITLE_FALLBACK));
  return [
    '<!DOCTYPE html>',
    '<html xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:w="urn:schemas-microsoft-com:office:word" xmlns="http://www.w3.org/TR/REC-html40">',
    '<head>',
    '<meta charset="UTF-8">',
    `<title>${title}</title>`,
    `<style>${DOCX_EXPORT_STYLES}</style>`,
    '</head>',
    '<body>',
    bodyHtml,
    '</body>',
    '</html>',
  ].join('\n');
}
