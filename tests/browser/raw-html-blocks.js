// Documents with raw HTML whose blocks the worker sends apart (no element left
// open): in the page's engine, parsing each block alone must give what the
// whole document parsed in one piece gives. Shared by the Chromium and the
// real-program tests.
import { readFileSync } from 'node:fs';
import { BlockConversion } from '../../ui/render/block-conversion.js';

const TRICKY = [
  'a <b>bold</b> and <i>it <u>u</u></i>\n\nnext',
  'x <div>inside a paragraph</div> y\n\nnext *em*',
  '*a <span>b* c</span>\n\nnext',
  '*a <b>b* c</b>\n\nnext',
  'a <p>raw p</p> b\n\nnext',
  '<table><tr><td>cell</td></tr></table>\n\nnext',
  '| a |\n|---|\n| <td>x</td> |\n\nnext',
  'a <form>f</form> b <form><input></form>\n\nnext',
  '<svg><path d="M0"/><p>out</p></svg>\n\nnext',
  'a <a href="/x">link <a href="/y">inner</a></a>\n\nwww.example.com',
  '<h1>x<h2>y</h2></h1>\n\nnext',
  'a <script>if (a<b) x()</script> b\n\nnext',
  '<textarea>t</textarea>\n\nnext',
  '- a <b>x</b>\n- <div>y</div>\n\nnext',
  '> <blockquote>q</blockquote>\n\nnext',
  'a <template><b>t</b></template>\n\nnext',
  '<select><option>a</option></select>\n\nnext',
  'a <button><button>b</button></button>\n\nnext',
];

/** Every case whose blocks go apart: its blocks, as the worker sends them. */
export function rawHtmlBlockCases() {
  const examples = ['commonmark.0.31.2.json', 'gfm-extensions.0.29.json'].flatMap((name) =>
    JSON.parse(readFileSync(new URL(`../fixtures/conformance/${name}`, import.meta.url), 'utf8')).map((e) => e.markdown),
  );
  // Each example between paragraphs, so what it leaves behind would show in the next one.
  const texts = [...TRICKY, ...examples.filter((text) => text.includes('<')).map((text) => `before\n\n${text}\n\nafter *em* www.example.com`)];
  return texts.flatMap((text) => {
    const { blocks, openHtml } = new BlockConversion().convert(text);
    return openHtml ? [] : [{ text, blocks: blocks.filter((html) => html !== '') }];
  });
}

/** In the page: the texts of the cases whose blocks parse apart otherwise than whole. */
export function casesParsedOtherwise(cases) {
  const parse = (html) => {
    const holder = document.createElement('div');
    holder.innerHTML = html;
    return holder.innerHTML;
  };
  return cases.filter(({ blocks }) => parse(blocks.join('')) !== blocks.map(parse).join('')).map(({ text }) => text);
}
